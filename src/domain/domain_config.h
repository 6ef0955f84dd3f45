// The user settings file: the last source folder and the last output folder,
// read by position from the two first children of <setting>.  The proxy
// type, address and port follow as further children found by name
// (<proxy-type>, <proxy-address>, <proxy-port>), so files without them still
// load and any other extra child keeps its place; so do the output
// settings (<output-resolution>, <jpeg-quality>, then <output-color>,
// <output-pages>, <join-columns>, <join-gap>, <transparent-background>,
// <size-in-pixels>, <fit-width>, <fit-height>, <page-timeout>).  The proxy
// user name and password live in memory only and never reach the file.
//
// Nothing the user had is lost without a word: a file that cannot be read
// is kept beside the new one as "<name>.bad" (then "<name>.bad(1)", ...),
// and a file the user made read-only is left exactly as it is, nothing
// being saved into it.  The windows tell the user (TakeUntoldProblem).
#ifndef TARNLY_DOMAIN_DOMAIN_CONFIG_H
#define TARNLY_DOMAIN_DOMAIN_CONFIG_H

#include <mutex>

#include <wx/string.h>

#include "domain/domain_output_settings.h"

struct ProxySettings {
  wxString type = "HTTP";
  wxString address;
  wxString port;
  wxString user;
  wxString password;
};

class DomainConfig {
 public:
  // What went wrong with the settings file.
  enum Problem {
    kNoProblem = 0,
    kReset,     // it could not be read: the settings start from their defaults
    kReadOnly,  // it is read-only: left as it is, changes are not saved
    kNotSaved   // writing it failed (GetSaveError tells why)
  };

  // Loads `path` (rewriting it with defaults when missing or malformed) and
  // fills option keys 0 and 1 and the output settings.
  explicit DomainConfig(const wxString& path);
  // Takes option keys 0 and 1 and the output settings back and writes the
  // file.
  virtual ~DomainConfig();

  DomainConfig(const DomainConfig&) = delete;
  DomainConfig& operator=(const DomainConfig&) = delete;

  void Load();

  wxString GetLastSourceDir() const { return source_dir_; }
  void SetLastSourceDir(const wxString& dir) { source_dir_ = dir; }
  wxString GetLastOutputDir() const { return output_dir_; }

  // All five proxy fields at once; safe against a reader on another thread.
  ProxySettings GetProxy() const;
  void SetProxy(const ProxySettings& proxy);
  // SetProxy, then writes the type, address and port into the file at once,
  // leaving its other entries as they are.  False when the file could not
  // be written.
  bool StoreProxy(const ProxySettings& proxy);
  // Sets the output settings (option keys 10, 11 and 20 to 27) and writes
  // them into the file at once, with the page time budget (option key 12).
  // False when the file could not be written.
  bool StoreOutputSettings(int resolution, int jpeg_quality, const DomainOutputOptions& options);
  // The same, keeping the further options as they are.
  bool StoreOutputSettings(int resolution, int jpeg_quality);

  const wxString& GetPath() const { return path_; }

  // A problem the user has not been told about yet, now marked as told:
  // each kind is told once in a run.  kNoProblem when there is none.
  Problem TakeUntoldProblem();
  // Where the unreadable file was kept (empty when it could not be moved,
  // and was then left in place).
  const wxString& GetKeptAs() const { return kept_as_; }
  // The system's reason for the last failed write (kNotSaved).
  int GetSaveError() const { return save_error_; }
  // Whether the file is left alone for this run.
  bool IsReadOnly() const { return read_only_; }

 private:
  // Writes the five-line default file; with `force` off only when missing.
  bool WriteDefaultFile(bool force);
  void Save();
  // Moves an unreadable file aside (kReset); when that fails the file stays
  // and is not written in this run.
  void KeepBrokenFile();
  bool WriteContents(const std::string& contents);
  void NoteProblem(Problem problem);
  // Parses the file (recreating a missing one), lets `edit` change the
  // document and writes it back; false when it could not be parsed or written.
  template <typename Edit>
  bool RewriteFile(Edit edit);

  wxString path_;
  wxString source_dir_;
  wxString output_dir_;
  bool read_only_ = false;
  wxString kept_as_;
  int save_error_ = 0;
  unsigned pending_problems_ = 0;  // bits 1 << Problem
  unsigned told_problems_ = 0;
  mutable std::mutex proxy_mutex_;
  ProxySettings proxy_;
};

// The one settings object of the process (null before start-up and after exit).
DomainConfig*& TheConfig();
// Deletes it (its destructor writes the settings file) and clears the
// pointer; nothing when it is already gone.
void DeleteTheConfig();

#endif
