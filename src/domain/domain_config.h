// The user settings file: the last source folder and the last output folder,
// read by position from the two first children of <setting>.  The proxy
// type, address and port follow as further children found by name
// (<proxy-type>, <proxy-address>, <proxy-port>), so files without them still
// load and any other extra child keeps its place; so do the output
// settings (<output-resolution>, <jpeg-quality>, then <output-color>,
// <output-pages>, <join-columns>, <join-gap>, <transparent-background>,
// <size-in-pixels>, <fit-width>, <fit-height>, <page-timeout>).  The proxy
// user name and password live in memory only and never reach the file.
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

 private:
  // Writes the five-line default file; with `force` off only when missing.
  void WriteDefaultFile(bool force) const;
  void Save() const;
  // Parses the file (recreating a missing one), lets `edit` change the
  // document and writes it back; false when it could not be parsed or written.
  template <typename Edit>
  bool RewriteFile(Edit edit) const;

  wxString path_;
  wxString source_dir_;
  wxString output_dir_;
  mutable std::mutex proxy_mutex_;
  ProxySettings proxy_;
};

// The one settings object of the process (null before start-up and after exit).
DomainConfig*& TheConfig();
// Deletes it (its destructor writes the settings file) and clears the
// pointer; nothing when it is already gone.
void DeleteTheConfig();

#endif
