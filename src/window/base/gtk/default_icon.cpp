/*
 * Sets and reads GTK's process-wide default window icon. Set copies a wx bitmap into a new RGBA
 * pixbuf and hands it to GTK. Get reports the size of the first pixbuf in GTK's default icon list.
 */
#include "window/base/gtk/default_icon.h"

#include <gtk/gtk.h>

#include <wx/image.h>

namespace {

// A pixbuf holding a copy of the bitmap's pixels (with alpha).
GdkPixbuf* PixbufOf(const wxBitmap& bitmap) {
  const wxImage image = bitmap.ConvertToImage();
  const int width = image.GetWidth();
  const int height = image.GetHeight();
  // There are always four 8-bit channels, so each pixel takes 4 bytes of its row; rows may be
  // padded, hence the rowstride.
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, width, height);
  if (pixbuf == nullptr) return nullptr;
  guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const unsigned char* rgb = image.GetData();
  const unsigned char* alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
  for (int y = 0; y < height; ++y) {
    guchar* row = pixels + y * stride;
    for (int x = 0; x < width; ++x, rgb += 3) {
      row[4 * x] = rgb[0];
      row[4 * x + 1] = rgb[1];
      row[4 * x + 2] = rgb[2];
      // Without an alpha channel every pixel is opaque; with one, alpha advances one byte per
      // pixel alongside rgb's three.
      row[4 * x + 3] = alpha != nullptr ? *alpha++ : 255;
    }
  }
  return pixbuf;
}

}  // namespace

void DefaultIcon::Set(const wxBitmap& icon) {
  if (!icon.IsOk()) return;
  GdkPixbuf* pixbuf = PixbufOf(icon);
  if (pixbuf == nullptr) return;
  gtk_window_set_default_icon(pixbuf);
  // GTK keeps its own reference to the default icon, so this function's reference is dropped.
  g_object_unref(pixbuf);
}

wxSize DefaultIcon::Get() {
  GList* icons = gtk_window_get_default_icon_list();
  wxSize size(0, 0);
  if (icons != nullptr) {
    auto* first = static_cast<GdkPixbuf*>(icons->data);
    size = wxSize(gdk_pixbuf_get_width(first), gdk_pixbuf_get_height(first));
  }
  // The list belongs to the caller; freeing it leaves the pixbufs, which GTK still holds.
  g_list_free(icons);
  return size;
}
