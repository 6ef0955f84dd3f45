/*
 * Builds the skinned title strip on top of ZqPieceWindow. Create lets the base take the background
 * first, then loads the logo and reads the face entries that place the logo, the title text and
 * the buttons. MakeButton anchors the close button to the right edge and puts the minimise button
 * directly left of it, each backed by the crop of the strip under it. Draw paints the base piece,
 * then the logo and the product name beside it. Button presses and mouse dragging all act on the
 * application's top window, and the three drag handlers share drag_offset_.
 */
#include "window/base/title_window.h"

#include <wx/app.h>
#include <wx/settings.h>
#include <wx/toplevel.h>

#include "common/app_util.h"
#include "common/image_util.h"
#include "window/base/dh_bitmap_button.h"
#include "window/base/dh_window_move.h"
#include "window/base/face_style.h"

wxIMPLEMENT_DYNAMIC_CLASS(TitleWindow, ZqPieceWindow);

wxBEGIN_EVENT_TABLE(TitleWindow, ZqPieceWindow)
  EVT_BUTTON(TitleWindow::kCloseButtonId, TitleWindow::OnClose)
  EVT_BUTTON(TitleWindow::kMinimizeButtonId, TitleWindow::OnMinimize)
  EVT_LEFT_DOWN(TitleWindow::OnLeftDown)
  EVT_LEFT_UP(TitleWindow::OnLeftUp)
  EVT_MOTION(TitleWindow::OnMotion)
wxEND_EVENT_TABLE()

namespace {

constexpr int kLogoSize = 16;
constexpr int kTitleGap = 10;

}  // namespace

TitleWindow::TitleWindow(wxBitmap* background, wxWindow* parent, wxWindowID id,
                         const wxPoint& pos, const wxSize& size, long style) {
  Create(background, parent, id, pos, size, style);
}

bool TitleWindow::Create(wxBitmap* background, wxWindow* parent, wxWindowID id,
                         const wxPoint& pos, const wxSize& size, long style) {
  if (!ZqPieceWindow::Create(parent, background, id, pos, size, style,
                             wxASCII_STR(wxPanelNameStr))) {
    return false;
  }
  LoadLogo();
  // Held as a pointer into the face data. MakeButton reads its y, so it must be set before the
  // buttons are made, and Draw skips the logo and title while it is still null.
  logo_entry_ = &GetFaceRect("/face/titlebar/logo");
  text_colour_ = FaceStyle::Colour("/face/titlebar/textcolour");
  const FaceRect& close_entry = GetFaceRect("/face/titlebar/closebutton");
  // The close entry's x is an offset from the right edge (usually negative).
  close_button_ = MakeButton(kCloseButtonId, "image/base/close", size.x + close_entry.x);
  // Its right edge is the close button's left edge. For example, width 600 and close x -30 put the
  // close button's right edge at 570, and a 24-wide close picture leaves the minimise button's
  // right edge at 546.
  minimize_button_ =
      MakeButton(kMinimizeButtonId, "image/titlebar/minimize", close_button_->GetPosition().x);
  return true;
}

void TitleWindow::LoadLogo() {
  logo_ = ImageUtil::LoadThemeBitmap("application/application.png");
  // Only a logo whose logical size differs from 16x16 is resampled. A missing file leaves logo_
  // invalid, and Draw then leaves it out.
  if (logo_.IsOk() && ImageUtil::LogicalSize(logo_) != wxSize(kLogoSize, kLogoSize)) {
    // Resampled once, with as many pixels as the display shows.
    logo_ = ImageUtil::Resized(logo_, wxSize(kLogoSize, kLogoSize), ImageUtil::GetThemeScale());
  }
}

