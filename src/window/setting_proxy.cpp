/*
 * Builds the proxy preferences panel as five rows of a label and a control. The address and port
 * start from the stored proxy when a configuration exists. Update acts on the dialog's notices:
 * SaveProxy copies the four text fields over the stored proxy and stores it back, and ResetProxy
 * only empties the fields.
 */
#include "window/setting_proxy.h"

#include <wx/choice.h>
#include <wx/gbsizer.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "domain/domain_config.h"

bool SettingProxy::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                          const wxString& name) {
  if (!wxPanel::Create(parent, id, pos, size, style, name)) return false;
  // Without a configuration, the fields start from a default-constructed ProxySettings.
  ProxySettings stored;
  if (DomainConfig* config = TheConfig()) stored = config->GetProxy();

  type_choice_ = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                              wxDefaultValidator, "proxy-type");
  // The chooser holds one fixed entry, and SaveProxy never reads its selection.
  type_choice_->Append("HTTP");
  type_choice_->SetSelection(0);
  address_field_ = new wxTextCtrl(this, wxID_ANY, stored.address, wxDefaultPosition, wxDefaultSize, 0,
                                  wxDefaultValidator, "proxy-address");
  port_field_ = new wxTextCtrl(this, wxID_ANY, stored.port, wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "proxy-port");
  // The user name and password always start empty, whatever is stored.
  user_field_ = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "proxy-user");
  // Masked: a password is not shown to whoever looks at the screen.
  password_field_ = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                   wxTE_PASSWORD, wxDefaultValidator, "proxy-password");

  const wxString labels[] = {_("Proxy type:"), _("Proxy Address:"), _("Proxy Port:"), _("User Name:"),
                             _("Password:")};
  wxWindow* const controls[] = {type_choice_, address_field_, port_field_, user_field_, password_field_};
  auto* grid = new wxGridBagSizer(4, 4);
  const int flags = wxALIGN_CENTER_VERTICAL | wxEXPAND | wxLEFT | wxRIGHT;
  // 5 is the length of both labels and controls. Each control spans grid columns 1 to 3.
  for (int row = 0; row < 5; ++row) {
    grid->Add(new wxStaticText(this, wxID_ANY, labels[row]), wxGBPosition(row, 0), wxGBSpan(1, 1), flags, 10);
    grid->Add(controls[row], wxGBPosition(row, 1), wxGBSpan(1, 3), flags, 10);
  }
  grid->AddGrowableCol(1);
  grid->AddGrowableRow(1);
  grid->SetFlexibleDirection(wxHORIZONTAL);
  grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_NONE);

  auto* outer = new wxBoxSizer(wxVERTICAL);
  outer->AddSpacer(20);
  outer->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT, 0);
  outer->AddSpacer(6);
  SetSizer(outer, true);
  return true;
}

void SettingProxy::Update(CjxSubject* subject, void* payload) {
  switch (subject->GetCode()) {
    case NOTIFY_PREFS_APPLY:
      // Another page may have refused the Save already.
      if (payload == nullptr || *static_cast<int*>(payload) == 0) SaveProxy();
      break;
    case NOTIFY_PREFS_RESET:
      ResetProxy();
      break;
    default:
      break;
  }
}

void SettingProxy::SaveProxy() {
  DomainConfig* config = TheConfig();
  // Without a configuration, the typed values are dropped silently.
  if (config == nullptr) return;
  // Starting from the stored proxy keeps any ProxySettings members that this page does not show.
  ProxySettings proxy = config->GetProxy();
  proxy.address = address_field_->GetValue();
  proxy.port = port_field_->GetValue();
  proxy.user = user_field_->GetValue();
  proxy.password = password_field_->GetValue();
  config->StoreProxy(proxy);
}

void SettingProxy::ResetProxy() {
  for (wxTextCtrl* field : {address_field_, port_field_, user_field_, password_field_}) field->Clear();
  // Passing false repaints without erasing the background first.
  Refresh(false);
}
