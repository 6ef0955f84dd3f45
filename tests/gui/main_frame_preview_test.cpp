// The preview pane on the real main window: a clicked file's first page,
// the page buttons and the typed page number, pages fitted with their
// proportions kept, rendering that never holds the window up, and the
// empty preview after its row was removed.
#include "gui/main_frame_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "common/task_thread.h"
#include "domain/domain_events.h"
#include "domain/domain_page_renderer.h"
#include "domain/domain_rendered_page.h"
#include "gui/dialog_test_util.h"
#include "gui/screen_capture.h"
#include "support/test_pdf.h"
#include "window/base/dh_bitmap_button.h"
#include "window/base/dh_radio_button.h"
#include "window/base/dh_static_text.h"
#include "window/base/xy_grid.h"
#include "window/main_frame_raz2odavo.h"
#include "window/preview_window.h"
#include "window/select_window.h"
#include "window/zq_page_range_window.h"

namespace mainframetest {
namespace {

class MainFramePreviewTest : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    if (HasFatalFailure()) return;
    preview_ = frame_->GetPreviewWindow();
    range_ = frame_->GetPageRangeWindow();
    preview_->Attach(&preview_notes_);
  }

  // Waits until `page` is painted and nothing more is being rendered.
  bool WaitForPainted(int page) {
    return dialogtest::LoopUntil(
        [this, page] { return preview_->GetPaintedPage() == page && preview_->GetRenderer()->IsIdle(); });
  }
  // Waits for any render to end and for the window to take what it gave.
  void SettleRenders() {
    dialogtest::LoopUntil([this] { return preview_->GetRenderer()->IsIdle(); });
    dialogtest::Settle(100);
  }
  // Selects the field's text, types `text` over it and presses Enter.
  void TypeAndEnter(wxTextCtrl* field, const std::string& text) {
    dialogtest::Click(field);
    field->SetFocus();
    field->SelectAll();
    dialogtest::Settle(60);
    wxUIActionSimulator simulator;
    simulator.Text(text.c_str());
    simulator.Char(WXK_RETURN);
    dialogtest::Settle(150);
  }
  bool ControlsEnabled() const {
    return preview_->GetFirstButton()->IsEnabled() && preview_->GetPreviousButton()->IsEnabled() &&
           preview_->GetNextButton()->IsEnabled() && preview_->GetLastButton()->IsEnabled() &&
           preview_->GetPageField()->IsEnabled();
  }
  bool ControlsDisabled() const {
    return !preview_->GetFirstButton()->IsEnabled() && !preview_->GetPreviousButton()->IsEnabled() &&
           !preview_->GetNextButton()->IsEnabled() && !preview_->GetLastButton()->IsEnabled() &&
           !preview_->GetPageField()->IsEnabled();
  }
  int Renders() const { return preview_->GetRenderer()->GetRendersStarted(); }
  std::string Field() const { return preview_->GetPageField()->GetValue().utf8_string(); }
  std::string CountLabel() const { return preview_->GetPageCountLabel()->GetLabel().utf8_string(); }

  PreviewWindow* preview_ = nullptr;
  ZqPageRangeWindow* range_ = nullptr;
  NotificationRecorder preview_notes_;
};

// A button pressed the way the user's click ends: its click event, at once.
void PressAtOnce(wxWindow* button) {
  wxCommandEvent click(wxEVT_BUTTON, button->GetId());
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
}

