// Review pictures of the main window, taken from the screen: empty with its
// guide, and converting with a row done, one failed, one under way and one
// waiting.  TARNLY_WRITE_DOCS=1 writes them into docs/.
#include "gui/main_frame_fixture.h"

#include <cstdio>

#include "gui/dialog_test_util.h"
#include "gui/screen_capture.h"
#include "support/test_pdf.h"
#include "window/base/zq_grid_cell_renderer.h"
#include "window/main_frame_raz2odavo.h"
#include "window/output_window.h"
#include "window/select_window.h"
#include "window/base/dh_word_button.h"

namespace mainframetest {
namespace {

TEST_F(MainFrameTest, ReviewPicturesOfTheEmptyAndTheConvertingWindow) {
  dialogtest::Settle(200);
  const wxImage empty = screencap::CaptureScreen(frame_->GetScreenRect());
  std::printf("[ PICTURE  ] %s\n", dialogtest::SaveReviewPicture(empty, "main-window.png").c_str());

  testsupport::TestPdfOptions slow;
  slow.page_count = 24;
  slow.slow_shapes = 20000;
  ASSERT_TRUE(testsupport::MakeTestPdf(source_dir_ + "/annual-report.pdf", slow));
  const std::string gone = testsupport::MakePdfInDir(source_dir_, "moved-away.pdf", 2);
  ASSERT_TRUE(DropAndWait({testsupport::MakePdfInDir(source_dir_, "brochure.pdf", 3), gone,
                           source_dir_ + "/annual-report.pdf", testsupport::MakePdfInDir(source_dir_, "slides.pdf", 12)}));
  std::remove(gone.c_str());  // loaded, then gone: its conversion fails
  list_->SetCellValue(1, 3, "PNG");
  list_->SetCellValue(2, 3, "TIF");
  list_->SetCellValue(3, 4, "1,3,5-8");

  dialogtest::Click(output_->GetStartButton());
  ASSERT_TRUE(dialogtest::LoopUntil(
      [this] {
        const ZqGridCellRenderer* status = StatusOf(2);
        return !list_->IsConverting() || (status->GetPercent() >= 20 && status->GetPercent() <= 80);
      }));
  ASSERT_TRUE(list_->IsConverting()) << "the slow file should still be converting";
  dialogtest::Settle(100);
  const wxImage converting = screencap::CaptureScreen(frame_->GetScreenRect());
  std::printf("[ PICTURE  ] %s\n", dialogtest::SaveReviewPicture(converting, "main-window-converting.png").c_str());
  EXPECT_EQ(StatusOf(0)->GetText(), "100%");
  EXPECT_EQ(StatusOf(1)->GetText(), "Failed");
  EXPECT_EQ(StatusOf(3)->GetText(), "Not Converted");
  // Each state in a colour of its own: a finished bar is not a running
  // one, and a failed row is not a stopped one.
  EXPECT_EQ(StatusOf(0)->GetColour(), SelectWindow::kDoneColour);
  EXPECT_EQ(StatusOf(1)->GetColour(), SelectWindow::kFailedColour);
  EXPECT_TRUE(StatusOf(1)->GetCellColour().IsOk()) << "the whole failed cell is tinted";
  EXPECT_EQ(StatusOf(2)->GetColour(), SelectWindow::kProgressColour);

  dialogtest::Click(output_->GetStopButton());
  ASSERT_TRUE(WaitUntilIdle());
  EXPECT_EQ(StatusOf(2)->GetText(), "Stop");
  EXPECT_EQ(StatusOf(2)->GetColour(), SelectWindow::kStoppedColour);
  EXPECT_TRUE(StatusOf(2)->GetCellColour().IsOk()) << "the whole stopped cell is tinted";
  EXPECT_NE(StatusOf(2)->GetCellColour(), StatusOf(1)->GetCellColour());
  const wxColour states[] = {SelectWindow::kProgressColour, SelectWindow::kDoneColour, SelectWindow::kStoppedColour,
                             SelectWindow::kFailedColour};
  for (size_t i = 0; i < WXSIZEOF(states); ++i)
    for (size_t j = i + 1; j < WXSIZEOF(states); ++j) EXPECT_NE(states[i], states[j]) << i << " " << j;
}

}  // namespace
}  // namespace mainframetest
