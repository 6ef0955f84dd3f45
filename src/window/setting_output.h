// The output page of the preferences dialog: how conversions made from the
// window write their images (resolution or a size in pixels, JPEG and WebP
// quality, colours, one image a page, one multi-page TIFF or the pages
// joined, transparency) and how long one page may take to draw.  Save
// stores them when all are valid and refuses with a message otherwise;
// Reset shows the defaults.
#ifndef TARNLY_WINDOW_SETTING_OUTPUT_H
#define TARNLY_WINDOW_SETTING_OUTPUT_H

#include <wx/panel.h>

#include "domain/domain_output_settings.h"
#include "window/base/cjx_observer.h"

class wxCheckBox;
class wxChoice;
class wxGridBagSizer;
class wxRadioButton;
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
  void AddRows(wxGridBagSizer* grid);
  void ShowOptions(int resolution, int quality, const DomainOutputOptions& options);
  // Fields that do not apply to the current choices are disabled.
  void EnableFields();
  // The options the fields hold; false (after saying why) when one is
  // out of range.
  bool ReadOptions(DomainOutputOptions* options);
  void Refuse(const wxString& message, wxWindow* field);

  wxRadioButton* by_resolution_ = nullptr;
  wxRadioButton* by_pixels_ = nullptr;
  wxTextCtrl* resolution_field_ = nullptr;
  wxTextCtrl* width_field_ = nullptr;
  wxTextCtrl* height_field_ = nullptr;
  wxTextCtrl* quality_field_ = nullptr;
  wxTextCtrl* timeout_field_ = nullptr;
  wxChoice* color_choice_ = nullptr;
  wxChoice* pages_choice_ = nullptr;
  wxTextCtrl* columns_field_ = nullptr;
  wxTextCtrl* gap_field_ = nullptr;
  wxCheckBox* transparent_box_ = nullptr;
};

#endif
