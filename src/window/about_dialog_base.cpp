/*
 * Builds and runs the about box: Create takes ownership of a background picture, creates the
 * dialog, places every child at fixed offsets measured from the client size, cuts a rounded
 * outline and centres the box on screen. The background picture is shared state: the window button
 * copies its own piece of it, the labels and the link are handed it, and the paint handler draws
 * it with the title on top. The close, wxID_CLOSE and Ok buttons all end the box through one
 * handler, and three mouse handlers move it, sharing one drag offset.
 */
#include "window/about_dialog_base.h"

#include <wx/button.h>
#include <wx/dcbuffer.h>
#include <wx/intl.h>
#include <wx/settings.h>

#include "common/app_util.h"
#include "common/image_util.h"
#include "common/string_util.h"
#include "domain/domain_option.h"
#include "window/base/dh_bitmap_button.h"
#include "window/base/dh_hyper_link_ctrl.h"
#include "window/base/dh_static_bitmap.h"
#include "window/base/dh_static_text.h"
#include "window/base/dh_window_move.h"
#include "window/base/gtk/window_shape.h"

wxIMPLEMENT_DYNAMIC_CLASS(AboutDialogBase, wxDialog);

// Three button ids finish the box; the mouse entries catch only events on the dialog's own
// surface, because mouse events do not travel up from child controls.
wxBEGIN_EVENT_TABLE(AboutDialogBase, wxDialog)
  EVT_BUTTON(AboutDialogBase::kCloseButtonId, AboutDialogBase::OnFinish)
  EVT_BUTTON(wxID_CLOSE, AboutDialogBase::OnFinish)
  EVT_BUTTON(AboutDialogBase::kOkButtonId, AboutDialogBase::OnFinish)
  EVT_LEFT_DOWN(AboutDialogBase::OnLeftDown)
  EVT_MOTION(AboutDialogBase::OnMotion)
  EVT_LEFT_UP(AboutDialogBase::OnLeftUp)
wxEND_EVENT_TABLE()

namespace {

// Side of the square icon in pixels; both the resize in LoadIcon and the icon control's placement
// use it, so the picture and its control stay the same size.
constexpr int kIconSide = 80;
constexpr double kCornerRadius = 8.0;

// A copy of the system GUI font at the given point size and bold weight; the Ok button and the
// painted title both use it.
wxFont BoldGuiFont(int points) {
  wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  font.SetPointSize(points);
  font.SetWeight(wxFONTWEIGHT_BOLD);
  return font;
}

}  // namespace

// Only the two bitmaps are deleted here; the child controls are destroyed with the window as its
// wx children.
AboutDialogBase::~AboutDialogBase() {
  delete icon_;
  delete background_;
}

bool AboutDialogBase::Create(wxBitmap* background, wxWindow* parent, wxWindowID id, const wxString& title,
                             const wxPoint& pos, const wxSize& size, long style) {
  WindowShape::PrepareForOutline(this);
  // On failure the background is deleted at once, so the caller never frees it, whichever way
  // Create returns.
  if (!wxDialog::Create(parent, id, title, pos, size, style, wxASCII_STR(wxDialogNameStr))) {
    delete background;
    return false;
  }
  // Without a background no paint handler is bound, so neither the picture nor the title is drawn,
  // and the children are handed a null background.
  if (background != nullptr) {
    background_ = background;
    Bind(wxEVT_PAINT, &AboutDialogBase::OnPaint, this);
  }
  // Order matters: the icon must exist before CreateContent shows it, and background_ must already
  // be set when the window button crops its piece from it.
  LoadIcon();
  CreateWindowButtons();
  CreateContent();
  CreateOkButton();
  // The outline uses the requested size, not the client size that the children were placed by.
  SetRoundShape(size.x, size.y);
  CentreOnScreen(wxBOTH);
  return true;
}

void AboutDialogBase::LoadIcon() {
  const wxBitmap logo = ImageUtil::LoadThemeBitmap("application/application.png");
  if (logo.IsOk()) {
    icon_ = new wxBitmap(ImageUtil::Resized(logo, wxSize(kIconSide, kIconSide), ImageUtil::GetThemeScale()));
  }
}

// Puts the button's right edge at right, 2 pixels down, sized by the normal picture; a client
// width of 400 gives right 396, and a 20-pixel-wide picture then lands at x 376. Without a normal
// picture the button is 0 by 0.
DhBitmapButton* AboutDialogBase::MakeWindowButton(wxWindowID id, const wxString& picture_prefix, int right) {
  wxBitmap* normal = ImageUtil::NewThemeBitmap(picture_prefix + "-normal.png");
  wxBitmap* pressed = ImageUtil::NewThemeBitmap(picture_prefix + "-pressed.png");
  wxBitmap* current = ImageUtil::NewThemeBitmap(picture_prefix + "-current.png");
  const wxSize size = normal != nullptr ? ImageUtil::LogicalSize(*normal) : wxSize(0, 0);
  const wxPoint pos(right - size.x, 2);
  auto* button = new DhBitmapButton(this, id, pos, size, wxBORDER_NONE);
  // The button takes the three heap pictures; this method keeps no pointer to them.
  button->SetNormalBitmap(normal)->SetPressedBitmap(pressed);
  button->SetCurrentBitmap(current);
  // The crop is taken at the button's own position and size, so its backdrop lines up with the
  // box's picture.
  if (background_ != nullptr && size.x > 0 && size.y > 0) {
    button->SetBackgroundBitmap(ImageUtil::CropBitmap(*background_, pos.x, pos.y, size.x, size.y));
  }
  return button;
}

