/*
 * Helpers for GUI tests that drive real windows and read back the pixels they show. Pump runs a
 * nested event loop for a set time. The picture builders make bitmaps with known pixels, and
 * Capture and PixelAt read the screen back to compare against them. MoveTo, Press and Release move
 * and click the real pointer, each delivering the input and then pumping. ControlsTest builds a
 * frame whose panel paints a position-coded picture, ShowAndWait waits until it is on screen, and
 * TearDown destroys it.
 */
#include "gui/controls_fixture.h"

#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "gui/dialog_test_util.h"
#include "gui/screen_capture.h"

namespace controls_test {

void Pump(int ms) {
  // A real nested loop, so that the toolkit's frame clock runs and
  // repaints reach the screen.
  wxEventLoop loop;
  wxTimer timer;
  // The timer ends the nested loop after `ms`; until then Run blocks while still dispatching
  // paints, timers and input.
  timer.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
  timer.StartOnce(ms);
  loop.Run();
}

// Uses the same formula as PositionPicture, so it gives the colour expected at any point of that
// picture; for example (300, 10) gives (44, 10, 90).
wxColour PositionColour(int x, int y) { return wxColour(x % 256, y % 256, 90); }

wxBitmap PositionPicture(int width, int height) {
  wxImage image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.SetRGB(x, y, x % 256, y % 256, 90);
  }
  return wxBitmap(image);
}

wxBitmap SolidPicture(int width, int height, const wxColour& colour, bool transparent_corner) {
  wxImage image(width, height);
  image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
  if (transparent_corner) {
    // InitAlpha makes every pixel opaque first, so only the top-left pixel ends up transparent.
    image.InitAlpha();
    image.SetAlpha(0, 0, wxIMAGE_ALPHA_TRANSPARENT);
  }
  return wxBitmap(image);
}

wxImage Capture(wxWindow* window) { return screencap::CaptureClientArea(window); }

wxColour PixelAt(const wxImage& image, int x, int y) {
  return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

void MoveTo(wxWindow* window, const wxPoint& client_point) {
  wxUIActionSimulator sim;
  // The simulator moves the real pointer in screen coordinates, so the client point is converted
  // through the window first.
  sim.MouseMove(window->ClientToScreen(client_point));
  dialogtest::DeliverInput();
  Pump();
}

void MoveOutside(wxWindow* window) {
  // Well below and right of the window, still inside the test frame.
  MoveTo(window, wxPoint(window->GetSize().x + 30, window->GetSize().y + 30));
}

void Press() {
  wxUIActionSimulator sim;
  // Presses wherever the pointer is, so a MoveTo must come first to aim the click.
  sim.MouseDown();
  dialogtest::DeliverInput();
  Pump();
}

void Release() {
  wxUIActionSimulator sim;
  sim.MouseUp();
  dialogtest::DeliverInput();
  Pump();
}

PicturePanel::PicturePanel(wxWindow* parent, const wxBitmap& picture)
    : wxPanel(parent, wxID_ANY, wxPoint(0, 0), picture.GetSize()), picture_(picture) {
  // The paint handler covers the whole panel with the picture, and the panel is sized to the
  // picture, so no background erase is needed.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
    wxBufferedPaintDC dc(this);
    dc.DrawBitmap(picture_, 0, 0);
  });
}

void ControlsTest::SetUp() {
  frame_ = new wxFrame(nullptr, wxID_ANY, "controls", wxPoint(40, 40), wxDefaultSize,
                       wxDEFAULT_FRAME_STYLE);
  panel_ = new PicturePanel(frame_, PositionPicture(400, 300));
  frame_->SetClientSize(400, 300);
}

void ControlsTest::ShowAndWait() {
  frame_->Show();
  frame_->Raise();
  const auto deadline = std::chrono::steady_clock::now() + testsupport::kPatience;
  while (!frame_->IsShownOnScreen() && std::chrono::steady_clock::now() < deadline) Pump(25);
  ASSERT_TRUE(frame_->IsShownOnScreen());
  Pump(250);
}

void ControlsTest::TearDown() {
  // Destroy on a top-level window is deferred, so the pump lets it finish before the next test
  // builds a frame.
  frame_->Destroy();
  Pump(30);
}

}  // namespace controls_test
