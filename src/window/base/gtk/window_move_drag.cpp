/*
 * Starts a window-manager move-drag of a window's top-level GTK window, but only when GTK's
 * current event is a button press.
 */
#include "window/base/gtk/window_move_drag.h"

#include <gtk/gtk.h>

#include <wx/toplevel.h>
#include <wx/window.h>

bool WindowMoveDrag::Begin(wxWindow* window) {
  wxWindow* top = window != nullptr ? wxGetTopLevelParent(window) : nullptr;
  GtkWidget* widget = top != nullptr ? static_cast<GtkWidget*>(top->GetHandle()) : nullptr;
  if (widget == nullptr || !GTK_IS_WINDOW(widget)) return false;
  GdkEvent* event = gtk_get_current_event();
  // Outside GDK's event dispatch there is no current event, so no drag is started.
  if (event == nullptr) return false;
  const bool press = event->type == GDK_BUTTON_PRESS;
  if (press) {
    gtk_window_begin_move_drag(GTK_WINDOW(widget), static_cast<gint>(event->button.button),
                               static_cast<gint>(event->button.x_root), static_cast<gint>(event->button.y_root),
                               event->button.time);
  }
  // The current event is a copy owned here; it is freed whether or not a drag began.
  gdk_event_free(event);
  return press;
}
