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
};

#endif
