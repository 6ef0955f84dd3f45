/*
 * Reads back what the screen shows. Pending repaints are flushed first, then the area is grabbed
 * through ScreenGrabber, and a failed grab is reported as a test failure.
 */
#include "gui/screen_capture.h"

#include <gtest/gtest.h>

#include <wx/toplevel.h>
#include <wx/window.h>

#include "gui/dialog_test_util.h"
#include "window/base/gtk/screen_grabber.h"

namespace screencap {

void PaintPending() {
  // Areas the X server reported uncovered are asked for repaints too.
  dialogtest::DeliverInput();
  for (wxWindow* top : wxTopLevelWindows)
    if (top->IsShownOnScreen()) top->Update();
}

wxImage CaptureScreen(const wxRect& area) {
  PaintPending();
  wxImage image;
  if (!ScreenGrabber::Grab(area, &image)) ADD_FAILURE() << "the screen cannot be read";
  return image;
}

wxImage CaptureClientArea(wxWindow* window) {
  // The client origin in screen coordinates, together with the client size, gives the area to
  // grab.
  return CaptureScreen(wxRect(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize()));
}

}  // namespace screencap
