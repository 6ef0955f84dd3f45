/*
 * Builds the output preferences panel and moves its values between the on-screen controls and
 * DomainOutputSettings. Create lays out the rows through AddRows, fills them through ShowOptions
 * and binds the two radio buttons and both choosers to EnableFields, which greys out fields that
 * do not apply. On NOTIFY_PREFS_APPLY, Update calls SaveOutput, which checks resolution, quality,
 * the ReadOptions fields and the time limit in that order. It stops at the first bad value, shows
 * a message and focuses that field, and stores only when every check passes. NOTIFY_PREFS_RESET
 * shows the defaults without storing them.
 */
#include "window/setting_output.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/gbsizer.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <initializer_list>

#include "domain/domain_config.h"
#include "window/base/cjx_subject.h"
#include "window/base/message_util.h"

namespace {

// Every numeric field gets its text from here, so 300 becomes "300" with no grouping or padding.
wxString Number(int value) { return wxString::Format("%d", value); }

// A size in pixels of 0 means "any": shown as an empty field.
wxString SideText(int value) { return value > 0 ? Number(value) : wxString(); }

// An unstyled, empty-sized text field that carries the given window name.
wxTextCtrl* NewField(wxWindow* parent, const wxString& text, const char* name) {
  return new wxTextCtrl(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name);
}

// Indices of the colour and pages choosers follow PdfColorMode and
// PdfPageLayout.
wxChoice* NewChoice(wxWindow* parent, std::initializer_list<wxString> items, const char* name) {
  // The wxChoice constructor takes a wxArrayString, so the list is copied into one first.
  wxArrayString texts;
  for (const wxString& item : items) texts.Add(item);
  return new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, texts, 0, wxDefaultValidator, name);
}

}  // namespace

bool SettingOutput::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name) {
  // If the base panel cannot be created, nothing else is built and the caller gets false.
  if (!wxPanel::Create(parent, id, pos, size, style, name)) return false;
  // The gaps are 4 pixels both ways, and column 1 grows so that the fields stretch with the panel
  // width.
  auto* grid = new wxGridBagSizer(4, 4);
  // The member controls stay null until AddRows creates them, so it must run before anything below
  // touches them.
  AddRows(grid);
  grid->AddGrowableCol(1);

  auto* outer = new wxBoxSizer(wxVERTICAL);
  outer->AddSpacer(20);
  outer->Add(grid, 0, wxEXPAND, 0);
  outer->AddSpacer(8);
  // The transparency box is created in AddRows but has no grid row; it sits here under the grid.
  outer->Add(transparent_box_, 0, wxLEFT | wxRIGHT, 10);
  outer->AddSpacer(12);
  outer->Add(new wxStaticText(this, wxID_ANY, _("Used by conversions started from this window.")), 0,
             wxLEFT | wxRIGHT, 10);
  // Passing true deletes any sizer the panel held before.
  SetSizer(outer, true);

  // ShowOptions ends by calling EnableFields, so the first enabled state matches the stored
  // choices.
  ShowOptions(DomainOutputSettings::GetResolution(), DomainOutputSettings::GetJpegQuality(),
              DomainOutputSettings::GetOptions());
  // The time limit is not part of ShowOptions and is filled separately, as ResetOutput also does.
  timeout_field_->ChangeValue(Number(DomainOutputSettings::GetPageTimeout()));
  // Only these four controls change which fields apply. Both radio buttons are bound because the
  // event comes from whichever button becomes selected.
  for (wxWindow* control : std::initializer_list<wxWindow*>{by_resolution_, by_pixels_}) {
    control->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { EnableFields(); });
  }
  for (wxWindow* control : std::initializer_list<wxWindow*>{color_choice_, pages_choice_}) {
    control->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { EnableFields(); });
  }
  return true;
}

