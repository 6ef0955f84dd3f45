#include "window/main_frame.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <wx/display.h>
#include <wx/filename.h>
#include <wx/icon.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/translation.h>

#include "common/app_util.h"
#include "common/image_util.h"
#include "common/language_util.h"
#include "common/task_thread.h"
#include "domain/domain_config.h"
#include "domain/domain_events.h"
#include "window/base/gtk/default_icon.h"
#include "window/base/gtk/window_shape.h"
#include "window/base/gtk/window_vanish.h"

wxIMPLEMENT_DYNAMIC_CLASS(MainFrame, wxFrame);

namespace {

// Workers that already said they are done only have their own clean-up
// left; this bounds the wait for it.
constexpr int kWorkerExitWaitMs = 10000;

void AddCatalogFolderOnce() {
  static bool added = false;
  if (added) return;
  wxFileTranslationsLoader::AddCatalogLookupPathPrefix(AppUtil::GetExeDir() + "/Language");
  added = true;
}

}  // namespace

MainFrame::MainFrame() {
  Bind(wxEVT_CLOSE_WINDOW, &MainFrame::OnCloseEvent, this);
  Bind(wxEventTypeTag<wxCommandEvent>(EVT_LANGUAGE_CHANGED), &MainFrame::OnLanguageChangedEvent, this);
}

MainFrame::~MainFrame() { delete background_; }

bool MainFrame::CreateSkinned(wxWindowID id, wxBitmap* background, const wxString& title) {
  if (background == nullptr || !background->IsOk()) {
    delete background;
    return false;
  }
  background_ = background;
  WindowShape::PrepareForOutline(this);
  if (!wxFrame::Create(nullptr, id, title, wxDefaultPosition, ImageUtil::LogicalSize(*background),
                       WindowShape::SkinnedFrameStyle(), wxASCII_STR(wxFrameNameStr))) {
    return false;
  }
  WindowShape::SetRoundedRect(this, GetCornerRadius());
  SetProgramIcon();
  return true;
}

bool MainFrame::Create(wxWindowID, const wxString&) { return false; }

void MainFrame::PlaceInWorkArea() {
  const int found = wxDisplay::GetFromWindow(this);
  const wxRect work = wxDisplay(found == wxNOT_FOUND ? 0u : static_cast<unsigned>(found)).GetClientArea();
  const wxSize size = GetSize();
  // Centred where it fits; where it does not, the overhang goes to the
  // right and the bottom, away from the title bar.
  Move(work.x + std::max(0, (work.width - size.x) / 2), work.y + std::max(0, (work.height - size.y) / 2));
}

void MainFrame::OnLanguageChanged(wxCommandEvent&) {}

void MainFrame::Update(CjxSubject*, void*) {}

void MainFrame::OpenFiles(const wxArrayString&) {}

bool MainFrame::StopWorkBeforeClosing() { return true; }

void MainFrame::OnClose(wxCloseEvent&) {
  closing_ = true;
  // Off the screen at once, whatever is left to do.
  WindowVanish::HideAllNow();
  // Otherwise the process ends when the work has stopped in order (no
  // half-written image is left behind).
  if (StopWorkBeforeClosing()) EndProcess();
}

void MainFrame::EndProcess() {
  DeleteTheConfig();
  // Workers that write nothing (a page for the preview, the update check
  // waiting on its server) are left where they are.
  TaskThread::WaitForTasksToFinishAtExit(kWorkerExitWaitMs);
  std::fflush(stdout);
  std::fflush(stderr);
  // Nothing else to save; the toolkit's own shutdown is skipped, as is
  // every static destructor, so none can race a worker's last steps.
  std::_Exit(0);
}

void MainFrame::SetProgramIcon() {
  const wxBitmap logo = ImageUtil::LoadThemeBitmap("application/application.png");
  wxIcon icon;
  icon.CopyFromBitmap(logo);
  SetIcon(icon);
  // The program's message boxes and dialogs carry it too.
  DefaultIcon::Set(logo);
}

void MainFrame::SetLanguage(int code) {
  AddCatalogFolderOnce();
  auto* translations = new wxTranslations;
  translations->SetLanguage(static_cast<wxLanguage>(LanguageUtil::ToToolkit(code)));
  {
    // A language without a catalog keeps the English texts; not worth a word.
    wxLogNull quiet;
    translations->AddStdCatalog();
    translations->AddCatalog("language");
  }
  // Only the translations change: numbers, dates and sizes keep the format
  // of the C library's own locale.
  wxTranslations::Set(translations);
  language_ = code;
}

void MainFrame::SaveLanguageSetting(int code) {
  FILE* file = std::fopen(AppUtil::GetLanguageFile().fn_str(), "wb");
  if (file == nullptr) return;
  std::fprintf(file, "%d", code);
  std::fclose(file);
}

int MainFrame::LoadLanguageSetting() {
  const wxString path = AppUtil::GetLanguageFile();
  if (!wxFileName::FileExists(path)) {
    const int code = LanguageUtil::FromSystem();
    SaveLanguageSetting(code);
    return code;
  }
  FILE* file = std::fopen(path.fn_str(), "rb");
  if (file == nullptr) return 0;  // there, but unreadable: nothing was read
  char text[9] = {};
  const size_t read = std::fread(text, 1, 8, file);
  std::fclose(file);
  text[read] = '\0';
  return static_cast<int>(std::strtol(text, nullptr, 10));
}
