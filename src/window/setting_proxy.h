// The proxy page of the preferences dialog.  It shows the stored proxy
// address and port (never the user name or password), stores what is typed
// when the dialog says Save and empties its fields on Reset.
#ifndef TARNLY_WINDOW_SETTING_PROXY_H
#define TARNLY_WINDOW_SETTING_PROXY_H

#include <wx/panel.h>

#include "window/base/cjx_observer.h"
#include "window/base/cjx_subject.h"

class wxChoice;
class wxTextCtrl;

class SettingProxy : public wxPanel, public CjxObserver, public CjxSubject {
 public:
  SettingProxy() = default;

  bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxNO_BORDER,
              const wxString& name = wxPanelNameStr);

  // NOTIFY_PREFS_APPLY stores the fields, NOTIFY_PREFS_RESET empties them;
  // other codes are ignored.
  void Update(CjxSubject* subject, void* payload) override;

  // Copies address, port, user name and password into the settings (the
  // first two also into the settings file).  HTTP is the only proxy kind.
  void SaveProxy();
  // Empties the four text fields; the settings are untouched.
  void ResetProxy();

 private:
  wxChoice* type_choice_ = nullptr;
  wxTextCtrl* address_field_ = nullptr;
  wxTextCtrl* port_field_ = nullptr;
  wxTextCtrl* user_field_ = nullptr;
  wxTextCtrl* password_field_ = nullptr;
};

#endif
