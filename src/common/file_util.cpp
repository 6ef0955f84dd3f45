/*
 * Implements FileUtil's file-system helpers over POSIX calls and the toolkit. Writing functions
 * capture errno at the first step that fails and report it through an optional error pointer. The
 * run log needs AppUtil::GetLogDir for its folder and StringUtil::EscapeControlCharacters for its
 * records, and a function-local mutex keeps concurrent writers apart.
 */
#include "common/file_util.h"

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <string>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "common/app_util.h"
#include "common/string_util.h"

bool FileUtil::PathExists(const wxString& path) {
  return wxFileName::FileExists(path) || wxFileName::DirExists(path);
}

bool FileUtil::CanWriteInFolder(const wxString& folder) {
  if (folder.empty() || !wxFileName::DirExists(folder)) return false;
  // The six X's are replaced by mkstemp, which needs a writable buffer, hence a std::string rather
  // than the toolkit's buffer.
  std::string probe(folder.fn_str());
  probe += "/.tarnly-write-test-XXXXXX";
  // mkstemp creates the name exclusively, so no existing file is ever touched; the probe is closed
  // and deleted straight away.
  const int descriptor = ::mkstemp(probe.data());
  if (descriptor < 0) return false;
  ::close(descriptor);
  ::unlink(probe.c_str());
  return true;
}

void FileUtil::MakeDir(const wxString& path) {
  // An existing folder returns before wxMkdir, so no failure is logged or attempted for it.
  if (wxFileName::DirExists(path)) return;
  wxLogNull quiet;  // a failure is the caller's to find out later
  wxMkdir(path);
}

void FileUtil::ListFilesWithExtension(const wxString& folder, wxArrayString& files, const wxString& mask) {
  // "*.pdf" gives "pdf", a mask without a dot is used whole; only the file's extension is
  // lower-cased below, the mask's is compared as given.
  const int dot = mask.Find('.', true);
  const wxString wanted = dot == wxNOT_FOUND ? mask : mask.Mid(dot + 1);
  if (!wxFileName::DirExists(folder)) return;
  wxLogNull quiet;
  wxDir dir(folder);
  if (!dir.IsOpened()) return;
  wxString name;
  // wxDIR_FILES without wxDIR_HIDDEN leaves out folders and hidden files; "a.tar.gz" is compared
  // by "gz", a name with no dot is skipped.
  for (bool found = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); found; found = dir.GetNext(&name)) {
    const int name_dot = name.Find('.', true);
    if (name_dot == wxNOT_FOUND) continue;
    const wxString extension = name.Mid(name_dot + 1).Lower();
    if (extension == wanted) files.Add(folder + "/" + name);
  }
}

wxString FileUtil::UniqueDirName(const wxString& base) {
  wxString candidate = base;
  // The counter goes after the base each time: "out", "out(1)", "out(2)", never "out(1)(2)".
  for (int n = 1; wxFileName::DirExists(candidate); ++n) candidate = base + wxString::Format("(%d)", n);
  return candidate;
}

// Each unit is 1024 of the one below: 1536 gives k = 1.5, so "1.5KB"; 1023 stays "1023.0B".
wxString FileUtil::FormatSize(std::uint64_t bytes) {
  const double value = static_cast<double>(bytes);
  const double k = value / 1024;
  if (k < 1) return wxString::Format("%.1fB", value);
  const double m = k / 1024;
  if (m < 1) return wxString::Format("%.1fKB", k);
  const double g = m / 1024;
  if (g < 1) return wxString::Format("%.1fMB", m);
  return wxString::Format("%.1fGB", g);
}

wxString FileUtil::FileNameOf(const char* path) {
  const wxString text(path, *wxConvCurrent);
  // Either separator ends the folder part; find_last_of gives npos when there is none and the
  // whole text is the name.
  const int slash = text.find_last_of("/\\");
  return slash == static_cast<int>(wxString::npos) ? text : text.Mid(slash + 1);
}

int FileUtil::CompareInts(const int* first, const int* second) { return *first - *second; }

