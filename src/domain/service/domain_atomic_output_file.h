// A file that appears under its final name only when it is complete.  On
// Linux it is written as an unnamed file in the target folder (O_TMPFILE)
// and linked under its final name at the end, so a process killed midway
// leaves nothing at all.  Where the file system refuses unnamed files it
// is written under a hidden temporary name in the same folder and renamed.
#ifndef TARNLY_DOMAIN_SERVICE_DOMAIN_ATOMIC_OUTPUT_FILE_H
#define TARNLY_DOMAIN_SERVICE_DOMAIN_ATOMIC_OUTPUT_FILE_H

#include <string>

class DomainAtomicOutputFile {
 public:
  // `allow_unnamed` false always takes the hidden temporary name.
  explicit DomainAtomicOutputFile(const std::string& final_path_utf8, bool allow_unnamed = true);
  // Removes the temporary file unless it was committed.
  ~DomainAtomicOutputFile();
  DomainAtomicOutputFile(const DomainAtomicOutputFile&) = delete;
  DomainAtomicOutputFile& operator=(const DomainAtomicOutputFile&) = delete;

  // Creates the empty temporary file; false when the folder refuses it.
  bool Create();
  // A path that opens the temporary file for writing (for an unnamed file
  // one under /proc/self/fd).
  const std::string& TempPath() const { return temp_path_; }
  bool IsUnnamed() const { return unnamed_fd_ >= 0; }
  // Gives the temporary file its final name (replacing a file there).
  bool Commit();

  // True when a file can be created in `folder_utf8` (it is an existing,
  // writable folder).
  static bool CanWriteIn(const std::string& folder_utf8);

 private:
  bool CreateUnnamed();
  bool CreateHidden();
  // Links the unnamed file under `path`; false (errno set) when it cannot.
  bool LinkUnnamedAs(const std::string& path) const;

  std::string final_path_;
  std::string temp_path_;
  bool allow_unnamed_;
  int unnamed_fd_ = -1;  // the unnamed file's descriptor, or -1
  bool committed_;
};

#endif
