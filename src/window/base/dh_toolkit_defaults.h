// The toolkit's default font and colours for windows of type `Base`,
// looked up once.  Every paint context asks its window for them three
// times, and GTK answers each question by building a style context, which
// cost more than painting a whole skinned control (the skin draws with its
// own colours anyway).  A skinned window returns this from its
// GetDefaultAttributes().
#ifndef TARNLY_WINDOW_BASE_DH_TOOLKIT_DEFAULTS_H
#define TARNLY_WINDOW_BASE_DH_TOOLKIT_DEFAULTS_H

#include <wx/window.h>

template <class Base>
wxVisualAttributes DhToolkitDefaults(const Base& window) {
  // Only a window that exists in the toolkit can be asked.
  if (window.GetHandle() == nullptr) return window.Base::GetDefaultAttributes();
  static const wxVisualAttributes defaults = window.Base::GetDefaultAttributes();
  return defaults;
}

#endif
