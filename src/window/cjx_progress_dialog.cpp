#include "window/cjx_progress_dialog.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include "common/app_util.h"
#include "common/task_thread.h"
#include "domain/domain_events.h"
#include "domain/domain_option.h"
#include "domain/domain_update_check.h"
#include "domain/domain_update_link.h"
#include "window/report_util.h"

namespace {

constexpr int kPulseMs = 100;
constexpr int kMargin = 10;

// `text` in lines no wider than `width` in the font of `window`: broken at
// blanks where it can be, inside a word where it must (Chinese and Japanese
// leave no blanks between words).
wxString WrapToWidth(const wxWindow& window, const wxString& text, int width) {
  wxString wrapped;
  wxString line;
  auto end_line = [&wrapped, &line] {
    wrapped += line + "\n";
    line.clear();
  };
  for (wxUniChar c : text) {
    if (c == '\n') {
      end_line();
      continue;
    }
    if (line.empty() && c == ' ') continue;
    if (window.GetTextExtent(line + c).x <= width) {
      line += c;
      continue;
    }
    const size_t blank = line.find_last_of(' ');
    if (c == ' ') {
      end_line();
    } else if (blank != wxString::npos && blank > 0) {
      const wxString rest = line.Mid(blank + 1) + c;
      line.Truncate(blank);
      end_line();
      line = rest;
    } else {
      end_line();
      line = c;
    }
  }
  return wrapped + line;
}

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
  least_client_height_ = client.y;

  status_text_ = new wxStaticText(panel, wxID_ANY, wxEmptyString, wxPoint(kMargin, 20));
  detail_text_ = new wxStaticText(panel, wxID_ANY, wxEmptyString, wxPoint(kMargin, 40));
  detail_text_->Hide();

  // Equal margins on both sides, whatever the window frame takes.
  bar_ = new wxGauge(panel, wxID_ANY, 100, wxPoint(20, 50), wxSize(client.x - 40, 16), wxGA_HORIZONTAL);
  bar_->Pulse();

  cancel_button_ = new wxButton(panel, kCancelId, _("Cancel"));
  ok_button_ = new wxButton(panel, kOkId, _("Ok"));
  ok_button_->Hide();
  ShowState();
  return true;
}

bool CjxProgressDialog::Show(bool show) {
  // Only showing starts a check: the toolkit hides windows on its own (when
  // destroying them, for one), and that must not reach the network.  A
  // result that came while the dialog was hidden is shown first.
  if (show && check_state_->ready) {
    if (result_unseen_)
      result_unseen_ = false;
    else
      StartCheck();
  }
  return wxDialog::Show(show);
}

void CjxProgressDialog::StartCheck() {
  check_state_->ready = false;
  std::unique_ptr<UpdateCheckJob> job = PrepareUpdateCheck(check_state_->link);
  // A new check starts from a clean dialog.
  ShowState();
  // The check writes nothing worth waiting for (a failure's line in the run
  // log at most): a server that never answers must not hold up the end of
  // the program.
  if (TaskThread::Start(job.get(), RunUpdateCheck, TaskThread::AtExit::kAbandon)) {
    job.release();  // the worker frees it
    return;
  }
  // No worker could be made: the check ends as a failure right away.
  check_state_->link->PostResult(UpdateCheckOutcome());
}

wxString CjxProgressDialog::GetStatusText() const { return status_; }

wxString CjxProgressDialog::GetDetailText() const { return detail_; }

void CjxProgressDialog::Relabel() {
  SetTitle(_("Check for Update"));
  ok_button_->SetLabel(_("Ok"));
  ShowState();
}

void CjxProgressDialog::OnCancel(wxCommandEvent&) { HideDialog(); }

void CjxProgressDialog::OnClose(wxCloseEvent&) { HideDialog(); }

void CjxProgressDialog::OnOk(wxCommandEvent&) {
  const wxString product_page = DomainOption::GetUrl("url:product");
  if (!product_page.empty()) ReportUtil::OpenAddress(product_page);
  HideDialog();
}

void CjxProgressDialog::OnPulse(wxTimerEvent&) {
  if (bar_->IsShown()) bar_->Pulse();
}

void CjxProgressDialog::OnUpdateResult(wxCommandEvent& event) {
  outcome_.version = event.GetString();
  // No version is a failure, whatever else the event says.
  outcome_.failure = outcome_.version.empty() && event.GetInt() == kUpdateFound ? kUpdateFailed : event.GetInt();
  outcome_.http_status = event.GetExtraLong();
  has_outcome_ = true;
  check_state_->ready = true;
  result_unseen_ = !IsShown();
  ShowState();
}

