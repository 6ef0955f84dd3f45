// The output page of the preferences dialog: the resolution, the JPEG
// quality and the page time limit of conversions made from the window.
// Save stores them when all are valid and refuses with a message
// otherwise; Reset shows the defaults.
#ifndef TARNLY_WINDOW_SETTING_OUTPUT_H
#define TARNLY_WINDOW_SETTING_OUTPUT_H

#include <wx/panel.h>

#include "window/base/cjx_observer.h"

class wxTextCtrl;

class SettingOutput : public wxPanel, public CjxObserver {
 public:
  SettingOutput() = default;

  bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxNO_BORDER,
              const wxString& name = wxASCII_STR(wxPanelNameStr));

  // NOTIFY_PREFS_APPLY checks and stores the fields (setting the payload's
  // refuse flag when one is invalid), NOTIFY_PREFS_RESET shows the defaults.
  void Update(CjxSubject* subject, void* payload) override;

  // True when every field holds an allowed value, which are then stored;
  // otherwise says what is wrong and stores nothing.
  bool SaveOutput();
  void ResetOutput();

 private:
  wxTextCtrl* resolution_field_ = nullptr;
  wxTextCtrl* quality_field_ = nullptr;
  wxTextCtrl* timeout_field_ = nullptr;
};

#endif
