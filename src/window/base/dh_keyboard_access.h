// What makes a skinned control usable without a mouse: it repaints when it
// gains or loses the focus (so it can show a focus ring), Space or Enter
// pressed and released on it acts as a click, and every other key goes on
// to the window's shortcuts.  A control that is disabled or hidden while it
// has the focus hands the focus on to the next control first, so the keys
// never end up with nobody.
#ifndef TARNLY_WINDOW_BASE_DH_KEYBOARD_ACCESS_H
#define TARNLY_WINDOW_BASE_DH_KEYBOARD_ACCESS_H

#include <functional>

#include <wx/colour.h>
#include <wx/gdicmn.h>

class wxBitmap;
class wxDC;
class wxKeyEvent;
class wxWindow;

class DhKeyboardAccess {
 public:
  virtual ~DhKeyboardAccess() = default;

  // Binds the focus and key handlers to `control` (which owns this
  // object).  `activate` runs when Space or Enter is released on the
  // control after being pressed on it: a key held down acts once, and one
  // pressed on another control acts on none.  `press`, when given, runs
  // when the key goes down (to show the pressed look).
  void Attach(wxWindow* control, std::function<void()> activate, std::function<void()> press = nullptr);

  // True when `control` has the focus and should show its ring.
  static bool ShowsRing(const wxWindow* control);
  // A dotted ring just inside `rect`, in `colour`.
  static void DrawRing(wxDC& dc, const wxRect& rect, const wxColour& colour);
  // Black or white, whichever stands out on `background`.
  static wxColour RingColourOn(const wxColour& background);
  // The same for a picture, by its average colour (see-through pixels left
  // out); `fallback` when it has none.
  static wxColour RingColourOn(const wxBitmap& picture, const wxColour& fallback);
  // Before `control` is disabled or hidden: when it has the focus, the
  // focus moves on to the next control that takes it.
  static void PassFocusOn(wxWindow* control);
  // The first (or with `last`, the last) shown, enabled control under
  // `parent` that Tab stops at, in tab order; null when there is none.
  static wxWindow* FocusableIn(wxWindow* parent, bool last = false);
  // Gives the focus to the next control after everything in `pane` (or the
  // one before it), going round its siblings: Ctrl+Tab out of a list that
  // keeps Tab for itself.
  static void FocusBeyond(wxWindow* pane, bool forward);

 private:
  void OnKeyDown(wxKeyEvent& event);
  void OnKeyUp(wxKeyEvent& event);
  static bool IsActivationKey(const wxKeyEvent& event);

  wxWindow* control_ = nullptr;
  std::function<void()> activate_;
  std::function<void()> press_;
  bool key_down_ = false;
};

#endif
