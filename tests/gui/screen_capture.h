// Reading the screen back in the interface tests: what the X server shows
// now, which is what the user would see.
#ifndef TARNLY_TESTS_GUI_SCREEN_CAPTURE_H
#define TARNLY_TESTS_GUI_SCREEN_CAPTURE_H

#include <wx/gdicmn.h>
#include <wx/image.h>

class wxWindow;

namespace screencap {

// Paints at once what the shown windows were asked to repaint so far.  The
// toolkit paints on its own clock, which a busy machine slows down; a
// window that was never asked to repaint keeps what it showed.
void PaintPending();

// The pixels of `area` (screen coordinates), after PaintPending, as many as
// the screen shows there (twice the area's size on a display of scale 2).
// A screen that cannot be read is a test failure and gives a black picture
// of the asked size.
wxImage CaptureScreen(const wxRect& area);
// The pixels of the window's client area.
wxImage CaptureClientArea(wxWindow* window);

}  // namespace screencap

#endif
