#include "window/base/gtk/menu_pointer_watch.h"

#include <gtk/gtk.h>

#include <wx/menu.h>
#include <wx/window.h>

namespace {

struct Watch {
  GtkWidget* menu = nullptr;
  const MenuPointerWatch::MoveHandler* on_move = nullptr;
  const MenuPointerWatch::CloseHandler* on_close = nullptr;
  wxPoint last;
  guint timer = 0;
  bool closed = false;
  bool closing_by_request = false;
  // Events up to this time were handled before the menu opened (the click
  // that opened it is still the current event while it is open).
  guint32 opened_at = 0;
  wxPoint closing_click = wxDefaultPosition;
};

bool ReadPointer(wxPoint* screen) {
  GdkDisplay* display = gdk_display_get_default();
  GdkSeat* seat = display != nullptr ? gdk_display_get_default_seat(display) : nullptr;
  GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
  if (pointer == nullptr) return false;
  int x = 0;
  int y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  *screen = wxPoint(x, y);
  return true;
}

gboolean OnPoll(gpointer data) {
  auto* watch = static_cast<Watch*>(data);
  if (watch->closed) {
    watch->timer = 0;
    return G_SOURCE_REMOVE;
  }
  wxPoint now;
  if (watch->closing_by_request || !ReadPointer(&now) || now == watch->last) return G_SOURCE_CONTINUE;
  watch->last = now;
  if ((*watch->on_move)(now)) {
    watch->closing_by_request = true;
    gtk_menu_shell_cancel(GTK_MENU_SHELL(watch->menu));
  }
  return G_SOURCE_CONTINUE;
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
  if (!ReadPointer(&watch.last)) watch.last = wxDefaultPosition;
  const gulong deactivate = g_signal_connect(watch.menu, "deactivate", G_CALLBACK(OnDeactivate), &watch);
  watch.timer = g_timeout_add(kPollMs, OnPoll, &watch);
  window->PopupMenu(menu, pos);
  if (watch.timer != 0) g_source_remove(watch.timer);
  g_signal_handler_disconnect(watch.menu, deactivate);
  // A menu the toolkit closed some other way is closed all the same.
  if (!watch.closed) {
    watch.closed = true;
    on_close();
  }
  return watch.closing_click;
}