void SettingOutput::AddRows(wxGridBagSizer* grid) {
  // wxRB_GROUP starts a group and by_pixels_ is created right after it, so the two buttons exclude
  // each other.
  by_resolution_ = new wxRadioButton(this, wxID_ANY, _("Resolution (dpi):"), wxDefaultPosition, wxDefaultSize,
                                     wxRB_GROUP, wxDefaultValidator, "size-by-resolution");
  by_pixels_ = new wxRadioButton(this, wxID_ANY, _("Size in pixels:"), wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, "size-in-pixels");
  resolution_field_ = NewField(this, wxString(), "output-resolution");
  width_field_ = NewField(this, wxString(), "fit-width");
  height_field_ = NewField(this, wxString(), "fit-height");
  quality_field_ = NewField(this, wxString(), "output-jpeg-quality");
  // The item order is the index stored as options.color; index 2 (black and white) is what
  // EnableFields tests.
  color_choice_ = NewChoice(this, {_("Colour"), _("Gray"), _("Black and white")}, "output-color");
  // Index 2, the joined image, is the only layout for which EnableFields enables columns and gap.
  pages_choice_ = NewChoice(
      this, {_("One image per page"), _("One multi-page file (TIF only)"), _("All pages joined into one image")},
      "output-pages");
  columns_field_ = NewField(this, wxString(), "join-columns");
  gap_field_ = NewField(this, wxString(), "join-gap");
  timeout_field_ = NewField(this, wxString(), "output-page-timeout");
  transparent_box_ = new wxCheckBox(this, wxID_ANY, _("Transparent background (PNG, TIF, WEBP)"), wxDefaultPosition,
                                    wxDefaultSize, 0, wxDefaultValidator, "transparent-background");

  // Width and height share one grid cell and stretch equally on each side of the separator text.
  auto* pixels = new wxBoxSizer(wxHORIZONTAL);
  pixels->Add(width_field_, 1, wxALIGN_CENTER_VERTICAL);
  pixels->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(" \xC3\x97 ")), 0, wxALIGN_CENTER_VERTICAL);
  pixels->Add(height_field_, 1, wxALIGN_CENTER_VERTICAL);

  const int flags = wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT;
  // Makes the hint for the third column, e.g. range(1, 10) shows "1 to 10" in the current
  // language.
  auto range = [this](int low, int high) {
    return new wxStaticText(this, wxID_ANY, wxString::Format(_("%d to %d"), low, high));
  };
  // The position of an entry in rows is its grid row. The control is a wxObject so that it can
  // hold the pixel sizer as well as a window.
  struct Row {
    wxWindow* label;
    wxObject* control;  // a window or a sizer
    wxWindow* hint;
  };
  const Row rows[] = {
      {by_resolution_, resolution_field_,
       range(DomainOutputSettings::kMinResolution, DomainOutputSettings::kMaxResolution)},
      {by_pixels_, pixels, new wxStaticText(this, wxID_ANY, _("width x height; empty: any"))},
      {new wxStaticText(this, wxID_ANY, _("JPEG/WEBP quality:")), quality_field_,
       range(DomainOutputSettings::kMinJpegQuality, DomainOutputSettings::kMaxJpegQuality)},
      {new wxStaticText(this, wxID_ANY, _("Colour:")), color_choice_, nullptr},
      {new wxStaticText(this, wxID_ANY, _("Pages:")), pages_choice_, nullptr},
      {new wxStaticText(this, wxID_ANY, _("Columns:")), columns_field_, range(1, DomainOutputSettings::kMaxJoinColumns)},
      {new wxStaticText(this, wxID_ANY, _("Gap (pixels):")), gap_field_, range(0, DomainOutputSettings::kMaxJoinGap)},
      {new wxStaticText(this, wxID_ANY, _("Time limit per page (s):")), timeout_field_,
       range(DomainOutputSettings::kMinPageTimeout, DomainOutputSettings::kMaxPageTimeout)},
  };
  int row = 0;
  for (const Row& entry : rows) {
    // The flags give a 10-pixel border on the left and right only.
    grid->Add(entry.label, wxGBPosition(row, 0), wxGBSpan(1, 1), flags, 10);
    // A row without a hint lets its control span columns 1 and 2; for example, the Colour and
    // Pages choosers reach the right edge.
    const wxGBSpan span(1, entry.hint != nullptr ? 1 : 2);
    // wxGridBagSizer has separate Add overloads for sizers and windows. wxDynamicCast yields null
    // for a window, which then takes the else branch.
    if (auto* sizer = wxDynamicCast(entry.control, wxSizer)) {
      grid->Add(sizer, wxGBPosition(row, 1), span, flags | wxEXPAND, 10);
    } else {
      grid->Add(static_cast<wxWindow*>(entry.control), wxGBPosition(row, 1), span, flags | wxEXPAND, 10);
    }
    if (entry.hint != nullptr) grid->Add(entry.hint, wxGBPosition(row, 2), wxGBSpan(1, 1), flags, 10);
    ++row;
  }
}