void AboutDialogBase::CreateWindowButtons() {
  const int width = GetClientSize().x;
  close_button_ = MakeWindowButton(kCloseButtonId, "image/base/close", width - 4);
}

DhStaticText* AboutDialogBase::MakeCentredText(const wxString& text, int y, const wxFont& font) {
  auto* label = new DhStaticText(this, wxID_ANY, text);
  // The default wxNullFont leaves the label's own font and size untouched.
  if (font.IsOk()) {
    label->SetFont(font);
    label->SetSize(label->GetBestSize());
  }
  label->SetBackground(background_);
  label->SetForegroundColour(*wxBLACK);
  // Centred by the measured text width: a client width of 400 and a text width of 120 give x 140.
  const int text_width = label->GetTextExtent(text).x;
  label->Move((GetClientSize().x - text_width) / 2, y);
  return label;
}

void AboutDialogBase::CreateContent() {
  const wxSize box = GetClientSize();
  // Centred across at y 36, so (400 - 80) / 2 = 160 in a 400-wide box; a missing logo leaves the
  // control with an empty bitmap.
  icon_control_ = new DhStaticBitmap(this, wxID_ANY, icon_ != nullptr ? *icon_ : wxNullBitmap,
                                     wxPoint((box.x - kIconSide) / 2, 36), wxSize(kIconSide, kIconSide));
  icon_control_->SetBackground(background_);

  // A link needs an address: without one the box shows none.
  const wxString product_page = DomainOption::GetUrl("url:product");
  if (!product_page.empty()) {
    product_link_ = new DhHyperLinkCtrl(this, wxID_ANY, product_page, product_page, wxDefaultPosition,
                                        wxDefaultSize, wxBORDER_NONE | wxHL_CONTEXTMENU | wxHL_ALIGN_LEFT);
    product_link_->SetBackground(background_);
    wxFont underlined = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    underlined.SetUnderlined(true);
    product_link_->SetFont(underlined);
    product_link_->SetSize(product_link_->GetBestSize());
    product_link_->Move((box.x - product_link_->GetSize().x) / 2, 190);
  }

  version_text_ = MakeCentredText(AppUtil::GetProductName() + " " + AppUtil::GetVersion(), 120);
  // A legal notice: the same words in every language.
  const wxString copyright = wxString::Format(wxString::FromUTF8("Copyright \xC2\xA9 %s %s"),
                                              wxString(StringUtil::GetBuildYear()), AppUtil::GetMakerName());
  copyright_text_ = MakeCentredText(copyright, 150, version_text_->GetFont());
}

void AboutDialogBase::CreateOkButton() {
  const wxFont font = BoldGuiFont(10);
  ok_button_ = new wxButton(this, kOkButtonId, _("Ok"));
  ok_button_->SetFont(font);
  // The size is the label's text extent plus 16 across and 8 down; a 20 by 14 label gives 36 by
  // 22, placed at x 400 - 36 - 20 = 344 in a 400-wide box.
  const wxSize size = ok_button_->GetTextExtent(ok_button_->GetLabel()) + wxSize(16, 8);
  const wxSize box = GetClientSize();
  // As far from the bottom as from the right: the footer ends with it.
  ok_button_->SetSize(box.x - size.x - kOkMargin, box.y - size.y - kOkMargin, size.x, size.y);
}

void AboutDialogBase::SetRoundShape(int width, int height) {
  // A box made with transparency for its outline keeps it.
  if (GetBackgroundStyle() != wxBG_STYLE_TRANSPARENT) SetBackgroundStyle(wxBG_STYLE_PAINT);
  WindowShape::SetRoundedRect(this, wxSize(width, height), kCornerRadius);
}

// Background first, then title, so the title is drawn over the picture.
void AboutDialogBase::Render(wxDC& dc) {
  PaintBackground(dc);
  DrawTitle(dc);
}

void AboutDialogBase::OnPaint(wxPaintEvent&) {
  // Buffered, so the picture and the title reach the screen in one copy instead of flickering
  // between the two draws.
  wxBufferedPaintDC dc(this);
  Render(dc);
}

void AboutDialogBase::PaintBackground(wxDC& dc) {
  if (background_ != nullptr) dc.DrawBitmap(*background_, 0, 0, false);
}

void AboutDialogBase::DrawTitle(wxDC& dc) {
  dc.SetFont(BoldGuiFont(10));
  dc.SetTextForeground(*wxWHITE);
  // Transparent mode leaves the background picture visible around the title's letters.
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  // A fixed spot in the top band, on the left, away from the close button at the right edge.
  dc.DrawText(GetTitle(), 20, 6);
}

void AboutDialogBase::OnFinish(wxCommandEvent&) {
  // EndModal(0) makes ShowModal return 0 for every finishing button; a box shown without a modal
  // loop is only hidden, so it can be shown again.
  if (IsModal()) {
    EndModal(0);
  } else {
    Hide();
  }
}

// The three move handlers pass the same drag_offset_ by reference, so what a press leaves in it is
// what motion and release see.
void AboutDialogBase::OnLeftDown(wxMouseEvent& event) { DhWindowMove::BeginMove(this, this, event, drag_offset_); }

void AboutDialogBase::OnMotion(wxMouseEvent& event) { DhWindowMove::DoMove(this, this, event, drag_offset_); }

void AboutDialogBase::OnLeftUp(wxMouseEvent& event) { DhWindowMove::EndMove(this, this, event, drag_offset_); }
