#include "window/main_app.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/image.h>
#include <wx/intl.h>

#include "common/app_util.h"
#include "common/platform_util.h"
#include "common/product_version.h"
#include "domain/domain_config.h"
#include "domain/domain_option.h"
#include "window/base/face_config.h"
#include "window/base/gtk/end_signal_watch.h"
#include "window/base/message_util.h"
#include "window/main_frame.h"

// Our own entry, so that --help and --version work without a display.
wxIMPLEMENT_WX_THEME_SUPPORT
wxIMPLEMENT_APP_NO_MAIN(MainApp);

int main(int argc, char** argv) {
  const int answered = MainApp::AnswerInformationOption(argc, argv);
  if (answered != MainApp::kOpenWindow) return answered;
  return wxEntry(argc, argv);
}

namespace {

const char kUsage[] =
    "Usage: tarnly [--] [FILE.pdf...]\n"
    "       tarnly --help | --version\n"
    "Opens the main window of " TARNLY_PRODUCT_NAME " with the PDF files named\n"
    "here in its list.\n"
    "\n"
    "Options:\n"
    "  --help     this text\n"
    "  --version  the product name and version\n"
    "  --         ends the options: every later argument is a FILE\n"
    "The toolkit's own options, such as --display=DISPLAY, are taken too.\n";

const char kVersionText[] = TARNLY_PRODUCT_NAME " " TARNLY_VERSION "\n";

// Whether `option` is among the arguments before "--", where the options end.
bool HasOption(int argc, char** argv, const char* option) {
  for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    if (std::strcmp(argv[i], option) == 0) return true;
  }
  return false;
}

// 0, or 1 with a message when standard output took not all of it.
int PrintAndCheck(const char* text) {
  if (std::fputs(text, stdout) != EOF && std::fflush(stdout) != EOF) return 0;
  std::fprintf(stderr, "tarnly: cannot write to standard output: %s\n", std::strerror(errno));
  return 1;
}

}  // namespace

int MainApp::AnswerInformationOption(int argc, char** argv) {
  if (HasOption(argc, argv, "--help")) return PrintAndCheck(kUsage);
  if (HasOption(argc, argv, "--version")) return PrintAndCheck(kVersionText);
  return kOpenWindow;
}

bool MainApp::OnInit() {
  // Before any file name is read: names that are not UTF-8 stay usable.
  PlatformUtil::KeepFileNameBytes();
  PlatformUtil::KeepNumbersInCFormat();
  // The name desktop notifications carry.
  SetAppName(AppUtil::GetProductName());
  TheConfig() = new DomainConfig(AppUtil::GetSettingsFile());

  DomainOption option;
  if (!option.Load())
    std::fprintf(stderr, "option file %s could not be read; web addresses are empty\n",
                 AppUtil::GetOptionFile().utf8_str().data());

  wxFileSystem::AddHandler(new wxArchiveFSHandler);
  wxInitAllImageHandlers();

  if (LoadFace(AppUtil::GetFaceFile()) != 0)
    std::fprintf(stderr, "face description %s could not be opened\n", AppUtil::GetFaceFile().utf8_str().data());

  // A desktop logout, `kill` or Ctrl+C end the program the way its close
  // button does: a run stops with whole images and the settings are saved.
  EndSignalWatch::Install([this](int) { CloseOnSignal(); });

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
  // The toolkit took its own options (--display and the like) already;
  // the first "--" ends the options, so later names may start with "-".
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    if (!options_ended && argv[i] == "--") {
      options_ended = true;
      continue;
    }
    files.Add(argv[i]);
  }
  return files;
}

void MainApp::CloseOnSignal() {
  if (main_frame_ != nullptr) {
    main_frame_->Close(true);
    return;
  }
  ExitMainLoop();
}

int MainApp::OnExit() {
  DeleteTheConfig();
  return 0;
}