void SettingOutput::ShowOptions(int resolution, int quality, const DomainOutputOptions& options) {
  resolution_field_->ChangeValue(Number(resolution));
  quality_field_->ChangeValue(Number(quality));
  (options.size_in_pixels ? by_pixels_ : by_resolution_)->SetValue(true);
  // A stored side of 0 shows as an empty field, which ReadOptions reads back as 0.
  width_field_->ChangeValue(SideText(options.fit_width));
  height_field_->ChangeValue(SideText(options.fit_height));
  color_choice_->SetSelection(options.color);
  pages_choice_->SetSelection(options.page_layout);
  columns_field_->ChangeValue(Number(options.join_columns));
  gap_field_->ChangeValue(Number(options.join_gap));
  transparent_box_->SetValue(options.transparent);
  // Setting values from code sends no change events, so the enabled state is recomputed here.
  EnableFields();
}

void SettingOutput::EnableFields() {
  const bool pixels = by_pixels_->GetValue();
  resolution_field_->Enable(!pixels);
  width_field_->Enable(pixels);
  height_field_->Enable(pixels);
  // 2 is the "All pages joined into one image" entry of pages_choice_.
  const bool joined = pages_choice_->GetSelection() == 2;
  columns_field_->Enable(joined);
  gap_field_->Enable(joined);
  // One bit a pixel has no room for transparency.
  transparent_box_->Enable(color_choice_->GetSelection() != 2);
}

void SettingOutput::Update(CjxSubject* subject, void* payload) {
  switch (subject->GetCode()) {
    case NOTIFY_PREFS_APPLY:
      // A failed save writes 1 into the int the payload points to; a null payload drops the
      // refusal. Success leaves the int unchanged.
      if (!SaveOutput() && payload != nullptr) *static_cast<int*>(payload) = 1;
      break;
    case NOTIFY_PREFS_RESET:
      ResetOutput();
      break;
    default:
      break;
  }
}

// The message comes first and focus returns afterwards to the field that must be corrected.
void SettingOutput::Refuse(const wxString& message, wxWindow* field) {
  MessageUtil::Inform(message, this);
  field->SetFocus();
}