TEST_F(MainFramePreviewTest, ClickedFileShowsPageOneAndTheButtonsMoveThroughItsPages) {
  EXPECT_TRUE(ControlsDisabled());
  EXPECT_EQ(CountLabel(), "/----");
  ASSERT_TRUE(DropAndWait({testsupport::MakePdfInDir(source_dir_, "twelve.pdf", 12)}));
  EXPECT_TRUE(ControlsDisabled()) << "nothing is shown before a row is clicked";

  ClickCell(0, 0);
  ASSERT_TRUE(WaitForPainted(1));
  EXPECT_EQ(Field(), "1");
  EXPECT_EQ(CountLabel(), "/12");
  EXPECT_TRUE(ControlsEnabled());
  EXPECT_EQ(range_->GetCurrentPage(), 1);
  // The same row again, in another cell: nothing is rendered or announced.
  ClickCell(0, 1);
  SettleRenders();
  EXPECT_EQ(Renders(), 1);
  EXPECT_EQ(preview_notes_.Count(NOTIFY_PREVIEW_PAGE), 1);

  const struct {
    const char* name;
    DhBitmapButton* button;
    int page;      // shown afterwards
    bool renders;  // whether the click asks for a page
  } steps[] = {
      {"last", preview_->GetLastButton(), 12, true},   {"next on the last page", preview_->GetNextButton(), 12, false},
      {"first", preview_->GetFirstButton(), 1, true},  {"previous on page 1", preview_->GetPreviousButton(), 1, false},
      {"next", preview_->GetNextButton(), 2, true},    {"next", preview_->GetNextButton(), 3, true},
      {"previous", preview_->GetPreviousButton(), 2, true},
  };
  for (const auto& step : steps) {
    const int renders_before = Renders();
    dialogtest::Click(step.button);
    SettleRenders();
    EXPECT_EQ(preview_->GetPaintedPage(), step.page) << step.name;
    EXPECT_EQ(Field(), std::to_string(step.page)) << step.name;
    EXPECT_EQ(range_->GetCurrentPage(), step.page) << step.name;
    EXPECT_EQ(Renders() - renders_before, step.renders ? 1 : 0) << step.name;
  }
  EXPECT_EQ(preview_->GetRenderer()->GetDocumentsOpened(), 1) << "the file stays open from page to page";
  EXPECT_TRUE(dialogs_.Messages().empty());
}

// A number the file does not have, or no number at all, is refused with a
// message; the field then shows again the page the picture shows, and the
// page buttons count on from there.
TEST_F(MainFramePreviewTest, TypedPageNumbersOutsideTheFileAreRefusedAndTheFieldShowsThePageAgain) {
  ASSERT_TRUE(DropAndWait({testsupport::MakePdfInDir(source_dir_, "twelve.pdf", 12)}));
  ClickCell(0, 0);
  ASSERT_TRUE(WaitForPainted(1));
  TypeAndEnter(preview_->GetPageField(), "7");
  ASSERT_TRUE(WaitForPainted(7));
  EXPECT_EQ(range_->GetCurrentPage(), 7);

  for (const char* typed : {"0", "13", "999", "-2", "abc", "5x"}) {
    dialogs_.Clear();
    const int renders_before = Renders();
    TypeAndEnter(preview_->GetPageField(), typed);
    SettleRenders();
    EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{"Invalid format or out of range!"}) << typed;
    EXPECT_EQ(Field(), "7") << typed;
    EXPECT_EQ(preview_->GetPicturePage(), 7) << typed;
    EXPECT_EQ(range_->GetCurrentPage(), 7) << typed;
    EXPECT_EQ(Renders(), renders_before) << typed;
  }
  // A number typed but never confirmed does not count either.
  preview_->GetPageField()->ChangeValue("2");
  dialogtest::Click(preview_->GetNextButton());
  ASSERT_TRUE(WaitForPainted(8));
  EXPECT_EQ(Field(), "8");
  TypeAndEnter(preview_->GetPageField(), "999");
  dialogtest::Click(preview_->GetPreviousButton());
  ASSERT_TRUE(WaitForPainted(7));
  EXPECT_EQ(Field(), "7");
}

// A page that cannot be drawn keeps the picture it had; the field and the
// page "Current" applies go back to that picture's page.
TEST_F(MainFramePreviewTest, APageThatCannotBeDrawnLeavesTheFieldOnThePageShown) {
  ASSERT_TRUE(testsupport::MakePdfWithUnrenderablePage(source_dir_ + "/broken.pdf", 4, 3));
  ASSERT_TRUE(DropAndWait({source_dir_ + "/broken.pdf"}));
  ClickCell(0, 0);
  ASSERT_TRUE(WaitForPainted(1));
  dialogtest::Click(preview_->GetNextButton());
  ASSERT_TRUE(WaitForPainted(2));
  dialogtest::Click(preview_->GetNextButton());
  SettleRenders();
  EXPECT_EQ(preview_->GetPicturePage(), 2);
  EXPECT_EQ(Field(), "2");
  EXPECT_EQ(range_->GetCurrentPage(), 2);
}

