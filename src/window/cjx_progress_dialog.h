// "Check for Update": a small plain dialog that says "Connecting server"
// with a moving bar while a worker asks the update address, then shows one
// of three outcomes: this version is the latest, a newer version exists
// (with an Ok button that opens the product page), or the check failed and
// why.  After a result its Cancel button reads Close.
//
// Made once and kept hidden; Show(true) shows it and starts a check unless
// one is running.  The help menu's owner does:
//   dialog->Create(top_window, wxID_ANY, _("Check for Update"), wxDefaultPosition, wxSize(420, 170));
//   ... on "Check for Update": dialog->CentreOnScreen(); dialog->Show(true);
// Cancel and the close box only hide it: a running check goes on, and its
// result is shown when the dialog is shown again.  Once a result has been
// seen, the next Show starts a new check from a clean dialog.
#ifndef TARNLY_WINDOW_CJX_PROGRESS_DIALOG_H
#define TARNLY_WINDOW_CJX_PROGRESS_DIALOG_H

#include <memory>

#include <wx/dialog.h>
#include <wx/timer.h>

#include "domain/domain_update_check.h"

class DomainUpdateLink;
class wxButton;
class wxGauge;
class wxStaticText;

// Shared by the dialog and its running worker through the link.
struct UpdateCheckState {
  std::shared_ptr<DomainUpdateLink> link;  // leads to the dialog
  bool ready = true;  // no check running; read and written on the interface thread only
};

class CjxProgressDialog : public wxDialog {
 public:
  static constexpr int kCancelId = 10;
  static constexpr int kOkId = 11;

  CjxProgressDialog();
  // Cuts the link first: a result still on its way is dropped.
  ~CjxProgressDialog() override;

  // The default dialog style (caption, system menu, close box) always.
  virtual bool Create(wxWindow* parent, wxWindowID id, const wxString& title,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

  // Showing also starts a check when none is running.
  bool Show(bool show = true) override;

  bool IsCheckRunning() const { return !check_state_->ready; }
  wxString GetStatusText() const;
  wxString GetDetailText() const;
  // Title, buttons and the texts shown, in the current language.
  void Relabel();

 private:
  void StartCheck();
  void HideDialog() { wxDialog::Show(false); }
  // The texts, bar and buttons of the check under way or of its outcome.
  void ShowState();
  // Places the controls below each other, the buttons at the bottom; the
  // dialog grows when a long text needs it.
  void LayOut();
  wxString FailureText() const;

  void OnCancel(wxCommandEvent& event);
  void OnOk(wxCommandEvent& event);
  void OnUpdateResult(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnPulse(wxTimerEvent& event);


  wxStaticText* status_text_ = nullptr;
  wxStaticText* detail_text_ = nullptr;
  wxGauge* bar_ = nullptr;
  wxButton* ok_button_ = nullptr;
  wxButton* cancel_button_ = nullptr;
  wxString status_;  // the texts as said, before they are wrapped to fit
  wxString detail_;
  int least_client_height_ = 0;
  std::unique_ptr<UpdateCheckState> check_state_;
  UpdateCheckOutcome outcome_;  // of the last check that ended
  bool has_outcome_ = false;
  bool result_unseen_ = false;  // it ended while the dialog was hidden
  // Keeps the bar moving while it is shown (the toolkit's pulse is one step).
  wxTimer pulse_timer_;

  wxDECLARE_DYNAMIC_CLASS(CjxProgressDialog);
  wxDECLARE_EVENT_TABLE();
};

#endif
