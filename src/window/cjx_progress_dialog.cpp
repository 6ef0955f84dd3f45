#include "window/cjx_progress_dialog.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include "common/app_util.h"
#include "common/platform_util.h"
#include "common/task_thread.h"
#include "domain/domain_events.h"
#include "domain/domain_option.h"
#include "domain/domain_update_check.h"
#include "domain/domain_update_link.h"

namespace {

constexpr int kPulseMs = 100;
constexpr int kMargin = 10;

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CjxProgressDialog, wxDialog);

wxBEGIN_EVENT_TABLE(CjxProgressDialog, wxDialog)
  EVT_BUTTON(CjxProgressDialog::kCancelId, CjxProgressDialog::OnCancel)
  EVT_BUTTON(CjxProgressDialog::kOkId, CjxProgressDialog::OnOk)
  EVT_COMMAND(wxID_ANY, EVT_UPDATE_RESULT, CjxProgressDialog::OnUpdateResult)
  EVT_CLOSE(CjxProgressDialog::OnClose)
wxEND_EVENT_TABLE()

CjxProgressDialog::CjxProgressDialog() : check_state_(new UpdateCheckState) {
  check_state_->link = std::make_shared<DomainUpdateLink>(this);
  pulse_timer_.Bind(wxEVT_TIMER, &CjxProgressDialog::OnPulse, this);
}

CjxProgressDialog::~CjxProgressDialog() {
  check_state_->link->Cut();
  pulse_timer_.Stop();
}

bool CjxProgressDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                               const wxSize& size) {
  if (!wxDialog::Create(parent, id, title, pos, size, wxDEFAULT_DIALOG_STYLE)) return false;
  auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
  const wxSize client = GetClientSize();

  status_text_ = new wxStaticText(panel, wxID_ANY, _("Connecting server"), wxPoint(kMargin, 20));
  const int text_height = status_text_->GetSize().y;
  detail_text_ = new wxStaticText(panel, wxID_ANY, wxEmptyString, wxPoint(kMargin, text_height + 40));
  detail_text_->Hide();

  // Equal margins on both sides, whatever the window frame takes.
  bar_ = new wxGauge(panel, wxID_ANY, 100, wxPoint(20, text_height + 50), wxSize(client.x - 40, 16),
                     wxGA_HORIZONTAL);
  bar_->Pulse();

  cancel_button_ = new wxButton(panel, kCancelId, _("Cancel"));
  ok_button_ = new wxButton(panel, kOkId, _("Ok"));
  ok_button_->Hide();
  const wxSize cancel = cancel_button_->GetSize();
  const wxPoint cancel_at(client.x - cancel.x - 20, client.y - cancel.y - 14);
  cancel_button_->Move(cancel_at);
  ok_button_->Move(cancel_at.x - ok_button_->GetSize().x - 10, cancel_at.y);
  return true;
}

bool CjxProgressDialog::Show(bool show) {
  const bool changed = wxDialog::Show(show);
  // Only showing starts a check: the toolkit hides windows on its own (when
  // destroying them, for one), and that must not reach the network.
  if (show && check_state_->ready) StartCheck();
  return changed;
}

void CjxProgressDialog::StartCheck() {
  check_state_->ready = false;
  std::unique_ptr<UpdateCheckJob> job = PrepareUpdateCheck(check_state_->link);
  if (bar_ != nullptr && bar_->IsShown()) pulse_timer_.Start(kPulseMs);
  // The check writes nothing: a server that never answers must not hold up
  // the end of the program.
  if (TaskThread::Start(job.get(), RunUpdateCheck, TaskThread::AtExit::kAbandon)) {
    job.release();  // the worker frees it
    return;
  }
  // No worker could be made: the check ends as a failure right away.
  check_state_->link->PostResult(wxString());
}

wxString CjxProgressDialog::GetStatusText() const {
  return status_text_ == nullptr ? wxString() : status_text_->GetLabel();
}

wxString CjxProgressDialog::GetDetailText() const {
  return detail_text_ == nullptr ? wxString() : detail_text_->GetLabel();
}

void CjxProgressDialog::OnCancel(wxCommandEvent&) { HideDialog(); }

void CjxProgressDialog::OnClose(wxCloseEvent&) { HideDialog(); }

void CjxProgressDialog::OnOk(wxCommandEvent&) {
  const wxString product_page = DomainOption::GetUrl("url:product");
  if (!product_page.empty()) PlatformUtil::OpenUrl(product_page);
  HideDialog();
}

void CjxProgressDialog::OnPulse(wxTimerEvent&) {
  if (bar_->IsShown()) bar_->Pulse();
}

void CjxProgressDialog::OnUpdateResult(wxCommandEvent& event) {
  const wxString version = event.GetString();
  if (version.empty())
    ShowFailure();
  else if (CompareVersions(AppUtil::GetVersion(), version) < 0)
    ShowNewVersion(version);
  else
    ShowLatest();
  pulse_timer_.Stop();
  bar_->SetValue(0);
  bar_->Hide();
  detail_text_->Show();
  check_state_->ready = true;
}

// Each outcome sets every text and the Ok button, so nothing of an earlier
// result (a download hint, the Ok button) stays beside a later one.
void CjxProgressDialog::ShowFailure() {
  const wxString message = _("Update failed! Please check if the network is available.");
  const int height = status_text_->GetTextExtent(message).y;
  status_text_->SetLabel(message);
  status_text_->SetSize(GetClientSize().x - 20, height);
  detail_text_->SetLabel(wxEmptyString);
  ok_button_->Hide();
}

void CjxProgressDialog::ShowNewVersion(const wxString& version) {
  status_text_->SetLabel(
      wxString::Format(_("A new version of %s (%s) is available."), AppUtil::GetProductName(), version));
  detail_text_->SetLabel(_("Click Ok to open download page."));
  ok_button_->Show();
}

void CjxProgressDialog::ShowLatest() {
  status_text_->SetLabel(
      wxString::Format(_("This version of %s (%s)"), AppUtil::GetProductName(), AppUtil::GetVersion()));
  detail_text_->SetLabel(_("is the latest version."));
  ok_button_->Hide();
}
