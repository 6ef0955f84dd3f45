// The output page of the preferences dialog: the resolution and the JPEG
// quality of conversions made from the window.  Save stores them when both
// are valid and refuses with a message otherwise; Reset shows the defaults.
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

  // True when both fields hold allowed values, which are then stored;
  // otherwise says what is wrong and stores nothing.
  bool SaveOutput();
  void ResetOutput();

 private:
  wxTextCtrl* resolution_field_ = nullptr;
  wxTextCtrl* quality_field_ = nullptr;
};

#endif
