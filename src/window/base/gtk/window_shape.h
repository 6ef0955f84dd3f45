// Window outlines for borderless skinned windows.  On GTK a shape is set
// through the toolkit's region support; kept here so a port changes one place.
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
  // Cuts `window` to a rectangle of its size with corners of `radius` pixels.
  // Returns false when the platform cannot shape windows.
  static bool SetRoundedRect(wxTopLevelWindow* window, double radius);
  // The same for a rounded rectangle of `size` at the window's origin.
  static bool SetRoundedRect(wxTopLevelWindow* window, const wxSize& size, double radius);
};

#endif
