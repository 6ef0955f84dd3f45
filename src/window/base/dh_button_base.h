// What the skinned buttons share: the mouse states and the click.  The
// button tracks the pointer and the left button itself (no capture) and
// sends the ordinary button click event when a press is released over it.
// A disabled button ignores the pointer so it keeps its disabled look.
// Space or Enter on a focused button clicks it too.
#ifndef TARNLY_WINDOW_BASE_DH_BUTTON_BASE_H
#define TARNLY_WINDOW_BASE_DH_BUTTON_BASE_H

#include <wx/control.h>

#include "window/base/dh_keyboard_access.h"
#include "window/base/dh_toolkit_defaults.h"

// States 0, 3 and 4 look normal.
enum DhButtonState {
  DH_BUTTON_NORMAL = 0,    // created or enabled
  DH_BUTTON_CURRENT = 1,   // pointer over the button
  DH_BUTTON_PRESSED = 2,   // left button down (or double click)
  DH_BUTTON_RELEASED = 3,  // released after a click
  DH_BUTTON_LEFT = 4,      // pointer left while enabled
  DH_BUTTON_DISABLED = 6
};

class DhButtonBase : public wxControl {
 public:
  bool Enable(bool enable = true) override;
  // Looked up once for all skinned windows: see DhToolkitDefaults.
  wxVisualAttributes GetDefaultAttributes() const override { return DhToolkitDefaults<wxControl>(*this); }
  bool Show(bool show = true) override;
  int GetState() const { return state_; }
  // Buttons of a window's frame (title bar) are left out of the keyboard's
  // way: a click does not move the focus to them and Tab passes them by.
  void SetFocusable(bool focusable);
  bool AcceptsFocus() const override { return focusable_ && wxControl::AcceptsFocus(); }

 protected:
  // Creates the borderless control that paints its whole background itself.
  bool CreateButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                    long style, const wxValidator& validator);
  wxSize DoGetBestSize() const override { return GetSize(); }

  virtual void OnEnterWindow(wxMouseEvent& event);
  virtual void OnLeaveWindow(wxMouseEvent& event);
  virtual void OnLeftDown(wxMouseEvent& event);
  virtual void OnLeftDClick(wxMouseEvent& event);
  virtual void OnLeftUp(wxMouseEvent& event);

  void SetState(int state);
  // Where the focus ring goes: just inside the button.
  wxRect FocusRingRect() const;

 private:
  void SendClick();

  int state_ = DH_BUTTON_NORMAL;
  bool focusable_ = true;
  DhKeyboardAccess keyboard_;

  wxDECLARE_EVENT_TABLE();
};

#endif