// The choices and the checkbox are copied unchecked. The columns, gap, width and height are
// checked in that order, and the method returns at the first failure, leaving options partly
// filled.
bool SettingOutput::ReadOptions(DomainOutputOptions* options) {
  options->color = color_choice_->GetSelection();
  options->page_layout = pages_choice_->GetSelection();
  options->transparent = transparent_box_->GetValue();
  options->size_in_pixels = by_pixels_->GetValue();
  // A negative result from ParseWithin is taken as text outside the range or not a whole number.
  options->join_columns =
      DomainOutputSettings::ParseWithin(columns_field_->GetValue(), 1, DomainOutputSettings::kMaxJoinColumns);
  if (options->join_columns < 0) {
    Refuse(wxString::Format(_("The number of columns must be a whole number from %d to %d."), 1,
                            DomainOutputSettings::kMaxJoinColumns),
           columns_field_);
    return false;
  }
  options->join_gap = DomainOutputSettings::ParseWithin(gap_field_->GetValue(), 0, DomainOutputSettings::kMaxJoinGap);
  if (options->join_gap < 0) {
    Refuse(wxString::Format(_("The gap must be a whole number of pixels from %d to %d."), 0,
                            DomainOutputSettings::kMaxJoinGap),
           gap_field_);
    return false;
  }
  // Each field is paired with the member it fills, so one loop handles both sides.
  wxTextCtrl* const sides[] = {width_field_, height_field_};
  int* const values[] = {&options->fit_width, &options->fit_height};
  for (int i = 0; i < 2; ++i) {
    wxString text = sides[i]->GetValue();
    // Trimming makes a field of spaces count as empty, which means any size.
    text.Trim(true).Trim(false);
    *values[i] = text.empty() ? 0 : DomainOutputSettings::ParseWithin(text, 1, DomainOutputSettings::kMaxFitSide);
    if (*values[i] < 0) {
      Refuse(wxString::Format(_("The width and the height must be whole numbers of pixels from %d to %d, or empty."),
                              1, DomainOutputSettings::kMaxFitSide),
             sides[i]);
      return false;
    }
  }
  // Two empty sides are refused only in pixel mode; with resolution chosen, both may stay empty.
  if (options->size_in_pixels && options->fit_width == 0 && options->fit_height == 0) {
    Refuse(_("Give a width or a height in pixels, or choose the resolution."), width_field_);
    return false;
  }
  return true;
}

bool SettingOutput::SaveOutput() {
  // Both values are parsed before either is checked, and the resolution error is reported first.
  const int resolution = DomainOutputSettings::ParseResolution(resolution_field_->GetValue());
  const int quality = DomainOutputSettings::ParseJpegQuality(quality_field_->GetValue());
  if (resolution < 0) {
    Refuse(wxString::Format(_("The resolution must be a whole number from %d to %d."),
                            DomainOutputSettings::kMinResolution, DomainOutputSettings::kMaxResolution),
           resolution_field_);
    return false;
  }
  if (quality < 0) {
    Refuse(wxString::Format(_("The JPEG quality must be a whole number from %d to %d."),
                            DomainOutputSettings::kMinJpegQuality, DomainOutputSettings::kMaxJpegQuality),
           quality_field_);
    return false;
  }
  DomainOutputOptions options;
  // Nothing is stored until the time limit, checked next, also passes.
  if (!ReadOptions(&options)) return false;
  const int timeout = DomainOutputSettings::ParsePageTimeout(timeout_field_->GetValue());
  if (timeout < 0) {
    Refuse(wxString::Format(_("The time limit per page must be a whole number of seconds from %d to %d."),
                            DomainOutputSettings::kMinPageTimeout, DomainOutputSettings::kMaxPageTimeout),
           timeout_field_);
    return false;
  }
  // Written into the settings file with the others.
  DomainOutputSettings::SetPageTimeout(timeout);
  // With a configuration, all values go through StoreOutputSettings. Without one, they are only
  // set in DomainOutputSettings.
  if (DomainConfig* config = TheConfig()) {
    config->StoreOutputSettings(resolution, quality, options);
  } else {
    DomainOutputSettings::Set(resolution, quality);
    DomainOutputSettings::SetOptions(options);
  }
  return true;
}

void SettingOutput::ResetOutput() {
  // A default-constructed DomainOutputOptions supplies the default layout; nothing is stored until
  // the next save.
  ShowOptions(DomainOutputSettings::kDefaultResolution, DomainOutputSettings::kDefaultJpegQuality,
              DomainOutputOptions());
  timeout_field_->ChangeValue(Number(DomainOutputSettings::kDefaultPageTimeout));
}
