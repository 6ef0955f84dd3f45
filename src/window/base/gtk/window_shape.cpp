/*
 * Gives borderless top-level windows a rounded outline in one of two ways, chosen by the display.
 * On Wayland a draw handler, run after the window has drawn, clears everything outside the
 * outline; this needs the alpha visual that PrepareForOutline asks for before creation. Elsewhere
 * the toolkit shapes the window from a rounded-rectangle path.
 */
#include "window/base/gtk/window_shape.h"

#include <cmath>

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

#include <wx/graphics.h>

namespace {

struct Outline {
  double width;
  double height;
  double radius;
};

// After the window and all its children have drawn: everything outside the
// rounded rectangle becomes transparent.
gboolean ClearOutside(GtkWidget*, cairo_t* cr, gpointer data) {
  const auto* outline = static_cast<const Outline*>(data);
  const double w = outline->width;
  const double h = outline->height;
  const double r = outline->radius;
  cairo_save(cr);
  // With the even-odd rule, filling the full rectangle plus the rounded one covers only the corner
  // areas outside the arcs.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_new_sub_path(cr);
  // There are four quarter arcs centred r in from each corner, from the top right clockwise; cairo
  // joins them with straight edges.
  cairo_arc(cr, w - r, r, r, -M_PI / 2, 0);
  cairo_arc(cr, w - r, h - r, r, 0, M_PI / 2);
  cairo_arc(cr, r, h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, r, r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
  // CLEAR makes the filled pixels fully transparent instead of painting over them.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_fill(cr);
  cairo_restore(cr);
  return FALSE;
}

// This is the destroy notifier of the connection: each Outline lives exactly as long as its draw
// handler.
void FreeOutline(gpointer data, GClosure*) { delete static_cast<Outline*>(data); }

bool OutlineByClearing(wxTopLevelWindow* window, const wxSize& size, double radius) {
  auto* widget = static_cast<GtkWidget*>(window->GetHandle());
  if (widget == nullptr) return false;
  // A second outline replaces the first.
  const gulong previous = GPOINTER_TO_SIZE(g_object_get_data(G_OBJECT(widget), "tarnly-outline"));
  // The handler id is kept on the widget, so reshaping disconnects the old handler, which also
  // frees its Outline.
  if (previous != 0) g_signal_handler_disconnect(widget, previous);
  auto* outline = new Outline{static_cast<double>(size.x), static_cast<double>(size.y), radius};
  // G_CONNECT_AFTER runs the clearing after the default draw has painted the window and its
  // children.
  const gulong handler = g_signal_connect_data(widget, "draw", G_CALLBACK(ClearOutside), outline, FreeOutline,
                                               G_CONNECT_AFTER);
  g_object_set_data(G_OBJECT(widget), "tarnly-outline", GSIZE_TO_POINTER(handler));
  // This repaints so the new outline shows at once.
  gtk_widget_queue_draw(widget);
  return true;
}

}  // namespace

long WindowShape::SkinnedFrameStyle() {
  // Without wxCAPTION, GTK asks the window manager for no decorations.
  return wxFRAME_SHAPED | wxBORDER_NONE | wxMINIMIZE_BOX | wxCLOSE_BOX | wxSYSTEM_MENU;
}

bool WindowShape::OutlineByTransparency() {
#ifdef GDK_WINDOWING_WAYLAND
  GdkDisplay* display = gdk_display_get_default();
  return display != nullptr && GDK_IS_WAYLAND_DISPLAY(display);
#else
  return false;
#endif
}

void WindowShape::PrepareForOutline(wxTopLevelWindow* window) {
  // The toolkit then creates the window with a visual that has alpha.
  if (OutlineByTransparency()) window->SetBackgroundStyle(wxBG_STYLE_TRANSPARENT);
}

bool WindowShape::SetRoundedRect(wxTopLevelWindow* window, double radius) {
  // The outline takes the window's size at this moment; a later resize needs another call.
  return SetRoundedRect(window, window->GetSize(), radius);
}

bool WindowShape::SetRoundedRect(wxTopLevelWindow* window, const wxSize& size, double radius) {
  if (OutlineByTransparency()) return OutlineByClearing(window, size, radius);
  wxGraphicsPath path = wxGraphicsRenderer::GetDefaultRenderer()->CreatePath();
  path.AddRoundedRectangle(0, 0, size.x, size.y, radius);
  return window->SetShape(path);
}
