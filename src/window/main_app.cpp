#include "window/main_app.h"

#include <cstdio>
#include <string>
#include <vector>

#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/image.h>
#include <wx/intl.h>

#include "common/app_util.h"
#include "common/platform_util.h"
#include "domain/domain_config.h"
#include "domain/domain_option.h"
#include "window/base/face_config.h"
#include "window/base/message_util.h"
#include "window/main_frame.h"

// Our own entry: the files named on the command line reach the window
// whatever their names' bytes.
wxIMPLEMENT_WX_THEME_SUPPORT
wxIMPLEMENT_APP_NO_MAIN(MainApp);

int main(int argc, char** argv) {
  // Before any file name is read: names that are not UTF-8 stay usable.
  PlatformUtil::KeepFileNameBytes();
  std::vector<std::wstring> arguments = PlatformUtil::ArgumentsAsFileNames(argc, argv);
  std::vector<wchar_t*> pointers;
  for (std::wstring& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  wxDISABLE_DEBUG_SUPPORT();
  return wxEntry(argc, pointers.data());
}

bool MainApp::OnInit() {
  PlatformUtil::KeepNumbersInCFormat();
  TheConfig() = new DomainConfig(AppUtil::GetSettingsFile());

  DomainOption option;
  if (!option.Load())
    std::fprintf(stderr, "option file %s could not be read; web addresses are empty\n",
                 AppUtil::GetOptionFile().utf8_str().data());

  wxFileSystem::AddHandler(new wxArchiveFSHandler);
  wxInitAllImageHandlers();

  if (LoadFace(AppUtil::GetFaceFile()) != 0)
    std::fprintf(stderr, "face description %s could not be opened\n", AppUtil::GetFaceFile().utf8_str().data());

  MainFrame* frame = CreateMainFrameByName();
  // Without a frame nothing was shown or changed: the settings file stays as
  // loaded and the toolkit skips OnExit.
  if (frame == nullptr) return false;
  if (!frame->Create(kMainFrameId, AppUtil::GetProductName())) {
    // The frame read the language first, so the message is in the user's.
    const wxString problem =
        wxString::Format(_("The main window could not be made from the theme %s.\nPlease install the program again."),
                         AppUtil::GetThemeArchive());
    std::fprintf(stderr, "%s: %s\n", AppUtil::GetProductName().utf8_str().data(), problem.utf8_str().data());
    MessageUtil::Inform(problem);
    if (frame->GetHandle() != nullptr)
      frame->Destroy();
    else
      delete frame;
    return false;
  }
  main_frame_ = frame;
  SetTopWindow(frame);
  frame->Show();
  frame->OpenFiles(FilesToOpen());
  return true;
}

MainFrame* MainApp::CreateMainFrameByName() {
  wxObject* object = wxCreateDynamicObject(FrameClassName());
  const wxClassInfo* base = wxClassInfo::FindClass("MainFrame");
  if (object == nullptr || base == nullptr || !object->GetClassInfo()->IsKindOf(base)) {
    delete object;
    std::fprintf(stderr, "%s: no main window class \"%s\" is available; nothing to show\n",
                 AppUtil::GetProductName().utf8_str().data(), FrameClassName());
    return nullptr;
  }
  return static_cast<MainFrame*>(object);
}

wxArrayString MainApp::FilesToOpen() const {
  wxArrayString files;
  // The toolkit took its own options (--display and the like) already.
  for (int i = 1; i < argc; ++i) files.Add(argv[i]);
  return files;
}

int MainApp::OnExit() {
  DeleteTheConfig();
  return 0;
}
