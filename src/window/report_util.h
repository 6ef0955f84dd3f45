// The messages that say what went wrong, in the interface language: the
// files one load left out, the rows one run could not convert (and a run
// log that could not be written), the settings file, and a folder or an
// address that nothing could open.
#ifndef TARNLY_WINDOW_REPORT_UTIL_H
#define TARNLY_WINDOW_REPORT_UTIL_H

#include <vector>

#include <wx/string.h>

#include "domain/domain_run_summary.h"

class DomainConfig;
class FileRowInfo;

class ReportUtil {
 public:
  // A message lists at most this many files; "and N more files" follows.
  static constexpr size_t kMaxListedFiles = 20;

  virtual ~ReportUtil() = default;

  // "Fail to open file", then one line per file with its reason; empty when
  // no file was refused.
  static wxString RefusedFiles(const std::vector<const FileRowInfo*>& rows);
  // The rows of one run that failed, each with its reason, and a run log
  // that could not be written; empty when all went well.
  static wxString RunProblems(const DomainRunSummary& run);
  // Every problem of the settings file not told yet (each kind once in a
  // run); empty when there is none.
  static wxString SettingsProblems(DomainConfig& config);
  // Shows SettingsProblems of the settings object, if there are any.
  static void TellSettingsProblems();

  // Open a folder in the file manager or an address in the browser, and
  // say so, naming it, when nothing could open it.
  static void OpenFolder(const wxString& folder);
  static void OpenAddress(const wxString& url);
};

#endif
