// The program's icon for every window it opens, also for the toolkit's own
// message boxes and file dialogs, which take no icon from the program
// otherwise (the desktop then shows a generic one in their title bar and
// in the task switcher).
#ifndef TARNLY_WINDOW_BASE_GTK_DEFAULT_ICON_H
#define TARNLY_WINDOW_BASE_GTK_DEFAULT_ICON_H

#include <wx/bitmap.h>

class DefaultIcon {
 public:
  virtual ~DefaultIcon() = default;

  // Every window without an icon of its own shows `icon` from now on.
  static void Set(const wxBitmap& icon);
  // The size of the icon windows get by default; (0, 0) when none is set.
  static wxSize Get();
};

#endif
