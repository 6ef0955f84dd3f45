// Moving a top-level window by the desktop's own move-drag, started from
// the button press being handled: the window manager (or, on Wayland, the
// compositor) moves the window with the pointer, snapping it as it does
// for ordinary title bars.  A Wayland client cannot place its own window,
// so this is the only way to move one there; on X11 without a window
// manager the toolkit moves the window itself.
#ifndef TARNLY_WINDOW_BASE_GTK_WINDOW_MOVE_DRAG_H
#define TARNLY_WINDOW_BASE_GTK_WINDOW_MOVE_DRAG_H

class wxWindow;

class WindowMoveDrag {
 public:
  virtual ~WindowMoveDrag() = default;

  // Starts the move-drag of `window`'s top-level window when the event
  // being handled is a real button press (one the toolkit delivered, not
  // one made up by the program).  False when no drag was started.
  static bool Begin(wxWindow* window);
};

#endif
