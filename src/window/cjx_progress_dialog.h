// "Check for Update": a small plain dialog that says "Connecting server"
// with a moving bar while a worker asks the update address, then shows one
// of three outcomes: this version is the latest, a newer version exists
// (with an Ok button that opens the product page), or the check failed.
//
// Made once and kept hidden; Show(true) shows it and starts a check unless
// one is running.  The help menu's owner does:
//   dialog->Create(top_window, wxID_ANY, _("Check for Update"), wxDefaultPosition, wxSize(420, 170));
//   ... on "Check for Update": dialog->CentreOnScreen(); dialog->Show(true);  Cancel and the close box only hide it: a running check
// goes on and its result is there when the dialog is shown again.
#ifndef TARNLY_WINDOW_CJX_PROGRESS_DIALOG_H
#define TARNLY_WINDOW_CJX_PROGRESS_DIALOG_H

#include <memory>

#include <wx/dialog.h>
#include <wx/timer.h>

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

 private:
  void StartCheck();
  void HideDialog() { wxDialog::Show(false); }

  void OnCancel(wxCommandEvent& event);
  void OnOk(wxCommandEvent& event);
  void OnUpdateResult(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnPulse(wxTimerEvent& event);

  void ShowFailure();
  void ShowNewVersion(const wxString& version);
  void ShowLatest();

  wxStaticText* status_text_ = nullptr;
  wxStaticText* detail_text_ = nullptr;
  wxGauge* bar_ = nullptr;
  wxButton* ok_button_ = nullptr;
  wxButton* cancel_button_ = nullptr;
  std::unique_ptr<UpdateCheckState> check_state_;
  // Keeps the bar moving while it is shown (the toolkit's pulse is one step).
  wxTimer pulse_timer_;

  wxDECLARE_DYNAMIC_CLASS(CjxProgressDialog);
  wxDECLARE_EVENT_TABLE();
};

#endif
