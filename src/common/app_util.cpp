/*
 * Derives the program's names and folders. Maker name, product code and version come straight from
 * constants, and the product name is the stored name with each "+" turned into a space. The
 * executable path is the one given to SetExecutablePath when it is not empty, else the toolkit's,
 * and the executable and install folders are each cut one "/" level off it. Per-user folders sit
 * under the documents folder and are created on every call that needs them, while install-folder
 * files are only composed, never created.
 */
#include "common/app_util.h"

#include <mutex>

#include <wx/stdpaths.h>

#include "common/file_util.h"
#include "common/platform_util.h"
#include "common/product_version.h"

namespace {

const char kMakerName[] = "Corvane";
const char kProductCode[] = "QUENTA_VOSK";
const char kVersion[] = TARNLY_VERSION;  // "2.1.8"
const char kStoredProductName[] = "Corvane+Tarnly";

// Function-local statics exist from their first use, so SetExecutablePath may run before or during
// static start-up of other files.
std::mutex& ExePathMutex() {
  static std::mutex mutex;
  return mutex;
}

wxString& ExePathOverride() {
  static wxString path;
  return path;
}

// Everything before the last "/", without it: "/opt/x/bin/app" gives "/opt/x/bin"; a path with no
// "/" gives an empty string, and so does "/app".
wxString CutBeforeLastSlash(const wxString& path) {
  const int slash = path.Find('/', true);
  return slash == wxNOT_FOUND ? wxString() : path.Left(slash);
}

// documents/<maker><suffix>/<product>, both levels created when missing.
wxString MakeDocumentsSubDir(const wxString& suffix) {
  wxString dir = AppUtil::GetDocumentsDir();
  // Backslashes become "/" so the "/" joins below and CutBeforeLastSlash see one separator.
  dir.Replace("\\", "/");
  dir += "/" + AppUtil::GetMakerName() + suffix;
  FileUtil::MakeDir(dir);
  dir += "/" + AppUtil::GetProductName();
  FileUtil::MakeDir(dir);
  return dir;
}

}  // namespace

wxString AppUtil::GetMakerName() { return wxString::FromUTF8(kMakerName); }
wxString AppUtil::GetProductCode() { return wxString::FromUTF8(kProductCode); }
wxString AppUtil::GetVersion() { return wxString::FromUTF8(kVersion); }

wxString AppUtil::GetProductName() {
  wxString name = wxString::FromUTF8(kStoredProductName);
  name.Replace("+", " ");
  return name;
}

void AppUtil::SetExecutablePath(const wxString& path) {
  std::lock_guard<std::mutex> lock(ExePathMutex());
  ExePathOverride() = path;
}

// The braces release the lock before the toolkit is asked; an empty override counts as none, so
// SetExecutablePath("") returns to the toolkit's path.
wxString AppUtil::GetExecutablePath() {
  {
    std::lock_guard<std::mutex> lock(ExePathMutex());
    if (!ExePathOverride().empty()) return ExePathOverride();
  }
  return wxStandardPaths::Get().GetExecutablePath();
}

wxString AppUtil::ExeDirFromPath(const wxString& exe_path) {
  wxString path = exe_path;
  path.Replace("\\", "/");
  return CutBeforeLastSlash(path);
}

wxString AppUtil::GetExeDir() { return ExeDirFromPath(GetExecutablePath()); }
// The parent of the executable's folder: "/opt/x/bin/app" gives "/opt/x".
wxString AppUtil::GetInstallDir() { return CutBeforeLastSlash(GetExeDir()); }
wxString AppUtil::GetDocumentsDir() { return PlatformUtil::GetDocumentsDir(); }
wxString AppUtil::GetDefaultOutputDir() { return MakeDocumentsSubDir(wxString()); }
// Same as the output folder but with " files" after the maker level, so the two trees stay apart.
wxString AppUtil::GetUserDataDir() { return MakeDocumentsSubDir(" files"); }
// Each of these goes through GetUserDataDir, so asking for the name also creates both folder
// levels.
wxString AppUtil::GetSettingsFile() { return GetUserDataDir() + "/" + GetProductCode() + ".cfg"; }
wxString AppUtil::GetLanguageFile() { return GetUserDataDir() + "/language.txt"; }
wxString AppUtil::GetOptionFile() { return GetInstallDir() + "/option.cfg"; }
wxString AppUtil::GetFaceFile() { return GetInstallDir() + "/Themes/face.xml"; }
wxString AppUtil::GetThemeArchive() { return GetInstallDir() + "/Themes/default.zip"; }
wxString AppUtil::GetLogDir() { return GetUserDataDir() + "/Log"; }