// One pixel of a picture as text ("rgb(1, 2, 3)"), for comparing.
std::string PixelAt(const wxImage& image, const wxPoint& point) {
  return wxColour(image.GetRed(point.x, point.y), image.GetGreen(point.x, point.y), image.GetBlue(point.x, point.y))
      .GetAsString(wxC2S_CSS_SYNTAX)
      .utf8_string();
}

TEST_F(MainFramePreviewTest, PagesKeepTheirProportionsCentredInTheCardWithoutThePlaceholder) {
  testsupport::TestPdfOptions mixed;
  mixed.page_count = 3;
  mixed.mixed_sizes = true;
  ASSERT_TRUE(testsupport::MakeTestPdf(source_dir_ + "/mixed.pdf", mixed));
  ASSERT_TRUE(DropAndWait({source_dir_ + "/mixed.pdf"}));
  ClickCell(0, 0);
  ASSERT_TRUE(WaitForPainted(1));
  // The portrait placeholder of the skin, and the box pages are fitted
  // into: as high as the placeholder, as wide as the card.
  const wxRect area = preview_->GetPreviewArea();
  const wxRect box = preview_->GetPageBox();
  EXPECT_GT(box.width, area.width + 60);
  EXPECT_EQ(box.height, area.height);
  EXPECT_TRUE(wxRect(preview_->GetClientSize()).Contains(box));

  for (int page = 1; page <= 3; ++page) {
    if (page > 1) {
      dialogtest::Click(preview_->GetNextButton());
      ASSERT_TRUE(WaitForPainted(page));
    }
    const testsupport::TestPdfPageSize size = testsupport::TestPdfPageSizeOf(mixed, page - 1);
    const wxRect picture = preview_->GetPictureRect();
    EXPECT_TRUE(box.Contains(picture)) << page;
    EXPECT_TRUE(picture.width == box.width || picture.height == box.height) << page;
    EXPECT_NEAR(picture.width * size.height_pt / size.width_pt, picture.height, 1.0) << page;
    EXPECT_LE(std::abs((picture.x - box.x) - (box.GetRight() - picture.GetRight())), 1) << page;
    EXPECT_LE(std::abs((picture.y - box.y) - (box.GetBottom() - picture.GetBottom())), 1) << page;

    // On screen: paper inside the picture, and wherever the placeholder's
    // dashed frame and dark mat were and the page is not, the plain card
    // (as it is beside the placeholder at the same height).
    dialogtest::Settle(100);
    const wxImage shot = screencap::CaptureClientArea(preview_);
    const wxPoint paper(picture.GetRight() - 3, picture.y + 3);
    EXPECT_EQ(shot.GetRed(paper.x, paper.y), 255) << page;
    const wxPoint middle(area.x + area.width / 2, area.y + area.height / 2);
    const wxPoint outline[] = {{area.x, middle.y},     {area.GetRight(), middle.y}, {middle.x, area.y},
                               {middle.x, area.GetBottom()}, {area.x - 2, middle.y},      {middle.x, area.y - 2}};
    for (const wxPoint& point : outline) {
      if (picture.Contains(point)) continue;
      const wxPoint card(area.x - 8, point.y);
      EXPECT_EQ(PixelAt(shot, point), PixelAt(shot, card)) << page << ": placeholder at " << point.x << ","
                                                          << point.y;
    }
  }
  // The landscape page (Letter across) is wider than high and wider than
  // the portrait placeholder.
  dialogtest::Click(preview_->GetPreviousButton());
  ASSERT_TRUE(WaitForPainted(2));
  EXPECT_GT(preview_->GetPictureRect().width, preview_->GetPictureRect().height);
  EXPECT_GT(preview_->GetPictureRect().width, area.width + 60);
}

