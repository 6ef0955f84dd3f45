// File-system operations and the daily run log.
#ifndef TARNLY_COMMON_FILE_UTIL_H
#define TARNLY_COMMON_FILE_UTIL_H

#include <cstdint>

#include <wx/arrstr.h>
#include <wx/string.h>

class FileUtil {
 public:
  virtual ~FileUtil() = default;

  // True if a file or a folder of that name exists.
  static bool PathExists(const wxString& path);
  // True when `folder` is an existing folder in which this process can
  // really make a file (tried with a hidden temporary file, so read-only
  // file systems and permissions are both seen, also for the superuser).
  static bool CanWriteInFolder(const wxString& folder);
  // Creates one folder level; failure (also an existing folder) is silent.
  static void MakeDir(const wxString& path);
  // Appends folder + "/" + name for every plain, visible file of `folder`
  // whose extension, lower-cased, equals the extension of `mask` ("*.pdf").
  static void ListFilesWithExtension(const wxString& folder, wxArrayString& files, const wxString& mask);
  // The first of base, base(1), base(2), ... that is not an existing folder.
  static wxString UniqueDirName(const wxString& base);
  // "%.1f" in B, KB, MB or GB (powers of 1024); terabytes stay in GB.
  static wxString FormatSize(std::uint64_t bytes);
  // The last path component of an 8-bit path in the current locale encoding.
  static wxString FileNameOf(const char* path);
  // qsort-style comparison of two ints.
  static int CompareInts(const int* first, const int* second);

  // Writes `contents` to `path` through a temporary file beside it and a
  // rename, so the old file survives a full disk or a crash mid-write.  A
  // file that is replaced keeps its permissions.  On failure `error` (when
  // given) receives the system's reason.
  static bool WriteFileAtomically(const wxString& path, const std::string& contents, int* error = nullptr);
  // The first of path + suffix, path + suffix + "(1)", ... that names
  // nothing (no file, folder or link).
  static wxString UniqueFileName(const wxString& path, const wxString& suffix);

  // Today's run log file, "<user data>/Log/YYYYMMDD.log"; creates the folder.
  static wxString GetLogFile();
  // Appends "# HH:MM:SS " + text to today's log, in UTF-8.  Serialised, so
  // any thread may log.  The text is one record: control characters in it
  // are escaped (StringUtil::EscapeControlCharacters), except the line end
  // it closes with.  A line that cannot be written whole is dropped, also
  // the part of it a full disk took; then the result is false and `error`
  // (when given) receives the system's reason.
  static bool WriteLogLine(const wxString& text, int* error = nullptr);
};

#endif
