// Window outlines for borderless skinned windows.  On X11 the window gets
// a shape (the toolkit's region support), which needs no compositing.  A
// Wayland compositor takes no shapes but blends every window: there the
// window gets a visual with transparency and everything outside the
// outline is cleared after the window has drawn itself.  Kept here so a
// port changes one place.
#ifndef TARNLY_WINDOW_BASE_GTK_WINDOW_SHAPE_H
#define TARNLY_WINDOW_BASE_GTK_WINDOW_SHAPE_H

#include <wx/toplevel.h>

class WindowShape {
 public:
  virtual ~WindowShape() = default;

  // The frame style of a skinned top-level window: no system title bar or
  // border (the window paints its own), but a taskbar entry, minimise and
  // close through the window manager, and a shape of its own.
  static long SkinnedFrameStyle();
  // Call before creating a top-level window that will get a rounded
  // outline: where the outline is made by transparency, the window must
  // be created with a visual that has it.
  static void PrepareForOutline(wxTopLevelWindow* window);
  // Cuts `window` to a rectangle of its size with corners of `radius` pixels.
  // Returns false when the platform cannot shape windows.
  static bool SetRoundedRect(wxTopLevelWindow* window, double radius);
  // The same for a rounded rectangle of `size` at the window's origin.
  static bool SetRoundedRect(wxTopLevelWindow* window, const wxSize& size, double radius);
  // Whether outlines are made by transparency (on Wayland) rather than by
  // a window shape (on X11).
  static bool OutlineByTransparency();
};

#endif
