/*
 * Hides all top-level windows and flushes the display so they vanish immediately.
 */
#include "window/base/gtk/window_vanish.h"

#include <gdk/gdk.h>

#include <wx/toplevel.h>

void WindowVanish::HideAllNow() {
  for (wxWindow* window : wxTopLevelWindows) window->Hide();
  if (GdkDisplay* display = gdk_display_get_default()) gdk_display_flush(display);
}
