/*
 * Paints a skinned button from one picture per state. The base class tracks the state, and each
 * paint draws the background, either a copied piece of the parent's picture or a flat colour, then
 * the state's picture, falling back to the normal picture when one is missing. The three owned
 * slots may share one pointer, so every replacement goes through ReplaceOwned, which deletes a
 * picture only when no other owned slot still holds it.
 */
#include "window/base/dh_bitmap_button.h"

#include <wx/dcclient.h>

#include "common/image_util.h"

wxIMPLEMENT_DYNAMIC_CLASS(DhBitmapButton, DhButtonBase);

wxBEGIN_EVENT_TABLE(DhBitmapButton, DhButtonBase)
  EVT_PAINT(DhBitmapButton::OnPaint)
wxEND_EVENT_TABLE()

DhBitmapButton::DhBitmapButton(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                               const wxSize& size, long style, const wxValidator& validator) {
  Create(parent, id, pos, size, style, validator);
}

// For example, when normal and pressed share a picture, the first call sees pressed still holding
// it and keeps it, and the second finds normal already null and deletes it.
DhBitmapButton::~DhBitmapButton() {
  // The same picture may sit in several owned slots; delete it once.
  ReplaceOwned(normal_bitmap_, nullptr);
  ReplaceOwned(pressed_bitmap_, nullptr);
  ReplaceOwned(current_bitmap_, nullptr);
}

bool DhBitmapButton::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                            const wxSize& size, long style, const wxValidator& validator) {
  normal_bitmap_ = pressed_bitmap_ = current_bitmap_ = disabled_bitmap_ = nullptr;
  if (!CreateButton(parent, id, pos, size, style, validator)) return false;
  has_background_ = false;
  return true;
}

bool DhBitmapButton::IsOwnedElsewhere(const wxBitmap* bitmap,
                                      const wxBitmap* const* except) const {
  // Only the owned slots are searched; the borrowed disabled picture is never deleted.
  const wxBitmap* const* slots[] = {&normal_bitmap_, &pressed_bitmap_, &current_bitmap_};
  for (const wxBitmap* const* slot : slots) {
    if (slot != except && *slot == bitmap) return true;
  }
  return false;
}

void DhBitmapButton::ReplaceOwned(wxBitmap*& slot, wxBitmap* bitmap) {
  wxBitmap* old = slot;
  // The slot is updated before the search, and the search skips this slot, so only the other slots
  // can keep the old picture alive.
  slot = bitmap;
  if (old != nullptr && !IsOwnedElsewhere(old, &slot)) delete old;
}

DhBitmapButton* DhBitmapButton::SetNormalBitmap(wxBitmap* bitmap) {
  ReplaceOwned(normal_bitmap_, bitmap);
  // The cached grey copy was made from the old picture; clearing it makes the next disabled paint
  // rebuild it.
  greyed_normal_ = wxNullBitmap;
  return this;
}

DhBitmapButton* DhBitmapButton::SetPressedBitmap(wxBitmap* bitmap) {
  ReplaceOwned(pressed_bitmap_, bitmap);
  return this;
}

void DhBitmapButton::SetCurrentBitmap(wxBitmap* bitmap) { ReplaceOwned(current_bitmap_, bitmap); }

void DhBitmapButton::SetBackgroundBitmap(const wxBitmap& picture) {
  background_bitmap_ = picture;
  has_background_ = true;
}

// Choosing a colour switches back to the flat fill, even after a background piece was set.
bool DhBitmapButton::SetBackgroundColour(const wxColour& colour) {
  has_background_ = false;
  return wxControl::SetBackgroundColour(colour);
}

void DhBitmapButton::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  Render(dc);
}

void DhBitmapButton::Render(wxDC& dc) {
  // The background goes down first, so the transparent parts of the state picture show it and not
  // stale pixels.
  DrawBackground(dc);
  switch (GetState()) {
    case DH_BUTTON_CURRENT:
      if (current_bitmap_ != nullptr) {
        DrawPicture(dc, current_bitmap_);
      } else {
        // A theme without a hover picture: show the normal one, framed in
        // red so the missing picture is noticed.
        DrawPicture(dc, normal_bitmap_);
        dc.SetPen(*wxRED_PEN);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(wxPoint(0, 0), GetSize());
      }
      break;
    case DH_BUTTON_PRESSED:
      DrawPicture(dc, pressed_bitmap_ != nullptr ? pressed_bitmap_ : normal_bitmap_);
      break;
    case DH_BUTTON_DISABLED:
      if (disabled_bitmap_ != nullptr) {
        DrawPicture(dc, disabled_bitmap_);
      } else if (normal_bitmap_ != nullptr) {
        // Without a picture of its own, the normal one greyed and faded.
        if (!greyed_normal_.IsOk()) greyed_normal_ = ImageUtil::DisabledLook(*normal_bitmap_);
        DrawPicture(dc, &greyed_normal_);
      }
      break;
    // Normal, released and left all land here and show the normal picture.
    default:
      DrawPicture(dc, normal_bitmap_);
      break;
  }
}

void DhBitmapButton::DrawBackground(wxDC& dc) {
  if (has_background_) {
    // A piece that was set but is not valid draws nothing; it does not fall back to the colour.
    if (background_bitmap_.IsOk()) dc.DrawBitmap(background_bitmap_, 0, 0, true);
    return;
  }
  const wxColour colour = GetBackgroundColour();
  dc.SetPen(wxPen(colour, 1));
  dc.SetBrush(wxBrush(colour));
  dc.DrawRectangle(wxPoint(0, 0), GetSize());
}

void DhBitmapButton::DrawPicture(wxDC& dc, const wxBitmap* picture) {
  if (picture != nullptr && picture->IsOk()) dc.DrawBitmap(*picture, 0, 0, true);
}
