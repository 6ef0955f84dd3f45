#include "window/base/gtk/menu_pointer_watch.h"

#include <gtk/gtk.h>

#include <wx/menu.h>
#include <wx/window.h>

namespace {

struct Watch {
  GtkWidget* menu = nullptr;
  const MenuPointerWatch::MoveHandler* on_move = nullptr;
  const MenuPointerWatch::CloseHandler* on_close = nullptr;
  wxPoint last = wxDefaultPosition;
  bool closed = false;
  bool closing_by_request = false;
  // Events up to this time were handled before the menu opened (the click
  // that opened it is still the current event while it is open).
  guint32 opened_at = 0;
  wxPoint closing_click = wxDefaultPosition;
};

// The last pointer position an open menu was told, with its time.
struct Sighting {
  wxPoint place = wxDefaultPosition;
  guint32 time = 0;
};

Sighting& LastSighting() {
  static Sighting sighting;
  return sighting;
}

// Where the pointer was last seen: at the event being handled (the press
// that opened the first menu) or, when a menu opened the next one, where
// the motion that switched them happened.  Root coordinates of the
// toolkit: the screen on X11, the window's own frame of reference on
// Wayland, the same ones the program's windows report.
wxPoint LastPointerPosition() {
  wxPoint place = wxDefaultPosition;
  guint32 time = 0;
  if (GdkEvent* event = gtk_get_current_event()) {
    gdouble x = 0;
    gdouble y = 0;
    if (gdk_event_get_root_coords(event, &x, &y)) {
      place = wxPoint(static_cast<int>(x), static_cast<int>(y));
      time = gdk_event_get_time(event);
    }
    gdk_event_free(event);
  }
  const Sighting& seen = LastSighting();
  return seen.time > time ? seen.place : place;
}

// The open menu holds the pointer grab, so motion over the program's other
// windows is delivered to the menu: that is where the titles are watched.
gboolean OnMotion(GtkWidget*, GdkEventMotion* event, gpointer data) {
  auto* watch = static_cast<Watch*>(data);
  if (watch->closed || watch->closing_by_request) return FALSE;
  const wxPoint now(static_cast<int>(event->x_root), static_cast<int>(event->y_root));
  if (now == watch->last) return FALSE;
  watch->last = now;
  LastSighting() = Sighting{now, event->time};
  if ((*watch->on_move)(now)) {
    watch->closing_by_request = true;
    gtk_menu_shell_cancel(GTK_MENU_SHELL(watch->menu));
  }
  // The menu itself follows the pointer too (highlighting its items).
  return FALSE;
}

// Where a click outside the menu closed it, if one did.
void NoteClosingClick(Watch* watch) {
  if (watch->closing_by_request) return;
  GdkEvent* event = gtk_get_current_event();
  if (event == nullptr) return;
  const bool click = event->type == GDK_BUTTON_PRESS || event->type == GDK_BUTTON_RELEASE;
  if (click && event->button.time > watch->opened_at) {
    watch->closing_click = wxPoint(static_cast<int>(event->button.x_root), static_cast<int>(event->button.y_root));
  }
  gdk_event_free(event);
}

// The menu shell is told to close (before a chosen item's command runs).
void OnDeactivate(GtkMenuShell*, gpointer data) {
  auto* watch = static_cast<Watch*>(data);
  if (watch->closed) return;
  watch->closed = true;
  NoteClosingClick(watch);
  (*watch->on_close)();
}

}  // namespace

wxPoint MenuPointerWatch::PopupMenu(wxWindow* window, wxMenu* menu, const wxPoint& pos,
                                    const MoveHandler& on_move, const CloseHandler& on_close) {
  Watch watch;
  watch.menu = menu->m_menu;
  watch.on_move = &on_move;
  watch.on_close = &on_close;
  watch.opened_at = gtk_get_current_event_time();
  // Only movement counts: the pointer's place at opening is not reported.
  watch.last = LastPointerPosition();
  gtk_widget_add_events(watch.menu, GDK_POINTER_MOTION_MASK);
  const gulong motion = g_signal_connect(watch.menu, "motion-notify-event", G_CALLBACK(OnMotion), &watch);
  const gulong deactivate = g_signal_connect(watch.menu, "deactivate", G_CALLBACK(OnDeactivate), &watch);
  window->PopupMenu(menu, pos);
  g_signal_handler_disconnect(watch.menu, deactivate);
  g_signal_handler_disconnect(watch.menu, motion);
  // A menu the toolkit closed some other way is closed all the same.
  if (!watch.closed) {
    watch.closed = true;
    on_close();
  }
  return watch.closing_click;
}