DhBitmapButton* TitleWindow::MakeButton(wxWindowID id, const wxString& picture_prefix, int right) {
  wxBitmap* normal = ImageUtil::NewThemeBitmap(picture_prefix + "-normal.png");
  wxBitmap* current = ImageUtil::NewThemeBitmap(picture_prefix + "-current.png");
  wxBitmap* pressed = ImageUtil::NewThemeBitmap(picture_prefix + "-pressed.png");
  // A missing normal picture gives a 0x0 button, and the background crop below is then skipped.
  const wxSize size = normal != nullptr ? ImageUtil::LogicalSize(*normal) : wxSize(0, 0);
  // Buttons share the logo's top edge.
  const wxPoint pos(right - size.x, logo_entry_->y);
  auto* button = new DhBitmapButton(this, id, pos, size, wxBORDER_NONE);
  button->SetNormalBitmap(normal)->SetPressedBitmap(pressed);
  button->SetCurrentBitmap(current);
  // The piece of the title bar under the button (a button reaching past the
  // bar gets the face check message and the part that exists).
  const wxBitmap* background = GetBackground();
  if (background != nullptr && size.x > 0 && size.y > 0) {
    button->SetBackgroundBitmap(ImageUtil::CropBitmap(*background, pos.x, pos.y, size.x, size.y));
  }
  return button;
}

wxSize TitleWindow::DoGetBestSize() const {
  // The strip's own picture decides its size; without one the best size is 0x0.
  return GetBackground() != nullptr ? ImageUtil::LogicalSize(*GetBackground()) : wxSize(0, 0);
}

wxFont TitleWindow::TitleFont() {
  wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  font.SetPointSize(9);
  font.SetWeight(wxFONTWEIGHT_BOLD);
  return font;
}

// The caller supplies the text height. For example, a 16-high logo at y 4 with 13-high text puts
// the text top at 4+16-13 = 7, so both bottoms sit at 20.
wxPoint TitleWindow::GetTitleOrigin(int text_height) const {
  const wxSize logo = ImageUtil::LogicalSize(logo_);
  const int logo_width = logo.x;
  const int logo_height = logo.y;
  // The text's bottom lines up with the logo's bottom.
  return wxPoint(logo_entry_->x + logo_width + kTitleGap,
                 logo_entry_->y + logo_height - text_height);
}

void TitleWindow::Draw(wxDC& dc) {
  ZqPieceWindow::Draw(dc);
  // Before Create has set logo_entry_, only the base piece is drawn.
  if (logo_entry_ == nullptr) return;
  if (logo_.IsOk()) dc.DrawBitmap(logo_, logo_entry_->x, logo_entry_->y, true);
  const wxString title = AppUtil::GetProductName();
  dc.SetFont(TitleFont());
  dc.SetTextForeground(text_colour_);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  // The height is measured with the title font set just above, so the alignment matches the glyphs
  // actually drawn.
  dc.DrawText(title, GetTitleOrigin(dc.GetTextExtent(title).y));
}

void TitleWindow::OnClose(wxCommandEvent&) {
  wxWindow* top = wxTheApp->GetTopWindow();
  if (top == nullptr) return;
  // Through the frame's own close handling, which may refuse.
  auto* close = new wxCloseEvent(wxEVT_CLOSE_WINDOW, 0);
  close->SetCanVeto(true);
  close->SetEventObject(top);
  // The event is queued, and the queue takes the heap event, so the close runs after this button
  // handler has returned rather than inside it.
  top->GetEventHandler()->QueueEvent(close);
}

void TitleWindow::OnMinimize(wxCommandEvent&) {
  // Only a top-level top window can be iconized; any other kind makes the press do nothing.
  if (auto* top = wxDynamicCast(wxTheApp->GetTopWindow(), wxTopLevelWindow)) top->Iconize(true);
}

void TitleWindow::OnLeftDown(wxMouseEvent& event) {
  if (wxWindow* top = wxTheApp->GetTopWindow()) {
    // drag_offset_ is the one field all three drag handlers hand to DhWindowMove, so whatever the
    // press stores there reaches the later motion and release.
    DhWindowMove::BeginMove(top, this, event, drag_offset_);
  }
}

void TitleWindow::OnMotion(wxMouseEvent& event) {
  if (wxWindow* top = wxTheApp->GetTopWindow()) {
    DhWindowMove::DoMove(top, this, event, drag_offset_);
  }
}

void TitleWindow::OnLeftUp(wxMouseEvent& event) {
  if (wxWindow* top = wxTheApp->GetTopWindow()) {
    DhWindowMove::EndMove(top, this, event, drag_offset_);
  }
}
