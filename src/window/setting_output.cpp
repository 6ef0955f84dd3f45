#include "window/setting_output.h"

#include <wx/gbsizer.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "domain/domain_config.h"
#include "domain/domain_output_settings.h"
#include "window/base/cjx_subject.h"
#include "window/base/message_util.h"

namespace {

wxString Number(int value) { return wxString::Format("%d", value); }

}  // namespace

bool SettingOutput::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name) {
  if (!wxPanel::Create(parent, id, pos, size, style, name)) return false;
  resolution_field_ = new wxTextCtrl(this, wxID_ANY, Number(DomainOutputSettings::GetResolution()), wxDefaultPosition,
                                     wxDefaultSize, 0, wxDefaultValidator, "output-resolution");
  quality_field_ = new wxTextCtrl(this, wxID_ANY, Number(DomainOutputSettings::GetJpegQuality()), wxDefaultPosition,
                                  wxDefaultSize, 0, wxDefaultValidator, "output-jpeg-quality");
  timeout_field_ = new wxTextCtrl(this, wxID_ANY, Number(DomainOutputSettings::GetPageTimeout()), wxDefaultPosition,
                                  wxDefaultSize, 0, wxDefaultValidator, "output-page-timeout");

  const wxString labels[] = {_("Resolution (dpi):"), _("JPEG quality:"), _("Time limit per page (s):")};
  wxTextCtrl* const fields[] = {resolution_field_, quality_field_, timeout_field_};
  const wxString ranges[] = {
      wxString::Format(_("%d to %d"), DomainOutputSettings::kMinResolution, DomainOutputSettings::kMaxResolution),
      wxString::Format(_("%d to %d"), DomainOutputSettings::kMinJpegQuality, DomainOutputSettings::kMaxJpegQuality),
      wxString::Format(_("%d to %d"), DomainOutputSettings::kMinPageTimeout, DomainOutputSettings::kMaxPageTimeout)};
  auto* grid = new wxGridBagSizer(4, 4);
  const int flags = wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT;
  for (int row = 0; row < static_cast<int>(WXSIZEOF(fields)); ++row) {
    grid->Add(new wxStaticText(this, wxID_ANY, labels[row]), wxGBPosition(row, 0), wxGBSpan(1, 1), flags, 10);
    grid->Add(fields[row], wxGBPosition(row, 1), wxGBSpan(1, 1), flags | wxEXPAND, 10);
    grid->Add(new wxStaticText(this, wxID_ANY, ranges[row]), wxGBPosition(row, 2), wxGBSpan(1, 1), flags, 10);
  }
  grid->AddGrowableCol(1);

  auto* outer = new wxBoxSizer(wxVERTICAL);
  outer->AddSpacer(20);
  outer->Add(grid, 0, wxEXPAND, 0);
  outer->AddSpacer(12);
  outer->Add(new wxStaticText(this, wxID_ANY, _("Used by conversions started from this window.")), 0,
             wxLEFT | wxRIGHT, 10);
  SetSizer(outer, true);
  return true;
}

void SettingOutput::Update(CjxSubject* subject, void* payload) {
  switch (subject->GetCode()) {
    case NOTIFY_PREFS_APPLY:
      if (!SaveOutput() && payload != nullptr) *static_cast<int*>(payload) = 1;
      break;
    case NOTIFY_PREFS_RESET:
      ResetOutput();
      break;
    default:
      break;
  }
}

bool SettingOutput::SaveOutput() {
  const int resolution = DomainOutputSettings::ParseResolution(resolution_field_->GetValue());
  const int quality = DomainOutputSettings::ParseJpegQuality(quality_field_->GetValue());
  const int timeout = DomainOutputSettings::ParsePageTimeout(timeout_field_->GetValue());
  if (resolution < 0) {
    MessageUtil::Inform(wxString::Format(_("The resolution must be a whole number from %d to %d."),
                                         DomainOutputSettings::kMinResolution, DomainOutputSettings::kMaxResolution),
                        this);
    resolution_field_->SetFocus();
    return false;
  }
  if (quality < 0) {
    MessageUtil::Inform(wxString::Format(_("The JPEG quality must be a whole number from %d to %d."),
                                         DomainOutputSettings::kMinJpegQuality, DomainOutputSettings::kMaxJpegQuality),
                        this);
    quality_field_->SetFocus();
    return false;
  }
  if (timeout < 0) {
    MessageUtil::Inform(wxString::Format(_("The time limit per page must be a whole number of seconds from %d to %d."),
                                         DomainOutputSettings::kMinPageTimeout, DomainOutputSettings::kMaxPageTimeout),
                        this);
    timeout_field_->SetFocus();
    return false;
  }
  // Written into the settings file with the other two.
  DomainOutputSettings::SetPageTimeout(timeout);
  if (DomainConfig* config = TheConfig())
    config->StoreOutputSettings(resolution, quality);
  else
    DomainOutputSettings::Set(resolution, quality);
  return true;
}

void SettingOutput::ResetOutput() {
  resolution_field_->ChangeValue(Number(DomainOutputSettings::kDefaultResolution));
  quality_field_->ChangeValue(Number(DomainOutputSettings::kDefaultJpegQuality));
  timeout_field_->ChangeValue(Number(DomainOutputSettings::kDefaultPageTimeout));
}
