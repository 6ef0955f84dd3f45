// A small file system of its own for the tests of a full disk: a tmpfs of
// a few megabytes mounted on a scratch folder (tests run as root; where
// mounting is not allowed, IsMounted says so and the test skips), taken
// away again when the object goes.
#ifndef TARNLY_TESTS_SUPPORT_SMALL_DISK_H
#define TARNLY_TESTS_SUPPORT_SMALL_DISK_H

#include <string>

namespace testsupport {

class SmallDisk {
 public:
  explicit SmallDisk(int size_kib);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool IsMounted() const { return mounted_; }
  // Why it is not mounted.
  const std::string& Error() const { return error_; }
  const std::string& Folder() const { return folder_; }
  // Makes it read-only (or writable again) in place.
  bool SetReadOnly(bool read_only);
  // Fills it with one file until the system says it is full.
  void Fill();

 private:
  std::string folder_;
  std::string error_;
  int size_kib_;
  bool mounted_ = false;
};

}  // namespace testsupport

#endif
