/*
 * Copies the live pixels of a screen area from GDK's root window into a wxImage, leaving a black
 * image of the area's size when the root window or its pixels cannot be had.
 */
#include "window/base/gtk/screen_grabber.h"

#include <gdk/gdk.h>

bool ScreenGrabber::Grab(const wxRect& area, wxImage* image) {
  *image = wxImage(area.width, area.height, true);
  GdkWindow* root = gdk_get_default_root_window();
  if (root == nullptr) return false;
  GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(root, area.x, area.y, area.width, area.height);
  if (pixbuf == nullptr) return false;
  // These are the pixbuf's own dimensions, which can differ from the area's, e.g. twice its size
  // at scale 2.
  const int width = gdk_pixbuf_get_width(pixbuf);
  const int height = gdk_pixbuf_get_height(pixbuf);
  *image = wxImage(width, height, false);
  const guchar* data = gdk_pixbuf_get_pixels(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  // This is 3, or 4 with alpha; only the first three bytes of each pixel are copied.
  const int step = gdk_pixbuf_get_n_channels(pixbuf);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const guchar* p = data + y * stride + x * step;
      image->SetRGB(x, y, p[0], p[1], p[2]);
    }
  }
  g_object_unref(pixbuf);
  return true;
}
