#include "common/platform_util.h"

#include <clocale>

#include <utility>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/process.h>
#include <wx/strconv.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

namespace {

// Hears how a launcher ended: a status other than 0 means that it could
// not be run or found nothing to open the thing with.
class LaunchWatch : public wxProcess {
 public:
  explicit LaunchWatch(std::function<void()> failed) : failed_(std::move(failed)) {}

  void OnTerminate(int, int status) override {
    if (status != 0) ReportFailure(failed_);
    delete this;
  }

  static void ReportFailure(const std::function<void()>& failed) {
    if (failed && wxTheApp != nullptr) wxTheApp->CallAfter(failed);
  }

 private:
  std::function<void()> failed_;
};

void LaunchDetached(const wxString& program, const wxString& argument, std::function<void()> failed) {
  // Async: the interface never waits for the launcher or the file manager.
  const char* argv[] = {nullptr, nullptr, nullptr};
  const wxScopedCharBuffer program_utf8 = program.utf8_str();
  const wxScopedCharBuffer argument_utf8 = argument.utf8_str();
  argv[0] = program_utf8.data();
  argv[1] = argument_utf8.data();
  auto* watch = new LaunchWatch(failed);
  if (wxExecute(argv, wxEXEC_ASYNC | wxEXEC_MAKE_GROUP_LEADER, watch) > 0) return;
  delete watch;
  LaunchWatch::ReportFailure(failed);
}

}  // namespace

wxString PlatformUtil::GetDocumentsDir() {
  wxString dir = wxStandardPaths::Get().GetUserDir(wxStandardPaths::Dir_Documents);
  if (dir.empty() || !wxFileName::DirExists(dir)) dir = wxGetHomeDir();
  dir.Replace("\\", "/");
  while (dir.length() > 1 && dir.EndsWith("/")) dir.RemoveLast();
  return dir;
}

void PlatformUtil::OpenFolder(const wxString& folder, std::function<void()> failed) {
  wxString native = folder;
  native.Replace("\\", "/");
  LaunchDetached("xdg-open", native, std::move(failed));
}

void PlatformUtil::OpenUrl(const wxString& url, std::function<void()> failed) {
  LaunchDetached("xdg-open", url, std::move(failed));
}

void PlatformUtil::KeepFileNameBytes() {
  // Lives as long as the process: the toolkit keeps a pointer to it.
  static wxMBConvUTF8 exact_names(wxMBConvUTF8::MAP_INVALID_UTF8_TO_PUA);
  wxConvFileName = &exact_names;
}

wxString PlatformUtil::GetSystemLanguageName() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    wxString value;
    if (!wxGetEnv(variable, &value) || value.empty()) continue;
    if (value == "C" || value == "POSIX" || value.StartsWith("C.")) return wxString();
    return value;
  }
  return wxString();
}

void PlatformUtil::KeepNumbersInCFormat() { std::setlocale(LC_NUMERIC, "C"); }
