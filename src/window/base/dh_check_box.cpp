/*
 * A hand-drawn check box. Render draws the parent's picture piece, the native renderer's mark and
 * a caption, and OnPaint calls it. checked_ holds the value, and state_ mirrors it with 10 added
 * while disabled. Render reads state_ for the checked and disabled flags, and CaptionColour reads
 * it for the grey. Clicks and Space or Enter both reach Toggle, which repaints before sending
 * DH_EVT_CHECK_TOGGLED.
 */
#include "window/base/dh_check_box.h"

#include <algorithm>
#include <cstdlib>

#include <wx/dcclient.h>
#include <wx/renderer.h>

#include "window/base/dh_repaint_batch.h"

wxDEFINE_EVENT(DH_EVT_CHECK_TOGGLED, wxCommandEvent);

wxIMPLEMENT_DYNAMIC_CLASS(DhCheckBox, wxControl);

wxBEGIN_EVENT_TABLE(DhCheckBox, wxControl)
  EVT_PAINT(DhCheckBox::OnPaint)
  EVT_LEFT_DOWN(DhCheckBox::OnLeftDown)
  EVT_LEFT_DCLICK(DhCheckBox::OnLeftDClick)
  EVT_LEFT_UP(DhCheckBox::OnLeftUp)
wxEND_EVENT_TABLE()

bool DhCheckBox::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                        long style, const wxValidator& validator) {
  if (!wxControl::Create(parent, id, pos, size, style, validator, wxControlNameStr)) return false;
  // Render paints every pixel itself, so the toolkit is told not to erase the background first.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  mark_size_ = wxRendererNative::Get().GetCheckBoxSize(this);
  state_ = kUnchecked;
  checked_ = false;
  pressed_ = false;
  gap_ = 6;
  keyboard_.Attach(this, [this] { Toggle(); });
  return true;
}

void DhCheckBox::SetBackgroundBitmap(const wxBitmap& picture, bool skip) {
  background_.SetPicture(picture);
  skip_background_ = skip;
}

void DhCheckBox::SetCaption(const wxString& caption) {
  caption_ = caption;
  SetLabel(caption);
  const wxSize text = GetTextExtent(caption);
  // The mark, gap and text sit side by side, and the height is the taller of text and mark; a
  // 13-pixel mark beside 17-pixel text gives 17.
  SetSize(mark_size_.x + gap_ + text.x, std::max(text.y, mark_size_.y));
  Refresh();
}

void DhCheckBox::SetValue(bool checked) {
  checked_ = checked;
  // The disabled offset is kept: a disabled unchecked box (10) set to true becomes 11, and an
  // enabled one becomes 1.
  state_ = (state_ >= kDisabledUnchecked ? 10 : 0) + (checked ? 1 : 0);
  Refresh();
}

bool DhCheckBox::Enable(bool enable) {
  // The focus is handed on while this control still holds it, before it is disabled.
  if (!enable) DhKeyboardAccess::PassFocusOn(this);
  state_ = enable ? (checked_ ? kChecked : kUnchecked) : (checked_ ? 1 : 0) + 10;
  Repaint();
  return wxControl::Enable(enable);
}

void DhCheckBox::Repaint() {
  DhRepaintBatch::Repaint(this);
}

wxRect DhCheckBox::GetMarkRect() const {
  const int height = GetClientSize().y;
  // The mark is centred vertically: a height of 20 and a mark of 13 give a top of 3.
  return wxRect(0, std::abs(height - mark_size_.y) / 2, mark_size_.x, mark_size_.y);
}

wxPoint DhCheckBox::GetCaptionOrigin() const {
  const int height = GetClientSize().y;
  // An empty caption is measured as a space, so the origin still uses a text line's height.
  const int text_height = GetTextExtent(caption_.empty() ? wxString(" ") : caption_).y;
  return wxPoint(mark_size_.x + gap_, std::abs(height - text_height) / 2);
}

wxColour DhCheckBox::CaptionColour() const {
  if (state_ >= kDisabledUnchecked) return wxColour(128, 128, 128);
  // Black unless the owner chose a caption colour for its skin.
  return UseForegroundColour() ? GetForegroundColour() : *wxBLACK;
}

void DhCheckBox::Render(wxDC& dc) {
  if (!skip_background_) background_.Draw(dc, GetRect());
  int flags = 0;
  if (state_ == kChecked || state_ == kDisabledChecked) flags |= wxCONTROL_CHECKED;
  if (state_ >= kDisabledUnchecked) flags |= wxCONTROL_DISABLED;
  wxRendererNative::Get().DrawCheckBox(this, dc, GetMarkRect(), flags);
  const bool ring = DhKeyboardAccess::ShowsRing(this);
  if (caption_.empty()) {
    if (ring) DhKeyboardAccess::DrawRing(dc, GetMarkRect().Inflate(1), CaptionColour());
    return;
  }
  dc.SetFont(GetFont());
  dc.SetTextForeground(CaptionColour());
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  const wxPoint origin = GetCaptionOrigin();
  dc.DrawText(caption_, origin);
  if (ring) {
    const wxRect caption(origin, dc.GetTextExtent(caption_));
    // The ring sits two pixels beyond the caption on each side and one above and below, clipped to
    // the client area.
    DhKeyboardAccess::DrawRing(dc, caption.Inflate(2, 1).Intersect(wxRect(GetClientSize())), CaptionColour());
  }
}

void DhCheckBox::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  Render(dc);
}

void DhCheckBox::OnLeftDown(wxMouseEvent& event) {
  if (IsEnabled()) pressed_ = true;
  event.Skip();
}

void DhCheckBox::OnLeftDClick(wxMouseEvent& event) {
  // The second press of a double-click arrives here instead of as a left-down, so it arms its own
  // toggle.
  if (IsEnabled()) pressed_ = true;
  event.Skip();
}

void DhCheckBox::OnLeftUp(wxMouseEvent& event) {
  event.Skip();
  // Only a press that began on this enabled control can toggle it.
  if (!pressed_) return;
  pressed_ = false;
  // A press dragged off the control and released elsewhere is no toggle.
  if (!GetClientRect().Contains(event.GetPosition())) return;
  Toggle();
}

void DhCheckBox::Toggle() {
  checked_ = !checked_;
  state_ = checked_ ? kChecked : kUnchecked;
  Repaint();
  wxCommandEvent toggled(DH_EVT_CHECK_TOGGLED, GetId());
  toggled.SetEventObject(this);
  toggled.SetInt(checked_ ? 1 : 0);
  GetEventHandler()->ProcessEvent(toggled);
}
