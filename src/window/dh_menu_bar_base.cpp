/*
 * Carries out the menu commands. Most handlers only send a notification code to the observers.
 * Others open a web page, the log folder or the update dialog, and two queue events on the top
 * window so that the frame acts after the menu event returns. The update dialog is made once,
 * hidden, in the constructor. It is reached through a weak reference, so every use first checks
 * that it still exists.
 */
#include "window/dh_menu_bar_base.h"

#include <wx/app.h>
#include <wx/intl.h>

#include "common/file_util.h"
#include "common/language_util.h"
#include "domain/domain_events.h"
#include "domain/domain_option.h"
#include "window/cjx_progress_dialog.h"
#include "window/report_util.h"

DhMenuBarBase::DhMenuBarBase() : language_(LanguageUtil::kEnglish) {
  auto* dialog = new CjxProgressDialog;
  // The client height that results from this size becomes the least height the dialog keeps when
  // its texts shrink.
  dialog->Create(wxTheApp->GetTopWindow(), wxID_ANY, _("Check for Update"), wxDefaultPosition, wxSize(420, 170));
  update_dialog_ = dialog;
}

DhMenuBarBase::~DhMenuBarBase() {
  // The weak reference reads null once the dialog has been destroyed elsewhere, so the dialog is
  // deleted only while it still exists.
  if (CjxProgressDialog* dialog = update_dialog_.get()) delete dialog;
}

void DhMenuBarBase::Update(CjxSubject* subject, void*) {
  // Lock and load-start notices disable the list commands, and their unlock and finish
  // counterparts enable them again; any other code is ignored.
  switch (subject->GetCode()) {
    case NOTIFY_CONVERT_LOCK:
    case NOTIFY_LOAD_STARTED:
      EnableCommands(false);
      break;
    case NOTIFY_CONVERT_UNLOCK:
    case NOTIFY_LOAD_FINISHED:
      EnableCommands(true);
      break;
    default:
      break;
  }
}

void DhMenuBarBase::OnLanguage(wxCommandEvent& event) {
  language_ = event.GetId();
  wxWindow* top = wxTheApp->GetTopWindow();
  // Without a top window the choice is still recorded, but no one is told of it.
  if (top == nullptr) return;
  // Queued: the frame rebuilds these menus, which must not happen while
  // the toolkit is still busy with the item just chosen.
  auto* changed = new wxCommandEvent(EVT_LANGUAGE_CHANGED, top->GetId());
  changed->SetInt(language_);
  top->GetEventHandler()->QueueEvent(changed);
}

void DhMenuBarBase::OnAddFiles(wxCommandEvent&) { Send(NOTIFY_ADD_FILES); }

void DhMenuBarBase::OnAddFolder(wxCommandEvent&) { Send(NOTIFY_ADD_FOLDER); }

void DhMenuBarBase::OnOpenLogFolder(wxCommandEvent&) {
  // Asking for today's log file makes its folder when it is missing.
  const wxString log_file = FileUtil::GetLogFile();
  ReportUtil::OpenFolder(log_file.BeforeLast('/'));
}

void DhMenuBarBase::OnExitCommand(wxCommandEvent&) {
  wxWindow* top = wxTheApp->GetTopWindow();
  if (top == nullptr) return;
  // Through the frame's close handling, which stops running work first.
  auto* close = new wxCloseEvent(wxEVT_CLOSE_WINDOW, top->GetId());
  // Vetoable, so the frame's close handler may refuse to close.
  close->SetCanVeto(true);
  close->SetEventObject(top);
  top->GetEventHandler()->QueueEvent(close);
}

void DhMenuBarBase::OnDelete(wxCommandEvent&) { Send(NOTIFY_DELETE); }

void DhMenuBarBase::OnClearAll(wxCommandEvent&) { Send(NOTIFY_CLEAR_ALL); }

void DhMenuBarBase::OnSelectAll(wxCommandEvent&) { Send(NOTIFY_SELECT_ALL); }

void DhMenuBarBase::OnSelectInvert(wxCommandEvent&) { Send(NOTIFY_SELECT_INVERT); }

void DhMenuBarBase::OnPreference(wxCommandEvent&) { Send(NOTIFY_PREFERENCES); }

void DhMenuBarBase::OpenPage(const wxString& key) {
  const wxString url = DomainOption::GetUrl(key);
  // Without an address there is nothing worth starting a browser for.
  if (!url.empty()) ReportUtil::OpenAddress(url);
}

void DhMenuBarBase::OnHelp(wxCommandEvent&) { OpenPage("url:help"); }

void DhMenuBarBase::OnSupport(wxCommandEvent&) { OpenPage("url:support"); }

void DhMenuBarBase::RelabelUpdateDialog() {
  if (CjxProgressDialog* dialog = update_dialog_.get()) dialog->Relabel();
}

void DhMenuBarBase::OnCheckUpdate(wxCommandEvent&) {
  // The command does nothing once the dialog is gone.
  CjxProgressDialog* dialog = update_dialog_.get();
  if (dialog == nullptr) return;
  dialog->CentreOnScreen(wxBOTH);
  dialog->Show(true);
}
