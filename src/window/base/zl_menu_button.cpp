/*
 * Draws one menu-strip title from two prebuilt pictures and switches between them. The constructor
 * builds the pictures before Create, which sizes the control to the normal picture. MakePictures
 * renders the title at the strip picture's scale over the piece of strip under the button.
 * SetCurrent and SetNormal change state_ and ask DhRepaintBatch for a repaint. Hover changes the
 * state only while hover tracking is on, and ZLMenuBar turns tracking off while the title's menu
 * is open. A left press sends a button event at once.
 */
#include "window/base/zl_menu_button.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "common/image_util.h"
#include "window/base/dh_repaint_batch.h"
#include "window/base/text_measure.h"

wxIMPLEMENT_DYNAMIC_CLASS(ZlMenuButton, wxControl);

wxBEGIN_EVENT_TABLE(ZlMenuButton, wxControl)
  EVT_PAINT(ZlMenuButton::OnPaint)
  EVT_ENTER_WINDOW(ZlMenuButton::OnEnterWindow)
  EVT_LEAVE_WINDOW(ZlMenuButton::OnLeaveWindow)
  EVT_LEFT_DOWN(ZlMenuButton::OnLeftDown)
wxEND_EVENT_TABLE()

namespace {

// Room after the title text, so neighbouring titles do not touch.
constexpr int kTrailingSpace = 16;

}  // namespace

ZlMenuButton::ZlMenuButton(wxMenu* menu, const wxString& title, const wxBitmap& bar_background,
                           wxWindow* parent, wxWindowID id, const wxColour& normal_colour,
                           const wxColour& current_colour, const wxPoint& pos, long style,
                           const wxValidator& validator)
    : menu_(menu), title_(title) {
  // Runs before Create, because Create takes its size from pictures_[kNormal].
  MakePictures(bar_background, pos, normal_colour, current_colour);
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Create(parent, id, pos, ImageUtil::LogicalSize(pictures_[kNormal]), style, validator,
         wxASCII_STR(wxControlNameStr));
  // This sets only the control's font; the pictures already carry the text.
  SetFont(TitleFont());
}

wxFont ZlMenuButton::TitleFont() {
  wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  font.SetPointSize(10);
  return font;
}

void ZlMenuButton::MakePictures(const wxBitmap& bar_background, const wxPoint& pos,
                                const wxColour& normal_colour, const wxColour& current_colour) {
  // Drawn at the strip picture's scale, so the titles are as sharp as it.
  const double scale = bar_background.IsOk() ? bar_background.GetScaleFactor() : 1.0;
  const wxSize text = TextMeasure::Extent(title_, TitleFont(), scale);

  wxBitmap normal;
  // The width adds kTrailingSpace, so a 40-wide title gives a 56-wide picture. The height is at
  // least 1, so an empty title still yields a valid bitmap.
  normal.CreateWithDIPSize(text.x + kTrailingSpace, std::max(text.y, 1), scale);
  wxMemoryDC dc(normal);
  dc.SetBackground(*wxBLACK_BRUSH);
  // Black underneath, so any part outside the strip stays dark.
  dc.Clear();
  // The piece of the strip under the title; a strip lower than the font
  // leaves the rest of the picture dark rather than stopping on a message.
  if (bar_background.IsOk()) {
    // The button's rectangle on the strip, clipped to the strip, is drawn at its offset inside the
    // picture; that offset is (0,0) when the button starts within the strip.
    const wxRect piece = wxRect(pos, ImageUtil::LogicalSize(normal))
                             .Intersect(wxRect(ImageUtil::LogicalSize(bar_background)));
    if (!piece.IsEmpty()) {
      dc.DrawBitmap(ImageUtil::SubBitmap(bar_background, piece), piece.GetPosition() - pos, false);
    }
  }
  // Deselected so the picture can be copied while no DC holds it.
  dc.SelectObject(wxNullBitmap);
  // A copy of the finished background, so the two pictures differ only in text colour.
  wxBitmap current = ImageUtil::SubBitmap(normal, wxRect(ImageUtil::LogicalSize(normal)));

  // Each picture gets the same text at (0,0), each in its own colour.
  for (auto [picture, colour] : {std::make_pair(&normal, normal_colour), std::make_pair(&current, current_colour)}) {
    dc.SelectObject(*picture);
    dc.SetFont(TitleFont());
    dc.SetTextForeground(colour);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawText(title_, 0, 0);
    dc.SelectObject(wxNullBitmap);
  }
  pictures_[kNormal] = normal;
  pictures_[kCurrent] = current;
}

wxSize ZlMenuButton::DoGetBestSize() const {
  return pictures_[kNormal].IsOk() ? ImageUtil::LogicalSize(pictures_[kNormal]) : wxSize();
}

void ZlMenuButton::SetState(int state) {
  state_ = state;
  DhRepaintBatch::Repaint(this, false);
}

void ZlMenuButton::SetCurrent() { SetState(kCurrent); }

void ZlMenuButton::SetNormal() { SetState(kNormal); }

bool ZlMenuButton::Enable(bool enable) {
  // wxControl::Enable returns whether the state changed; a repaint is asked for either way.
  const bool changed = wxControl::Enable(enable);
  DhRepaintBatch::Repaint(this, false);
  return changed;
}

void ZlMenuButton::Render(wxDC& dc) const {
  // The normal picture, when present, is the base; the current or disabled picture is drawn over
  // it.
  if (pictures_[kNormal].IsOk()) dc.DrawBitmap(pictures_[kNormal], 0, 0, true);
  if (IsEnabled()) {
    if (state_ == kCurrent && pictures_[kCurrent].IsOk()) dc.DrawBitmap(pictures_[kCurrent], 0, 0, true);
  } else if (pictures_[2].IsOk()) {
    dc.DrawBitmap(pictures_[2], 0, 0, true);
  }
}

void ZlMenuButton::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  Render(dc);
}

void ZlMenuButton::OnEnterWindow(wxMouseEvent& event) {
  if (hover_tracking_) SetCurrent();
  event.Skip();
}

void ZlMenuButton::OnLeaveWindow(wxMouseEvent& event) {
  if (hover_tracking_) SetNormal();
  event.Skip();
}

void ZlMenuButton::OnLeftDown(wxMouseEvent&) {
  wxCommandEvent click(wxEVT_BUTTON, GetId());
  click.SetEventObject(this);
  // Processed at once, so the bar's handler, and any menu it opens, runs within this press. The
  // mouse event is not skipped.
  GetEventHandler()->ProcessEvent(click);
}