bool FileUtil::WriteFileAtomically(const wxString& path, const std::string& contents, int* error) {
  const wxString temporary = path + ".tmp";
  const wxScopedCharBuffer temporary_name = temporary.fn_str();
  const wxScopedCharBuffer final_name = path.fn_str();
  struct stat old_file;
  // Asked before the temporary is opened, so the mode copied later is the old file's.
  const bool replaces = ::stat(final_name.data(), &old_file) == 0;
  // Cleared so the value stored on an fopen failure is that call's own.
  errno = 0;
  FILE* file = std::fopen(temporary_name.data(), "wb");
  if (file == nullptr) {
    if (error != nullptr) *error = errno;
    return false;
  }
  int failure = 0;
  // Only the first failure is kept, but later steps still run so fclose always releases the
  // stream; a failure that left errno at 0, such as a short fwrite, is reported as EIO.
  auto note = [&failure](bool ok) {
    if (!ok && failure == 0) failure = errno != 0 ? errno : EIO;
  };
  note(std::fwrite(contents.data(), 1, contents.size(), file) == contents.size());
  note(std::fflush(file) == 0);
  // The mask keeps permission, setuid, setgid and sticky bits and drops the file-type bits of
  // st_mode.
  if (replaces) note(::fchmod(fileno(file), old_file.st_mode & 07777) == 0);
  // fsync comes before the rename, so the name never points at data still only in memory.
  note(fsync(fileno(file)) == 0);
  note(std::fclose(file) == 0);
  // The rename happens only after every earlier step succeeded; otherwise the temporary is removed
  // and the old file stays as it was.
  if (failure == 0) note(std::rename(temporary_name.data(), final_name.data()) == 0);
  if (failure != 0) std::remove(temporary_name.data());
  if (failure != 0 && error != nullptr) *error = failure;
  return failure == 0;
}

wxString FileUtil::UniqueFileName(const wxString& path, const wxString& suffix) {
  // lstat does not follow links, so a link, even one pointing nowhere, counts as taken.
  wxString candidate = path + suffix;
  struct stat info;
  for (int n = 1; ::lstat(candidate.fn_str(), &info) == 0; ++n)
    candidate = path + suffix + wxString::Format("(%d)", n);
  return candidate;
}

wxString FileUtil::GetLogFile() {
  const wxString folder = AppUtil::GetLogDir();
  MakeDir(folder);
  // Dashes removed from "%Y-%m-%d" leave eight digits, year, month, day.
  wxString day = wxDateTime::Now().Format("%Y-%m-%d");
  day.Replace("-", "");
  return folder + "/" + day + ".log";
}

bool FileUtil::WriteLogLine(const wxString& text, int* error) {
  // One mutex for the whole append, from building the line to closing the file.
  static std::mutex log_mutex;
  std::lock_guard<std::mutex> lock(log_mutex);
  // The closing "\n" is cut off before escaping and added back, so it stays a real line end while
  // any other line break becomes the two characters "\n".
  const bool ends_line = text.EndsWith("\n");
  const wxString record = StringUtil::EscapeControlCharacters(ends_line ? text.Left(text.length() - 1) : text);
  const wxString line = "# " + wxDateTime::Now().Format("%H:%M:%S") + " " + record + (ends_line ? "\n" : "");
  const wxScopedCharBuffer utf8 = line.utf8_str();
  // O_APPEND puts every write at the current end; the file is opened anew for each line, so a new
  // day starts a new file.
  const int descriptor = ::open(GetLogFile().fn_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    if (error != nullptr) *error = errno;
    return false;
  }
  struct stat before;
  // The size before writing is what a failed write is trimmed back to; without it the partial line
  // stays.
  const bool size_known = ::fstat(descriptor, &before) == 0;
  int failure = 0;
  // Short writes continue from where they stopped and EINTR retries; a write of zero bytes is
  // taken as EIO so the loop cannot spin.
  for (size_t written = 0; written < utf8.length() && failure == 0;) {
    const ssize_t step = ::write(descriptor, utf8.data() + written, utf8.length() - written);
    if (step > 0)
      written += static_cast<size_t>(step);
    else if (step < 0 && errno != EINTR)
      failure = errno;
    else if (step == 0)
      failure = EIO;
  }
  // Half a line would join the next record: what a full disk took goes.
  if (failure != 0 && size_known) {
    if (::ftruncate(descriptor, before.st_size) != 0) {
      // Nothing more can be done about it.
    }
  }
  // A close error counts only when nothing failed before, so the first reason is the one reported.
  if (::close(descriptor) != 0 && failure == 0) failure = errno;
  if (failure != 0 && error != nullptr) *error = failure;
  return failure == 0;
}
