/*
 * Writes a little-endian gettext .mo file: a seven-word header, a table of (length, offset) pairs
 * for the originals, another for the translations, then every text followed by a NUL. Entries come
 * from a std::map, so the originals are in sorted byte order, with the empty header entry first.
 */
#include "support/test_catalog.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

namespace testsupport {
namespace {

void PutWord(std::string& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xff));
}

}  // namespace

bool WriteCatalog(const std::string& path, const std::map<std::string, std::string>& translations) {
  // The empty text carries the catalog's header with its character set.
  std::map<std::string, std::string> entries = translations;
  // This replaces any "" entry the caller passed.
  entries[""] = "Content-Type: text/plain; charset=UTF-8\n";
  const auto count = static_cast<uint32_t>(entries.size());
  // Seven 4-byte header words end at byte 28. With two translations, count is 3, the translation
  // table starts at 52 and the texts start at 76.
  const uint32_t originals_at = 28;
  const uint32_t translations_at = originals_at + 8 * count;
  uint32_t text_at = translations_at + 8 * count;

  std::string originals;
  std::string translated;
  std::string texts;
  for (const auto& entry : entries) {
    // Lengths leave out the closing NUL, which is counted only in the running offset.
    PutWord(originals, static_cast<uint32_t>(entry.first.size()));
    PutWord(originals, text_at);
    texts += entry.first + '\0';
    text_at += static_cast<uint32_t>(entry.first.size() + 1);
  }
  for (const auto& entry : entries) {
    PutWord(translated, static_cast<uint32_t>(entry.second.size()));
    PutWord(translated, text_at);
    texts += entry.second + '\0';
    text_at += static_cast<uint32_t>(entry.second.size() + 1);
  }
  std::string catalog;
  // Magic number, revision 0, count, the two table offsets, then a hash table of size 0 placed
  // just past both tables.
  for (uint32_t word : {0x950412deu, 0u, count, originals_at, translations_at, 0u, translations_at + 8 * count})
    PutWord(catalog, word);
  catalog += originals + translated + texts;

  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  std::ofstream file(path, std::ios::binary);
  file << catalog;
  // Folder errors are ignored; a failed open or write shows up here as false.
  return static_cast<bool>(file);
}

}  // namespace testsupport
