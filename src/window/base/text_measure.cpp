/*
 * Measures text on a one-pixel memory surface created at the requested scale, so the extent
 * matches what a buffer of that scale draws. The window overload takes its font and scale from the
 * window and forwards to the first.
 */
#include "window/base/text_measure.h"

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/window.h>

wxSize TextMeasure::Extent(const wxString& text, const wxFont& font, double scale) {
  wxBitmap surface;
  surface.CreateWithDIPSize(1, 1, std::max(1.0, scale));
  wxMemoryDC dc(surface);
  if (font.IsOk()) dc.SetFont(font);
  wxCoord width = 0;
  wxCoord height = 0;
  dc.GetMultiLineTextExtent(text, &width, &height);
  return wxSize(width, height);
}

wxSize TextMeasure::Extent(const wxWindow* window, const wxString& text, const wxFont& font) {
  // An invalid font falls back to the window's font. With no window, the invalid font is passed on
  // and the memory DC keeps its default font.
  const wxFont& used = font.IsOk() || window == nullptr ? font : window->GetFont();
  return Extent(text, used, ScaleOf(window));
}

double TextMeasure::ScaleOf(const wxWindow* window) {
  return window != nullptr ? std::max(1.0, window->GetContentScaleFactor()) : 1.0;
}
