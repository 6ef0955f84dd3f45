#include "domain/service/domain_atomic_output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>

namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// A new file `prefix` + six random characters + `suffix`; the chosen name
// or "".  Not mkstemps: it makes the file 0600, and the renamed image must
// get the usual 0666 less the umask like any other file the user makes.
std::string MakeTempFile(const std::string& prefix, const std::string& suffix) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kLetters) - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = prefix;
    for (int i = 0; i < 6; ++i) name += kLetters[pick(random)];
    name += suffix;
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return name;
    }
    if (errno != EEXIST) break;
  }
  return std::string();
}

}  // namespace

DomainAtomicOutputFile::DomainAtomicOutputFile(const std::string& final_path_utf8, bool allow_unnamed)
    : final_path_(final_path_utf8), allow_unnamed_(allow_unnamed), committed_(false) {}

DomainAtomicOutputFile::~DomainAtomicOutputFile() {
  if (unnamed_fd_ >= 0) {
    // Without a name the file goes with its last descriptor.
    ::close(unnamed_fd_);
  } else if (!committed_ && !temp_path_.empty()) {
    std::remove(temp_path_.c_str());
  }
}

bool DomainAtomicOutputFile::Create() { return (allow_unnamed_ && CreateUnnamed()) || CreateHidden(); }

bool DomainAtomicOutputFile::CreateUnnamed() {
#ifdef O_TMPFILE
  const int fd = ::open(FolderOf(final_path_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return false;  // not supported here: the hidden name takes over
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  if (::access(path.c_str(), W_OK) != 0) {
    // No /proc to reach the file through.
    ::close(fd);
    return false;
  }
  unnamed_fd_ = fd;
  temp_path_ = path;
  return true;
#else
  return false;
#endif
}

bool DomainAtomicOutputFile::CreateHidden() {
  // Hidden and ending in ".part", so a leftover from a killed process is
  // neither mistaken for a page image nor shown by file browsers.  Short, so
  // a final name close to the length limit still gets a temporary one.
  temp_path_ = MakeTempFile(FolderOf(final_path_) + "/.tarnly-", ".part");
  return !temp_path_.empty();
}

bool DomainAtomicOutputFile::LinkUnnamedAs(const std::string& path) const {
  return ::linkat(AT_FDCWD, temp_path_.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

bool DomainAtomicOutputFile::Commit() {
  if (temp_path_.empty() || committed_) return false;
  if (unnamed_fd_ < 0) {
    if (std::rename(temp_path_.c_str(), final_path_.c_str()) != 0) return false;
  } else if (!LinkUnnamedAs(final_path_)) {
    // A file of that name is there already: link under a hidden name, then
    // replace it in one step, as the rename above does.
    if (errno != EEXIST) return false;
    const std::string hidden = MakeTempFile(FolderOf(final_path_) + "/.tarnly-", ".part");
    if (hidden.empty()) return false;
    std::remove(hidden.c_str());
    if (!LinkUnnamedAs(hidden)) return false;
    if (std::rename(hidden.c_str(), final_path_.c_str()) != 0) {
      std::remove(hidden.c_str());
      return false;
    }
  }
  committed_ = true;
  return true;
}

bool DomainAtomicOutputFile::CanWriteIn(const std::string& folder_utf8) {
  struct stat info;
  if (folder_utf8.empty() || ::stat(folder_utf8.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return false;
  }
#ifdef O_TMPFILE
  // An unnamed file first: nothing is left behind even by a process killed
  // right here.  Where the file system has no unnamed files, a named probe.
  const int fd = ::open(folder_utf8.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd >= 0) {
    ::close(fd);
    return true;
  }
#endif
  const std::string probe = MakeTempFile(folder_utf8 + "/.tarnly-probe-", "");
  if (probe.empty()) return false;
  std::remove(probe.c_str());
  return true;
}
