// Hostile documents in the main window: a page tree that lies about its
// size, a file without a header, pages beyond their memory and time
// budgets, and Stop while pages are under way.
#include "gui/main_frame_fixture.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "domain/domain_convert_raz2odavo.h"
#include "domain/domain_output_settings.h"
#include "gui/dialog_test_util.h"
#include "support/hostile_pdf.h"
#include "support/processor_time.h"
#include "window/base/dh_radio_button.h"
#include "window/base/dh_word_button.h"
#include "window/base/zq_grid_cell_renderer.h"
#include "window/main_frame_raz2odavo.h"
#include "window/output_window.h"
#include "window/select_window.h"
#include "window/zq_page_range_window.h"

namespace mainframetest {
namespace {

namespace fs = std::filesystem;

constexpr int kTotalPages = 2;
constexpr int kSelectedPage = 4;

std::string Write(const std::string& path, const testsupport::HostilePdf& pdf) {
  EXPECT_TRUE(pdf.Write(path)) << path;
  return path;
}

class MainFrameHostileTest : public MainFrameTest {
 protected:
  void TearDown() override {
    DomainOutputSettings::SetPageTimeout(DomainOutputSettings::kDefaultPageTimeout);
    DomainConvertRAZ2ODAVO::SetStopGrace(0);
    MainFrameTest::TearDown();
  }
};

// The row of a page tree that claims billions of pages shows the page it
// holds and says the file is damaged; a file without a header joins the
// list like any other; both convert.
TEST_F(MainFrameHostileTest, DamagedAndHeaderlessFilesShowTheirRealPagesAndConvert) {
  testsupport::HostilePdf lie;
  lie.pages = {testsupport::PlainPage(1)};
  lie.claimed_pages = "9999999999";
  testsupport::HostilePdf bare;
  bare.pages = {testsupport::PlainPage(1), testsupport::PlainPage(2)};
  bare.header = "";
  ASSERT_TRUE(DropAndWait({Write(source_dir_ + "/lie.pdf", lie), Write(source_dir_ + "/bare.pdf", bare)}));
  EXPECT_TRUE(dialogs_.Messages().empty());
  ASSERT_EQ(list_->GetRowCount(), 2);
  EXPECT_EQ(list_->GetCellValue(0, kTotalPages), "1 (damaged)");
  EXPECT_EQ(list_->GetCellValue(0, kSelectedPage), "1-1");
  EXPECT_EQ(list_->GetCellValue(1, kTotalPages), "2");
  EXPECT_EQ(list_->GetCellValue(1, kSelectedPage), "1-2");

  // "All" counts the pages the damaged file holds.
  ClickCell(0, 0);
  list_->SetCellValue(0, kSelectedPage, "1");
  SelectRows({0});
  dialogtest::Click(frame_->GetPageRangeWindow()->GetCurrentRadio());
  EXPECT_EQ(list_->GetCellValue(0, kSelectedPage), "1");
  dialogtest::Click(frame_->GetPageRangeWindow()->GetAllRadio());
  EXPECT_EQ(list_->GetCellValue(0, kSelectedPage), "1-1");

  list_->ConvertAll();
  ASSERT_TRUE(WaitUntilIdle());
  ASSERT_TRUE(dialogtest::LoopUntil([this] { return StatusOf(1)->GetText() == "100%"; }));
  EXPECT_EQ(StatusOf(0)->GetText(), "100%");
  EXPECT_EQ(FilesIn(out_dir_ + "/lie"), std::vector<std::string>{"lie-1.jpg"});
  EXPECT_EQ(FilesIn(out_dir_ + "/bare"), (std::vector<std::string>{"bare-1.jpg", "bare-2.jpg"}));
}

// With the time limit of the Output page at five seconds, a page that draws
// far longer is cut off, and a page that needs more memory than a worker's
// budget fails (long before its time is up): both are named in the run log
// and the others are written.
TEST_F(MainFrameHostileTest, PagesBeyondTheirBudgetsFailAloneAndTheLogNamesThem) {
  testsupport::HostilePdf pdf;
  pdf.pages = {testsupport::PlainPage(1), testsupport::SlowPage(20000), testsupport::GreedyPage(),
               testsupport::PlainPage(4)};
  ASSERT_TRUE(DropAndWait({Write(source_dir_ + "/bombs.pdf", pdf)}));
  DomainOutputSettings::SetPageTimeout(5);
  const size_t log_start = LogSize();

  list_->ConvertAll();
  ASSERT_TRUE(WaitUntilIdle());
  ASSERT_TRUE(dialogtest::LoopUntil([this] { return StatusOf(0)->GetText() == "Failed"; }));
  EXPECT_EQ(FilesIn(out_dir_ + "/bombs"), (std::vector<std::string>{"bombs-1.jpg", "bombs-4.jpg"}));
  // The row's line in the run log says why it failed.
  const std::vector<std::string> log = LogEntriesSince(log_start);
  ASSERT_EQ(log.size(), 3u) << testing::PrintToString(log);
  const std::string row = log[1];
  EXPECT_NE(row.find("page 3 needed more than the 1024 MB of memory a page may use"), std::string::npos) << row;
  EXPECT_NE(row.find("page 2 took longer than the 5 s a page may take and was cut off"), std::string::npos) << row;
}

// Stop while a slow first page is drawn and the next pages are already
// written: the slow page cannot finish within the short grace and is cut
// off, so the pages after it go too and the folder holds no gap.  The run
// ends at once: less than a processor second of work after the click.
TEST_F(MainFrameHostileTest, StopLeavesNoPageAfterOneThatIsMissing) {
  testsupport::HostilePdf pdf;
  pdf.pages = {testsupport::SlowPage(), testsupport::PlainPage(2), testsupport::PlainPage(3)};
  ASSERT_TRUE(DropAndWait({Write(source_dir_ + "/gap.pdf", pdf)}));

  list_->ConvertAll();
  ASSERT_TRUE(dialogtest::LoopUntil([this] { return fs::exists(out_dir_ + "/gap/gap-2.jpg"); }));
  const double clicked = testsupport::ProcessorSeconds();
  dialogtest::Click(output_->GetStopButton());
  ASSERT_TRUE(WaitUntilIdle());
  const double seconds = testsupport::ProcessorSeconds() - clicked;
  EXPECT_LT(seconds, 1.0) << "processor seconds after the click";
  ASSERT_TRUE(dialogtest::LoopUntil([this] { return StatusOf(0)->GetText() == "Stop"; }));
  EXPECT_TRUE(FilesIn(out_dir_ + "/gap").empty());
}

// Stop while the last pages of a row are under way: they are finished, and
// the row, whose every page was written, shows 100%.  The pages may take as
// long as they need (a loaded machine draws them slowly), so the run ends
// when they are written, never at the short grace a user gets.
TEST_F(MainFrameHostileTest, ARowWhosePagesWereAllWrittenShows100PercentAfterStop) {
  DomainConvertRAZ2ODAVO::SetStopGrace(testsupport::kPatienceMs);
  testsupport::HostilePdf pdf;
  pdf.pages = {testsupport::SlowPage(8), testsupport::SlowPage(8)};
  ASSERT_TRUE(DropAndWait({Write(source_dir_ + "/done.pdf", pdf)}));

  list_->ConvertAll();
  // The row shows progress once its pages were handed to the workers.
  ASSERT_TRUE(dialogtest::LoopUntil([this] { return StatusOf(0)->GetText().EndsWith("%"); }));
  ASSERT_TRUE(list_->IsBusy()) << "the pages were done before Stop could be pressed";
  dialogtest::Click(output_->GetStopButton());
  ASSERT_TRUE(WaitUntilIdle());
  ASSERT_TRUE(dialogtest::LoopUntil([this] { return StatusOf(0)->GetText() != "0%"; }));
  EXPECT_EQ(StatusOf(0)->GetText(), "100%");
  EXPECT_EQ(FilesIn(out_dir_ + "/done"), (std::vector<std::string>{"done-1.jpg", "done-2.jpg"}));
}

}  // namespace
}  // namespace mainframetest
