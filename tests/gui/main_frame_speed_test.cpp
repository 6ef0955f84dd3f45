// Figures of the window's speed, printed (never asserted: the machine
// decides the times): a folder of 1,000 PDFs loaded into the list, with the
// longest time the interface thread did not answer, and a conversion from
// the window against the command-line converter on the same file.
#include "gui/main_frame_fixture.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <wx/filename.h>
#include <wx/timer.h>

#include "gui/dialog_test_util.h"
#include "support/temp_home.h"
#include "support/test_pdf.h"
#include "window/base/xy_grid.h"
#include "window/main_frame_raz2odavo.h"
#include "window/select_window.h"

namespace mainframetest {
namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The longest gap between two ticks of a 5 ms timer on the interface
// thread: how long the window could not answer.
class StallMeter {
 public:
  StallMeter() {
    timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
      const Clock::time_point now = Clock::now();
      longest_ms_ = std::max(longest_ms_, std::chrono::duration<double, std::milli>(now - last_).count());
      last_ = now;
    });
    last_ = Clock::now();
    timer_.Start(5);
  }
  double LongestMs() const { return longest_ms_; }

 private:
  wxTimer timer_;
  Clock::time_point last_;
  double longest_ms_ = 0;
};

TEST_F(MainFrameTest, ThousandFilesLoadWithoutFreezingTheWindow) {
  const std::string folder = testsupport::MakeScratchDir("thousand");
  testsupport::TestPdfOptions options;
  options.drawing = false;
  for (int i = 0; i < 1000; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/file-%04d.pdf", i);
    ASSERT_TRUE(testsupport::MakeTestPdf(folder + name, options));
  }

  StallMeter stalls;
  const Clock::time_point start = Clock::now();
  list_->LoadFolder(wxString::FromUTF8(folder));
  ASSERT_TRUE(WaitUntilIdle());
  list_->GetGrid()->Update();  // painted, not only queued
  const double load_ms = MillisecondsSince(start);
  const double longest_stall_ms = stalls.LongestMs();

  ASSERT_EQ(list_->GetRowCount(), 1000);
  EXPECT_EQ(list_->GetCellValue(0, 0), "file-0000.pdf");
  EXPECT_EQ(list_->GetCellValue(999, 0), "file-0999.pdf");

  // Scrolling through all of them, as a user dragging the bar would: the
  // slowest step from one scroll position to the rows painted there.
  double slowest_scroll_ms = 0;
  for (int row = 0; row < 1000; row += 50) {
    const Clock::time_point step = Clock::now();
    list_->GetGrid()->MakeCellVisible(row, 0);
    list_->GetGrid()->Update();
    slowest_scroll_ms = std::max(slowest_scroll_ms, MillisecondsSince(step));
    dialogtest::Settle(10);
  }

  std::printf("[ FIGURES  ] 1000 files: folder chosen to last row shown %.0f ms; longest interface stall %.0f ms; "
              "slowest of 20 scroll steps %.1f ms\n",
              load_ms, longest_stall_ms, slowest_scroll_ms);
  RecordProperty("load_ms", std::to_string(load_ms));
  RecordProperty("longest_stall_ms", std::to_string(longest_stall_ms));
}

// Notes when the list tells that a run ended.
class EndWatcher : public CjxObserver {
 public:
  explicit EndWatcher(Clock::time_point* ended) : ended_(ended) {}
  void Update(CjxSubject* subject, void*) override {
    if (subject->GetCode() == NOTIFY_CONVERT_ENDED) *ended_ = Clock::now();
  }

 private:
  Clock::time_point* ended_;
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

TEST_F(MainFrameTest, ConversionFromTheWindowKeepsUpWithTheConverter) {
  const std::string pdf = std::string(TARNLY_SOURCE_DIR) + "/../shared/pdfs/texlive-en.pdf";
  if (!wxFileName::FileExists(wxString::FromUTF8(pdf))) GTEST_SKIP() << "no " << pdf;
  const std::string converter = testsupport::StageDir() + "/bin/tarnly-convert";

  std::vector<double> window_ms;
  std::vector<double> converter_ms;
  ASSERT_TRUE(DropAndWait({pdf}));
  // Timed from Start to the moment the window hears the run ended.
  Clock::time_point ended;
  EndWatcher watcher(&ended);
  list_->Attach(&watcher);
  for (int run = 0; run < 5; ++run) {
    const std::string out = testsupport::MakeScratchDir("converter-out");
    const Clock::time_point converter_start = Clock::now();
    ASSERT_EQ(std::system(("'" + converter + "' -f jpg -o '" + out + "' '" + pdf + "' >/dev/null").c_str()), 0);
    converter_ms.push_back(MillisecondsSince(converter_start));

    const Clock::time_point window_start = Clock::now();
    list_->ConvertAll();
    ASSERT_TRUE(WaitUntilIdle());
    window_ms.push_back(std::chrono::duration<double, std::milli>(ended - window_start).count());
  }
  list_->Detach(&watcher);
  for (size_t i = 0; i < window_ms.size(); ++i) std::printf("[ RUN %zu    ] window %.0f ms, converter %.0f ms\n", i, window_ms[i], converter_ms[i]);
  EXPECT_EQ(FilesIn(out_dir_ + "/texlive-en(4)").size(), 46u);
  std::printf("[ FIGURES  ] texlive-en.pdf, 46 pages, JPEG at 150 dpi, median of 5: Start to finished %.0f ms, "
              "tarnly-convert %.0f ms\n",
              Median(window_ms), Median(converter_ms));
}

}  // namespace
}  // namespace mainframetest
