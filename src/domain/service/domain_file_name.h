// File names as the file system takes them: plain bytes, at most 255 of
// them per name on the file systems Linux uses.
#ifndef TARNLY_DOMAIN_SERVICE_DOMAIN_FILE_NAME_H
#define TARNLY_DOMAIN_SERVICE_DOMAIN_FILE_NAME_H

#include <cstddef>
#include <string>

class DomainFileName {
 public:
  static constexpr size_t kMaxBytes = 255;

  // The last part of `path` (after "/" or "\\") without its extension; a
  // name that starts with its only dot keeps it.
  static std::string StemOf(const std::string& path);

  // `name` cut to at most `max_bytes` bytes, never inside a UTF-8 sequence.
  static std::string Shorten(const std::string& name, size_t max_bytes);

  // Makes the first free folder of stem, stem(1), stem(2), ... inside
  // `parent`, the stem shortened so each name stays within kMaxBytes.  A
  // taken name is found by the folder creation itself (no check first, so
  // two runs cannot pick the same folder).  Plain bytes: names need not be
  // UTF-8.  Returns the folder's path, or empty with errno set.
  static std::string MakeUniqueFolder(const std::string& parent, const std::string& stem);
};

#endif