TEST_F(MainFramePreviewTest, RemovingTheShownRowEmptiesThePreviewAndOtherRowsLeaveIt) {
  ASSERT_TRUE(DropAndWait({testsupport::MakePdfInDir(source_dir_, "a.pdf", 3),
                           testsupport::MakePdfInDir(source_dir_, "b.pdf", 12),
                           testsupport::MakePdfInDir(source_dir_, "c.pdf", 5)}));
  ClickCell(1, 0);
  ASSERT_TRUE(WaitForPainted(1));
  EXPECT_EQ(CountLabel(), "/12");

  // Another row goes: b stays shown, now as row 0.
  SelectRows({0});
  list_->DeleteSelected();
  dialogtest::Settle(100);
  EXPECT_NE(preview_->GetPagePicture(), nullptr);
  EXPECT_EQ(CountLabel(), "/12");
  EXPECT_EQ(preview_->GetCurrentRow(), 0);
  // A click on b, where it is now, is a click on the file shown.
  ClickCell(0, 0);
  SettleRenders();
  EXPECT_EQ(Renders(), 1);
  ClickCell(1, 0);
  ASSERT_TRUE(WaitForPainted(1));
  EXPECT_EQ(CountLabel(), "/5");
  EXPECT_EQ(Renders(), 2);
  // A conversion locks the controls and gives them back.
  list_->Send(NOTIFY_CONVERT_LOCK);
  EXPECT_TRUE(ControlsDisabled());
  list_->Send(NOTIFY_CONVERT_UNLOCK);
  EXPECT_TRUE(ControlsEnabled());

  // The shown row goes: the preview empties.
  SelectRows({1});
  list_->DeleteSelected();
  dialogtest::Settle(150);
  EXPECT_EQ(preview_->GetPagePicture(), nullptr);
  EXPECT_EQ(preview_->GetPaintedPage(), 0);
  EXPECT_EQ(Field(), "1");
  EXPECT_EQ(CountLabel(), "----");
  EXPECT_TRUE(ControlsDisabled());
  EXPECT_EQ(preview_->GetCurrentRow(), -1);

  // Clear All empties it too.
  ClickCell(0, 0);
  ASSERT_TRUE(WaitForPainted(1));
  EXPECT_EQ(CountLabel(), "/12");
  list_->ClearAll();
  dialogtest::Settle(150);
  EXPECT_EQ(preview_->GetPagePicture(), nullptr);
  EXPECT_EQ(CountLabel(), "----");
  EXPECT_TRUE(ControlsDisabled());
  // An empty preview stays disabled when a conversion ends.
  list_->Send(NOTIFY_CONVERT_UNLOCK);
  EXPECT_TRUE(ControlsDisabled());
}

TEST_F(MainFramePreviewTest, HeavyPagesNeitherHoldTheWindowNorKeepItFromTheLastPageAskedFor) {
  testsupport::TestPdfOptions heavy;
  heavy.page_count = 5;
  heavy.slow_shapes = 60000;
  ASSERT_TRUE(testsupport::MakeTestPdf(source_dir_ + "/heavy.pdf", heavy));
  ASSERT_TRUE(DropAndWait({source_dir_ + "/heavy.pdf"}));
  ClickCell(0, 0);
  ASSERT_TRUE(WaitForPainted(1));

  std::vector<int> arrived;
  auto note_arrival = [&arrived](wxThreadEvent& event) {
    arrived.push_back(event.GetPayload<DomainRenderedPagePtr>()->GetPage());
    event.Skip();
  };
  preview_->Bind(wxEventTypeTag<wxThreadEvent>(EVT_PAGE_RENDERED), note_arrival);
  // Three quick clicks on next: the field counts on at once, and only the
  // last page asked for is rendered to the end and shown.
  for (int i = 0; i < 3; ++i) PressAtOnce(preview_->GetNextButton());
  EXPECT_EQ(Field(), "4");
  EXPECT_EQ(range_->GetCurrentPage(), 4);
  ASSERT_TRUE(WaitForPainted(4));
  dialogtest::Settle(100);
  EXPECT_EQ(arrived, std::vector<int>{4});

  // A page abandoned while it draws is cut short.
  const int cut_before = preview_->GetRenderer()->GetRendersCutShort();
  const int renders_before = Renders();
  preview_->ShowPage(5);
  ASSERT_TRUE(dialogtest::LoopUntil([&] { return Renders() > renders_before; }));
  preview_->ShowPage(2);
  ASSERT_TRUE(WaitForPainted(2));
  EXPECT_EQ(preview_->GetRenderer()->GetRendersCutShort(), cut_before + 1);
  preview_->Unbind(wxEventTypeTag<wxThreadEvent>(EVT_PAGE_RENDERED), note_arrival);

  // The window goes while a page draws: its worker goes with it.
  preview_->ShowPage(3);
  frame_->Destroy();
  ASSERT_TRUE(dialogtest::LoopUntil([] { return wxTopLevelWindows.IsEmpty(); }));
  frame_ = nullptr;
  EXPECT_TRUE(TaskThread::WaitForAll(testsupport::kPatienceMs));
}

