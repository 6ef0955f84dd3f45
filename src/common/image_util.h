// Theme pictures: archive entries of "Themes/default.zip" turned into
// bitmaps, rectangles cut from bitmaps, masks turned into alpha, and the
// platform's radio button drawn into a transparent bitmap.
//
// Display scale: the archive holds every picture twice, "<name>.png" and
// "<name>@2x.png" at twice the pixels.  On a display of scale 2 the second
// is loaded as a bitmap of scale factor 2, so it covers the same logical
// size and is drawn with all its pixels.  Sizes and positions in this
// toolbox are logical (what windows and the face description use);
// bitmaps made here keep the scale factor of the ones they come from.
#ifndef TARNLY_COMMON_IMAGE_UTIL_H
#define TARNLY_COMMON_IMAGE_UTIL_H

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/string.h>
#include <wx/gdicmn.h>
#include <wx/window.h>

class ImageUtil {
 public:
  virtual ~ImageUtil() = default;

  // The scale the theme's pictures are loaded for: 2 when the display's
  // scale is 1.5 or more, else 1.
  static double GetThemeScale();
  // Overrides the display's scale (0 goes back to it).
  static void SetThemeScale(double scale);
  // A bitmap's size in logical pixels (its pixels over its scale factor).
  static wxSize LogicalSize(const wxBitmap& bitmap);
  // The pixels of `image` as a bitmap to be drawn at `scale`.
  static wxBitmap ScaledBitmap(const wxImage& image, double scale);
  // The logical rectangle `rect` of `bitmap` with its alpha, at its scale.
  static wxBitmap SubBitmap(const wxBitmap& bitmap, const wxRect& rect);
  // `bitmap` resampled to `size` logical pixels at `scale`, with high quality.
  static wxBitmap Resized(const wxBitmap& bitmap, const wxSize& size, double scale);
  // How a disabled control shows a picture: grey, and faded into what lies
  // under it.  Keeps the picture's size and scale.
  static wxBitmap DisabledLook(const wxBitmap& bitmap);

  // The entry `name` (for example "image/base/close-normal.png") of the theme
  // archive, at the theme scale; an invalid bitmap when missing or
  // undecodable.
  static wxBitmap LoadThemeBitmap(const wxString& name, wxBitmapType type = wxBITMAP_TYPE_PNG);
  // The same as a new heap bitmap owned by the caller; null on failure.
  static wxBitmap* NewThemeBitmap(const wxString& name, wxBitmapType type = wxBITMAP_TYPE_PNG);
  // width x height logical pixels of `source` from (x, y).  A rectangle
  // beyond the source shows the face check message; the copy is then partly
  // black.
  static wxBitmap CropBitmap(const wxBitmap& source, int x, int y, int width, int height);
  static wxBitmap* NewCroppedBitmap(const wxBitmap& source, int x, int y, int width, int height);
  // Alpha 0 where the pixel equals the mask colour, 255 elsewhere; mask off.
  static void MaskToAlpha(wxImage& image);
  // The platform's radio button, selected or not, on a transparent ground,
  // at `window`'s scale.
  static wxBitmap MakeRadioBitmap(wxWindow* window, bool selected);
};

#endif
