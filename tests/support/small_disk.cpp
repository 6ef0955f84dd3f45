/*
 * Mounts a tmpfs of a fixed size on a scratch folder, remounts it read-only or writable in place,
 * and fills it. The destructor undoes the mount only when the constructor's mount succeeded.
 */
#include "support/small_disk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "support/temp_home.h"

namespace testsupport {

SmallDisk::SmallDisk(int size_kib) : folder_(MakeScratchDir("small-disk")), size_kib_(size_kib) {
  // For 2048 this gives "size=2048k,mode=0755".
  const std::string options = "size=" + std::to_string(size_kib) + "k,mode=0755";
  if (::mount("tarnly-test", folder_.c_str(), "tmpfs", 0, options.c_str()) == 0) {
    mounted_ = true;
  } else {
    error_ = "cannot mount a tmpfs on " + folder_ + ": " + std::strerror(errno);
  }
}

SmallDisk::~SmallDisk() {
  // Otherwise a plain unmount is tried first, with a lazy detach as the fallback.
  if (!mounted_) return;
  // Lazily, so a file a test left open does not keep it.
  if (::umount2(folder_.c_str(), 0) != 0) ::umount2(folder_.c_str(), MNT_DETACH);
}

bool SmallDisk::SetReadOnly(bool read_only) {
  const std::string options = "size=" + std::to_string(size_kib_) + "k";
  // MS_REMOUNT keeps the files and passes the same size again; mounted_ is checked first, so
  // nothing is remounted after a failed mount.
  const unsigned long flags = MS_REMOUNT | (read_only ? MS_RDONLY : 0);
  return mounted_ && ::mount("tarnly-test", folder_.c_str(), "tmpfs", flags, options.c_str()) == 0;
}

void SmallDisk::Fill() {
  const int fd = ::open((folder_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const std::vector<char> block(4096, 'x');
  // Writes until write returns 0 or -1, which on a full tmpfs is the out-of-space failure.
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  ::close(fd);
}

}  // namespace testsupport
