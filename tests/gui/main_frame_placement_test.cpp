// Where the main window opens: inside the work area of its display, with
// the title bar and its buttons on the screen, also where the window is
// larger than the screen (a small screen, or a display at scale 2 where
// the window takes twice the pixels).  ctest runs this file again on a
// screen of its own smaller than the window (tests/gui/on_own_screen.sh)
// and at GDK_SCALE=2.
#include "gui/main_frame_fixture.h"

#include <algorithm>
#include <string>

#include <wx/display.h>
#include <wx/uiaction.h>

#include "gui/dialog_test_util.h"
#include "window/base/dh_bitmap_button.h"
#include "window/base/title_window.h"
#include "window/main_frame_raz2odavo.h"

namespace mainframetest {
namespace {

std::string Describe(const wxRect& rect) {
  return std::to_string(rect.width) + "x" + std::to_string(rect.height) + " at " + std::to_string(rect.x) + "," +
         std::to_string(rect.y);
}

// Where a window of `length` starts along one side of an area: centred
// when it fits, at the area's start when it does not.
int ExpectedStart(int area_start, int area_length, int length) {
  return length <= area_length ? area_start + (area_length - length) / 2 : area_start;
}

// Drags the title bar by the real pointer from `grab` (a point on the
// screen) `distance` pixels to the left; true once the window has followed.
bool DragTitleBarLeft(wxWindow* frame, const wxPoint& grab, int distance) {
  const wxPoint target = frame->GetScreenPosition() - wxPoint(distance, 0);
  wxUIActionSimulator pointer;
  pointer.MouseMove(grab);
  dialogtest::DeliverInput();
  pointer.MouseDown();
  dialogtest::DeliverInput();
  constexpr int kSteps = 5;
  for (int step = 1; step <= kSteps; ++step) {
    pointer.MouseMove(grab - wxPoint(distance * step / kSteps, 0));
    dialogtest::DeliverInput();
  }
  pointer.MouseUp();
  dialogtest::DeliverInput();
  return dialogtest::LoopUntil([&] { return frame->GetScreenPosition() == target; });
}

using MainFramePlacementTest = MainFrameTest;

TEST_F(MainFramePlacementTest, OpensInTheWorkAreaWithItsTitleBarReachable) {
  const int display = wxDisplay::GetFromWindow(frame_);
  ASSERT_NE(display, wxNOT_FOUND) << "the window lies on no display";
  const wxRect work = wxDisplay(static_cast<unsigned>(display)).GetClientArea();
  const wxSize size = frame_->GetSize();
  const wxPoint expected(ExpectedStart(work.x, work.width, size.x), ExpectedStart(work.y, work.height, size.y));
  // Where the X server has put it (asked through the toolkit, which reads
  // the window's origin back from the server).
  EXPECT_TRUE(dialogtest::LoopUntil([&] { return frame_->GetScreenPosition() == expected; }))
      << "window " << Describe(frame_->GetScreenRect()) << " in a work area of " << Describe(work)
      << "; expected at " << expected.x << "," << expected.y;

  // The title bar starts on the screen; its buttons are there too, or,
  // on a screen narrower than the window, a drag of the bar brings them.
  TitleWindow* bar = frame_->GetTitleWindow();
  const wxRect bar_rect = bar->GetScreenRect();
  ASSERT_TRUE(work.Contains(bar_rect.GetTopLeft())) << "title bar at " << Describe(bar_rect);
  const int overhang = bar->GetCloseButton()->GetScreenRect().GetRight() - work.GetRight();
  if (overhang > 0) {
    const int grab_x = std::min(work.GetRight(), bar->GetMinimizeButton()->GetScreenRect().x) - 10;
    ASSERT_GT(grab_x - overhang, work.x) << "no room on the screen to drag the bar far enough";
    ASSERT_TRUE(DragTitleBarLeft(frame_, wxPoint(grab_x, bar_rect.y + bar_rect.height / 2), overhang))
        << "the title bar did not drag the window";
  }
  for (wxWindow* button : {static_cast<wxWindow*>(bar->GetMinimizeButton()),
                           static_cast<wxWindow*>(bar->GetCloseButton())}) {
    EXPECT_TRUE(work.Contains(button->GetScreenRect()))
        << "a title bar button " << Describe(button->GetScreenRect()) << " outside the work area "
        << Describe(work);
  }
}

}  // namespace
}  // namespace mainframetest