// A click on another row while that row's page is still being drawn never
// leaves the earlier file's picture under the new file's page count.
TEST_F(MainFramePreviewTest, AnotherFilesPictureNeverStandsForTheClickedFile) {
  testsupport::TestPdfOptions heavy;
  heavy.page_count = 2;
  heavy.slow_shapes = 60000;
  ASSERT_TRUE(testsupport::MakeTestPdf(source_dir_ + "/heavy.pdf", heavy));
  ASSERT_TRUE(DropAndWait({testsupport::MakePdfInDir(source_dir_, "light.pdf", 7), source_dir_ + "/heavy.pdf"}));
  ClickCell(0, 0);
  ASSERT_TRUE(WaitForPainted(1));
  ASSERT_EQ(preview_->GetPicturePath(), wxString::FromUTF8(source_dir_ + "/light.pdf"));

  // The heavy row's page takes a while: until it arrives the preview shows
  // no picture at all.
  const int clicks_before = list_notes_.Count(NOTIFY_ROW_CLICKED);
  XyGrid* grid = list_->GetGrid();
  const wxRect cell = grid->CellToRect(1, 0);
  wxUIActionSimulator simulator;
  simulator.MouseMove(grid->GetGridWindow()->ClientToScreen(grid->CalcScrolledPosition(cell.GetPosition()) +
                                                            wxPoint(cell.width / 2, cell.height / 2)));
  simulator.MouseClick();
  ASSERT_TRUE(dialogtest::LoopUntil([&] { return list_notes_.Count(NOTIFY_ROW_CLICKED) > clicks_before; }));
  EXPECT_EQ(CountLabel(), "/2");
  EXPECT_TRUE(preview_->GetPagePicture() == nullptr ||
              preview_->GetPicturePath() == wxString::FromUTF8(source_dir_ + "/heavy.pdf"))
      << "showing " << preview_->GetPicturePath();
  EXPECT_TRUE(dialogtest::LoopUntil(
      [&] { return preview_->GetPicturePath() == wxString::FromUTF8(source_dir_ + "/heavy.pdf"); }));
  EXPECT_EQ(preview_->GetPicturePage(), 1);
}

TEST_F(MainFramePreviewTest, ReviewPictureOfALandscapePageAndAnAppliedRange) {
  testsupport::TestPdfOptions slides;
  slides.page_count = 8;
  slides.width_pt = 1024;
  slides.height_pt = 768;
  slides.image = true;
  ASSERT_TRUE(testsupport::MakeTestPdf(source_dir_ + "/slides.pdf", slides));
  ASSERT_TRUE(DropAndWait({source_dir_ + "/slides.pdf", testsupport::MakePdfInDir(source_dir_, "report.pdf", 12)}));
  ClickCell(0, 0);
  ASSERT_TRUE(WaitForPainted(1));
  dialogtest::Click(preview_->GetNextButton());
  ASSERT_TRUE(WaitForPainted(2));
  dialogtest::Click(range_->GetRangeRadio());
  dialogtest::Type(range_->GetRangeField(), "2-5,7");
  wxUIActionSimulator().Char(WXK_RETURN);
  dialogtest::Settle(200);
  EXPECT_EQ(list_->GetCellValue(0, 4), "2-5,7");
  EXPECT_TRUE(dialogtest::LayoutProblems(frame_).empty());
  for (const std::string& problem : dialogtest::LayoutProblems(frame_)) ADD_FAILURE() << problem;
  dialogtest::Settle(200);
  const wxImage shot = screencap::CaptureScreen(frame_->GetScreenRect());
  std::printf("[ PICTURE  ] %s\n", dialogtest::SaveReviewPicture(shot, "main-window-preview.png").c_str());
}

}  // namespace
}  // namespace mainframetest
