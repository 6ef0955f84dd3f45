// Measuring text the way it will be drawn.  Glyph widths depend on the
// display scale (fonts are hinted to the pixels of the display), so text
// measured on a window's own surface can come out a few pixels narrower
// than it draws on a scale-2 display; controls sized by that measure would
// cut their last letters.  These measure on a surface of the window's
// scale, as the skinned controls draw (through buffers of that scale).
#ifndef TARNLY_WINDOW_BASE_TEXT_MEASURE_H
#define TARNLY_WINDOW_BASE_TEXT_MEASURE_H

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxWindow;

class TextMeasure {
 public:
  virtual ~TextMeasure() = default;

  // The size `text` (lines split at '\n') takes in `font` drawn at `scale`.
  static wxSize Extent(const wxString& text, const wxFont& font, double scale);
  // The same in `window`'s font (or `font` when given) at its scale.
  static wxSize Extent(const wxWindow* window, const wxString& text, const wxFont& font = wxNullFont);
  // The scale `window` is drawn at (1 without a window).
  static double ScaleOf(const wxWindow* window);
};

#endif