// Every state sets every text, the bar and both buttons, so nothing of an
// earlier state (a download hint, the Ok button, a failure) stays beside a
// later one.
void CjxProgressDialog::ShowState() {
  // Before the first check the dialog looks as when a check starts.
  const bool checking = IsCheckRunning() || !has_outcome_;
  const bool found = !checking && outcome_.failure == kUpdateFound;
  const bool newer = found && CompareVersions(AppUtil::GetVersion(), outcome_.version) < 0;
  detail_.clear();
  if (checking) {
    status_ = _("Connecting server");
  } else if (!found) {
    status_ = FailureText();
  } else if (newer) {
    status_ = wxString::Format(_("A new version of %s (%s) is available."), AppUtil::GetProductName(), outcome_.version);
    detail_ = _("Click Ok to open download page.");
  } else {
    status_ = wxString::Format(_("This version of %s (%s)"), AppUtil::GetProductName(), AppUtil::GetVersion());
    detail_ = _("is the latest version.");
  }
  detail_text_->Show(!checking);
  bar_->Show(checking);
  if (checking) {
    bar_->Pulse();
    if (IsCheckRunning() && !pulse_timer_.IsRunning()) pulse_timer_.Start(kPulseMs);
  } else {
    pulse_timer_.Stop();
    bar_->SetValue(0);
  }
  ok_button_->Show(newer);
  // Nothing is left to cancel once the answer is there.
  cancel_button_->SetLabel(checking || newer ? _("Cancel") : _("Close"));
  LayOut();
}

wxString CjxProgressDialog::FailureText() const {
  switch (outcome_.failure) {
    case kUpdateTimedOut: return _("Update failed! The server did not answer in time.");
    case kUpdateProxyUnreachable:
      return _("Update failed! The proxy server could not be reached. Please check the proxy settings.");
    case kUpdateProxyIncomplete:
      return _("Update failed! The proxy port is set but not the proxy address. Please check the proxy settings.");
    case kUpdateProxyRefused: return _("Update failed! The proxy server refused the connection.");
    case kUpdateProxyNeedsLogin:
      return _("Update failed! The proxy server asks for a user name and password. Please enter them in the proxy "
               "settings.");
    case kUpdateProxyRefusedLogin: return _("Update failed! The proxy server did not accept the user name and password.");
    case kUpdateInsecure: return _("Update failed! The identity of the server could not be verified.");
    case kUpdateServerError:
      // TRANSLATORS: %ld is the server's HTTP status, such as 404.
      return wxString::Format(_("Update failed! The server answered with an error (%ld)."), outcome_.http_status);
    case kUpdateTooLarge: return _("Update failed! The answer of the server is too large.");
    case kUpdateNotUnderstood: return _("Update failed! The answer of the server could not be understood.");
    default: return _("Update failed! Please check if the network is available.");
  }
}

void CjxProgressDialog::LayOut() {
  const int width = GetClientSize().x - 2 * kMargin;
  auto place_text = [width](wxStaticText* text, const wxString& words, int y) {
    text->SetLabel(WrapToWidth(*text, words, width));
    text->SetSize(kMargin, y, width, text->GetBestSize().y);
    return y + text->GetSize().y;
  };
  const int status_bottom = place_text(status_text_, status_, 20);
  int bottom = status_bottom;
  if (detail_text_->IsShown()) bottom = place_text(detail_text_, detail_, status_bottom + 20);
  if (bar_->IsShown()) {
    bar_->Move(20, status_bottom + 30);
    bottom = std::max(bottom, bar_->GetRect().GetBottom());
  }
  // The buttons keep their place at the bottom, unless a long text needs
  // the dialog to grow.
  const wxSize cancel = cancel_button_->GetBestSize();
  const int needed = bottom + 16 + cancel.y + 14;
  if (needed > GetClientSize().y || GetClientSize().y > least_client_height_)
    SetClientSize(GetClientSize().x, std::max(needed, least_client_height_));
  const wxSize client = GetClientSize();
  cancel_button_->SetSize(cancel);
  const wxPoint cancel_at(client.x - cancel.x - 20, client.y - cancel.y - 14);
  cancel_button_->Move(cancel_at);
  ok_button_->SetSize(ok_button_->GetBestSize());
  ok_button_->Move(cancel_at.x - ok_button_->GetSize().x - 10, cancel_at.y);
}
