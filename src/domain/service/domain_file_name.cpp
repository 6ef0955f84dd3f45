#include "domain/service/domain_file_name.h"

#include <cerrno>

#include <sys/stat.h>

std::string DomainFileName::StemOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

std::string DomainFileName::Shorten(const std::string& name, size_t max_bytes) {
  if (name.size() <= max_bytes) return name;
  size_t cut = max_bytes;
  // Back off over continuation bytes (three at most, as in UTF-8) so a
  // character is kept or dropped whole; a name in another encoding loses
  // at most those three bytes more.
  for (int step = 0; step < 3 && cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80; ++step) {
    --cut;
  }
  return name.substr(0, cut);
}

std::string DomainFileName::MakeUniqueFolder(const std::string& parent, const std::string& stem) {
  if (parent.empty()) {
    // Never a folder relative to wherever the process happens to run.
    errno = ENOENT;
    return std::string();
  }
  const std::string prefix = parent.back() == '/' ? parent : parent + "/";
  for (int n = 0; n < 100000; ++n) {
    const std::string suffix = n == 0 ? "" : "(" + std::to_string(n) + ")";
    const std::string folder = prefix + Shorten(stem, kMaxBytes - suffix.size()) + suffix;
    if (::mkdir(folder.c_str(), 0777) == 0) return folder;
    if (errno != EEXIST) return std::string();
  }
  errno = EEXIST;
  return std::string();
}
