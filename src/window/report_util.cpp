#include "window/report_util.h"

#include <wx/intl.h>

#include "common/platform_util.h"
#include "common/string_util.h"
#include "domain/domain_config.h"
#include "domain/domain_failure_words.h"
#include "domain/file_row_info.h"
#include "window/base/message_util.h"

namespace {

// "<file>: <reason>" in the interface language.
wxString FileLine(const wxString& file, const wxString& reason) {
  // TRANSLATORS: a file and why it failed ("/home/a.pdf: the file is empty").
  return wxString::Format(_("%s: %s"), file, reason) + "\n";
}

// The line after the first kMaxListedFiles, when there are more.
wxString MoreFilesLine(size_t count) {
  if (count <= ReportUtil::kMaxListedFiles) return wxString();
  const size_t more = count - ReportUtil::kMaxListedFiles;
  return wxString::Format(wxPLURAL("and %d more file", "and %d more files", more), static_cast<int>(more)) + "\n";
}

wxString WithoutLastLineEnd(wxString text) {
  if (text.EndsWith("\n")) text.RemoveLast();
  return text;
}

}  // namespace

wxString ReportUtil::RefusedFiles(const std::vector<const FileRowInfo*>& rows) {
  if (rows.empty()) return wxString();
  wxString text = _("Fail to open file\n");
  for (size_t i = 0; i < rows.size() && i < kMaxListedFiles; ++i)
    text += FileLine(rows[i]->GetPath(), DomainFailureWords::LoadProblem(*rows[i], DomainFailureWords::kInterface));
  return WithoutLastLineEnd(text + MoreFilesLine(rows.size()));
}

wxString ReportUtil::RunProblems(const DomainRunSummary& run) {
  const std::vector<DomainRowFailure>& failures = run.failures;
  wxString text;
  if (!failures.empty()) {
    text = wxString::Format(wxPLURAL("%d file could not be converted:", "%d files could not be converted:",
                                     failures.size()),
                            static_cast<int>(failures.size())) +
           "\n";
    for (size_t i = 0; i < failures.size() && i < kMaxListedFiles; ++i)
      text += FileLine(failures[i].source, DomainFailureWords::RowFailure(failures[i], DomainFailureWords::kInterface));
    text += MoreFilesLine(failures.size());
  }
  if (run.log_error != 0) {
    if (!text.empty()) text += "\n";
    // TRANSLATORS: %s is the run log file, then why it cannot be written.
    text += wxString::Format(_("This run is not recorded in the run log, which cannot be written:\n%s"),
                             FileLine(run.log_file, DomainFailureWords::SystemError(run.log_error, DomainFailureWords::kInterface)));
  }
  return WithoutLastLineEnd(text);
}

wxString ReportUtil::SettingsProblems(DomainConfig& config) {
  wxString text;
  for (DomainConfig::Problem problem = config.TakeUntoldProblem(); problem != DomainConfig::kNoProblem;
       problem = config.TakeUntoldProblem()) {
    if (!text.empty()) text += "\n\n";
    switch (problem) {
      case DomainConfig::kReset:
        text += config.GetKeptAs().empty()
                    // TRANSLATORS: %s is the settings file.
                    ? wxString::Format(_("The settings file %s could not be read, so the settings start from their "
                                         "defaults.  The file was left as it is."),
                                       config.GetPath())
                    // TRANSLATORS: the first %s is the settings file, the second the copy kept of it.
                    : wxString::Format(_("The settings file %s could not be read, so the settings start from their "
                                         "defaults.  The old file was kept as %s."),
                                       config.GetPath(), config.GetKeptAs());
        break;
      case DomainConfig::kReadOnly:
        // TRANSLATORS: %s is the settings file.
        text += wxString::Format(_("The settings file %s is read-only, so changes to the settings will not be saved."),
                                 config.GetPath());
        break;
      case DomainConfig::kNotSaved:
        // TRANSLATORS: %s is the settings file, then why it cannot be written.
        text += wxString::Format(_("The settings cannot be saved:\n%s"),
                                 WithoutLastLineEnd(FileLine(config.GetPath(),
                                                             DomainFailureWords::SystemError(
                                                                 config.GetSaveError(), DomainFailureWords::kInterface))));
        break;
      default:
        break;
    }
  }
  return text;
}

void ReportUtil::TellSettingsProblems() {
  DomainConfig* config = TheConfig();
  if (config == nullptr) return;
  const wxString text = SettingsProblems(*config);
  if (!text.empty()) MessageUtil::Inform(text);
}

void ReportUtil::OpenFolder(const wxString& folder) {
  StringUtil::ExploreFolder(folder, [folder] {
    // TRANSLATORS: %s is a folder.
    MessageUtil::Inform(wxString::Format(_("No program could open the folder\n%s"), folder));
  });
}

void ReportUtil::OpenAddress(const wxString& url) {
  PlatformUtil::OpenUrl(url, [url] {
    // TRANSLATORS: %s is a web address.
    MessageUtil::Inform(wxString::Format(_("No program could open the address\n%s"), url));
  });
}
