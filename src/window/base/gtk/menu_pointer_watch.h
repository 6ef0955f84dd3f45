// Following the pointer while a pop-up menu is open.  An open GTK menu
// grabs the pointer, so the window that opened it sees no motion and no
// clicks until it closes; the toolkit hands that motion to the menu
// instead.  This shows the menu the toolkit's usual way and, while it is
// open, reports each new pointer position from those motion events (no
// global pointer position, which Wayland does not have); the caller may
// then have the menu closed.  It also tells where a click outside the menu
// closed it, since GTK keeps that click from the window under the pointer.
#ifndef TARNLY_WINDOW_BASE_GTK_MENU_POINTER_WATCH_H
#define TARNLY_WINDOW_BASE_GTK_MENU_POINTER_WATCH_H

#include <functional>

#include <wx/gdicmn.h>

class wxMenu;
class wxWindow;

class MenuPointerWatch {
 public:
  // Told each new pointer position while the menu is open, in the
  // coordinates the program's windows use for the screen (GetScreenRect);
  // true closes the menu.
  using MoveHandler = std::function<bool(const wxPoint& screen)>;
  // Told once when the menu has closed.  On GTK the command of a chosen item
  // runs before PopupMenu returns (a modal dialog it shows included), so
  // whatever marks the menu as open is undone here, not after returning.
  using CloseHandler = std::function<void()>;

  virtual ~MenuPointerWatch() = default;

  // Opens `menu` at `pos` (client coordinates of `window`) and returns once
  // it has closed and a chosen item's command has run.  The pointer is
  // reported only once it has moved from where it was when the menu opened,
  // and only while the menu is open.  Returns the screen position of the
  // click outside the menu that closed it, or wxDefaultPosition when it
  // closed otherwise (item chosen, Esc, closed by `on_move`).
  static wxPoint PopupMenu(wxWindow* window, wxMenu* menu, const wxPoint& pos,
                           const MoveHandler& on_move, const CloseHandler& on_close);

};

#endif
