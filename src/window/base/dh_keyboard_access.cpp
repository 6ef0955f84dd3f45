/*
 * Makes skinned controls work from the keyboard. Attach binds key and focus handlers to one
 * control. A focus change repaints the control so its ring appears or goes. An activation key runs
 * press on its first down and activate on its matching up. The static helpers draw the ring, pick
 * its colour, and move the focus between controls and panes.
 */
#include "window/base/dh_keyboard_access.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>
#include <wx/event.h>
#include <wx/window.h>

void DhKeyboardAccess::Attach(wxWindow* control, std::function<void()> activate, std::function<void()> press) {
  control_ = control;
  activate_ = std::move(activate);
  press_ = std::move(press);
  control->Bind(wxEVT_KEY_DOWN, &DhKeyboardAccess::OnKeyDown, this);
  control->Bind(wxEVT_KEY_UP, &DhKeyboardAccess::OnKeyUp, this);
  // Repainting on a focus change lets Render show or hide the ring through ShowsRing.
  control->Bind(wxEVT_SET_FOCUS, [control](wxFocusEvent& event) {
    control->Refresh();
    event.Skip();
  });
  // Clearing key_down_ means a key pressed here and released after the focus has left activates
  // nothing.
  control->Bind(wxEVT_KILL_FOCUS, [this, control](wxFocusEvent& event) {
    key_down_ = false;
    control->Refresh();
    event.Skip();
  });
}

bool DhKeyboardAccess::IsActivationKey(const wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  const bool activation = key == WXK_SPACE || key == WXK_RETURN || key == WXK_NUMPAD_ENTER;
  // Ctrl+Enter and the like belong to the window's shortcuts.
  return activation && (event.GetModifiers() & ~wxMOD_SHIFT) == 0;
}

void DhKeyboardAccess::OnKeyDown(wxKeyEvent& event) {
  // Any other key, or any key on a disabled control, is passed on to the window's shortcuts.
  // Activation keys are consumed here.
  if (!IsActivationKey(event) || !control_->IsEnabled()) {
    event.Skip();
    return;
  }
  // Auto-repeat sends more downs while the key is held; key_down_ makes press run only once.
  if (!key_down_ && press_) press_();
  key_down_ = true;
}

void DhKeyboardAccess::OnKeyUp(wxKeyEvent& event) {
  event.Skip();
  // An up whose down was not seen on this control is ignored.
  if (!key_down_ || !IsActivationKey(event)) return;
  key_down_ = false;
  if (control_->IsEnabled()) activate_();
}

bool DhKeyboardAccess::ShowsRing(const wxWindow* control) { return control->HasFocus(); }

void DhKeyboardAccess::DrawRing(wxDC& dc, const wxRect& rect, const wxColour& colour) {
  // A ring needs at least three pixels each way to have separate top and bottom rows and side
  // dots.
  if (rect.width < 3 || rect.height < 3) return;
  // Every other pixel, each a whole pixel: a dotted pen would be smoothed
  // into a grey blur on two rows of pixels.
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(colour));
  // The top and bottom rows get every other pixel from the left edge; a width of 5 gives dots at
  // left, left+2 and left+4.
  for (int x = rect.GetLeft(); x <= rect.GetRight(); x += 2) {
    dc.DrawRectangle(x, rect.GetTop(), 1, 1);
    dc.DrawRectangle(x, rect.GetBottom(), 1, 1);
  }
  // The sides start two below the top and stop before the bottom, so the corner dots are not drawn
  // twice.
  for (int y = rect.GetTop() + 2; y < rect.GetBottom(); y += 2) {
    dc.DrawRectangle(rect.GetLeft(), y, 1, 1);
    dc.DrawRectangle(rect.GetRight(), y, 1, 1);
  }
}

wxColour DhKeyboardAccess::RingColourOn(const wxColour& background) {
  // This is a weighted brightness. Grey (100,100,100) gives 100, so the ring is white;
  // (200,200,200) gives a black ring.
  const int luminance = (299 * background.Red() + 587 * background.Green() + 114 * background.Blue()) / 1000;
  return luminance < 128 ? *wxWHITE : *wxBLACK;
}

wxColour DhKeyboardAccess::RingColourOn(const wxBitmap& picture, const wxColour& fallback) {
  if (!picture.IsOk()) return RingColourOn(fallback);
  const wxImage image = picture.ConvertToImage();
  long long red = 0, green = 0, blue = 0, weight = 0;
  for (int y = 0; y < image.GetHeight(); ++y) {
    for (int x = 0; x < image.GetWidth(); ++x) {
      // See-through pixels are left out, so a transparent border does not pull the average.
      if (image.IsTransparent(x, y)) continue;
      red += image.GetRed(x, y);
      green += image.GetGreen(x, y);
      blue += image.GetBlue(x, y);
      ++weight;
    }
  }
  if (weight == 0) return RingColourOn(fallback);
  return RingColourOn(wxColour(red / weight, green / weight, blue / weight));
}

void DhKeyboardAccess::PassFocusOn(wxWindow* control) {
  if (control->HasFocus()) control->Navigate(wxNavigationKeyEvent::IsForward);
}

wxWindow* DhKeyboardAccess::FocusableIn(wxWindow* parent, bool last) {
  const wxWindowList& children = parent->GetChildren();
  for (size_t i = 0; i < children.size(); ++i) {
    // With `last`, the children are walked from the end so the result is the last focusable
    // control.
    wxWindow* child = children[last ? children.size() - 1 - i : i];
    if (child->IsTopLevel() || !child->IsShown() || !child->IsEnabled()) continue;
    if (wxWindow* inner = FocusableIn(child, last)) return inner;
    // Only a leaf window can be returned; a container stands for its own children.
    if (child->GetChildren().IsEmpty() && child->AcceptsFocusFromKeyboard()) return child;
  }
  return nullptr;
}

void DhKeyboardAccess::FocusBeyond(wxWindow* pane, bool forward) {
  wxWindow* parent = pane->GetParent();
  if (parent == nullptr) return;
  const wxWindowList& siblings = parent->GetChildren();
  const int count = static_cast<int>(siblings.size());
  int at = 0;
  while (at < count && siblings[at] != pane) ++at;
  for (int step = 1; step < count; ++step) {
    // The double modulo wraps negative steps: with 4 siblings, going backward from index 0 by 1
    // gives (-1 % 4 + 4) % 4 = 3.
    wxWindow* sibling = siblings[((forward ? at + step : at - step) % count + count) % count];
    if (sibling->IsTopLevel() || !sibling->IsShown() || !sibling->IsEnabled()) continue;
    wxWindow* target = sibling->GetChildren().IsEmpty()
                           ? (sibling->AcceptsFocusFromKeyboard() ? sibling : nullptr)
                           : FocusableIn(sibling, !forward);
    if (target != nullptr) {
      target->SetFocus();
      return;
    }
  }
}
