// Figures of the preview's speed, printed (never asserted: the machine
// decides the times): from a real click on a row or a page button to the
// page painted on screen, for the real-world PDFs of ../shared/pdfs, with
// where the time goes (delivery of the click, the render on the worker,
// the paint).
#include "gui/main_frame_fixture.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/uiaction.h>

#include "domain/domain_convert_pdf.h"
#include "domain/domain_events.h"
#include "domain/domain_page_renderer.h"
#include "gui/dialog_test_util.h"
#include "window/base/dh_bitmap_button.h"
#include "window/base/xy_grid.h"
#include "window/main_frame_raz2odavo.h"
#include "window/preview_window.h"
#include "window/select_window.h"

namespace mainframetest {
namespace {

using Clock = std::chrono::steady_clock;

// Handles events until `done` holds, checking every half millisecond;
// the time it took, or a negative number after 30 s.
double MillisecondsUntil(Clock::time_point start, const std::function<bool()>& done) {
  while (!done()) {
    if (Clock::now() - start > std::chrono::seconds(30)) return -1;
    wxTheApp->Yield(true);
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Sample {
  double ms;
  int page;
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

Sample Slowest(const std::vector<Sample>& samples) {
  Sample slowest{0, 0};
  for (const Sample& sample : samples)
    if (sample.ms > slowest.ms) slowest = sample;
  return slowest;
}

std::vector<double> Times(const std::vector<Sample>& samples) {
  std::vector<double> times;
  for (const Sample& sample : samples) times.push_back(sample.ms);
  return times;
}

TEST_F(MainFrameTest, PreviewPagesFromClickToScreen) {
  const std::string folder = std::string(TARNLY_SOURCE_DIR) + "/../shared/pdfs/";
  std::vector<std::string> files;
  for (const char* name : {"texlive-en.pdf", "GS9_Color_Management.pdf", "interface3.pdf", "tug2005.pdf"})
    if (wxFileName::FileExists(wxString::FromUTF8(folder + name))) files.push_back(folder + name);
  if (files.empty()) GTEST_SKIP() << "no PDFs in " << folder;
  ASSERT_TRUE(DropAndWait(files));
  ASSERT_EQ(list_->GetRowCount(), static_cast<int>(files.size()));

  PreviewWindow* preview = frame_->GetPreviewWindow();
  DomainPageRenderer* renderer = preview->GetRenderer();
  XyGrid* grid = list_->GetGrid();
  wxUIActionSimulator simulator;
  constexpr int kPagesPerFile = 60;
  constexpr int kPlainPages = 20;
  std::vector<Sample> all;

  for (int row = 0; row < list_->GetRowCount(); ++row) {
    const std::string name = list_->GetCellValue(row, 0).utf8_string();
    const int pages = wxAtoi(list_->GetCellValue(row, 2));
    // A click on the row: the file is opened and its first page drawn.
    grid->MakeCellVisible(row, 0);
    const wxRect cell = grid->CellToRect(row, 0);
    simulator.MouseMove(grid->GetGridWindow()->ClientToScreen(grid->CalcScrolledPosition(cell.GetPosition()) +
                                                              wxPoint(cell.width / 2, cell.height / 2)));
    dialogtest::Settle(100);
    const int renders_before = renderer->GetRendersStarted();
    // The list takes a row on the press; the simulator's own wait inside
    // MouseDown is left out, as below for the release.
    simulator.MouseDown();
    Clock::time_point start = Clock::now();
    const double first_ms = MillisecondsUntil(start, [&] {
      return renderer->GetRendersStarted() > renders_before && renderer->IsIdle() && preview->GetPaintedPage() == 1;
    });
    simulator.MouseUp();
    ASSERT_GE(first_ms, 0) << name;

    // Page after page with the next button, then the last page.
    std::vector<Sample> samples;
    Clock::time_point clicked;
    Clock::time_point arrived;
    auto note_click = [&clicked](wxCommandEvent& event) {
      clicked = Clock::now();
      event.Skip();
    };
    auto note_arrival = [&arrived](wxThreadEvent& event) {
      arrived = Clock::now();
      event.Skip();
    };
    preview->Bind(wxEVT_BUTTON, note_click);
    preview->Bind(wxEventTypeTag<wxThreadEvent>(EVT_PAGE_RENDERED), note_arrival);
    std::vector<double> to_click, to_arrival, to_paint;
    dialogtest::Settle(100);
    simulator.MouseMove(preview->GetNextButton()->GetScreenRect().GetPosition() + wxPoint(14, 11));
    dialogtest::Settle(100);
    for (int page = 2; page <= std::min(pages, kPagesPerFile); ++page) {
      // Timed from the release, where a click becomes one.
      simulator.MouseDown();
      dialogtest::Settle(15);
      // The simulator waits about 20 ms inside MouseUp before it returns,
      // without handling events; a real release has no such wait.
      simulator.MouseUp();
      start = Clock::now();
      const double ms = MillisecondsUntil(start, [&] { return preview->GetPaintedPage() == page; });
      ASSERT_GE(ms, 0) << name << " page " << page;
      samples.push_back({ms, page});
      to_click.push_back(std::chrono::duration<double, std::milli>(clicked - start).count());
      to_arrival.push_back(std::chrono::duration<double, std::milli>(arrived - clicked).count());
      to_paint.push_back(ms - std::chrono::duration<double, std::milli>(arrived - start).count());
      dialogtest::Settle(20);
    }
    preview->Unbind(wxEVT_BUTTON, note_click);
    preview->Unbind(wxEventTypeTag<wxThreadEvent>(EVT_PAGE_RENDERED), note_arrival);
    std::printf("[ FIGURES  ] %s: medians: release to click event %.1f ms, click event to picture %.1f ms, "
                "picture to painted %.1f ms\n",
                list_->GetCellValue(row, 0).utf8_str().data(), Median(to_click), Median(to_arrival), Median(to_paint));
    if (pages > kPagesPerFile) {
      simulator.MouseMove(preview->GetLastButton()->GetScreenRect().GetPosition() + wxPoint(14, 11));
      dialogtest::Settle(100);
      start = Clock::now();
      simulator.MouseClick();
      const double ms = MillisecondsUntil(start, [&] { return preview->GetPaintedPage() == pages; });
      ASSERT_GE(ms, 0) << name << " last page";
      samples.push_back({ms, pages});
    }
    const Sample slowest = Slowest(samples);
    std::printf("[ FIGURES  ] %s (%d pages): row click to page 1 %.0f ms; %zu page clicks: median %.1f ms, "
                "slowest %.1f ms (page %d)\n",
                name.c_str(), pages, first_ms, samples.size(), Median(Times(samples)), slowest.ms, slowest.page);
    all.insert(all.end(), samples.begin(), samples.end());
    all.push_back({first_ms, 1});

    // For comparison, the first pages drawn the plain way on this thread:
    // the file opened for every page, the page rendered at 96 dpi and
    // scaled down to the area.
    std::vector<Sample> plain;
    const wxString path = list_->GetCellValue(row, 6);
    const wxSize area = preview->GetPreviewArea().GetSize();
    for (int page = 1; page <= std::min(pages, kPlainPages); ++page) {
      start = Clock::now();
      int width = 0;
      int height = 0;
      unsigned char* pixels = list_->GetDriver() != nullptr
                                  ? static_cast<DomainConvertPDF*>(list_->GetDriver())->RenderPage(path, page, 0, 0,
                                                                                                    &width, &height)
                                  : nullptr;
      ASSERT_NE(pixels, nullptr) << name << " page " << page;
      const wxBitmap scaled(wxImage(width, height, pixels, false).Scale(area.x, area.y, wxIMAGE_QUALITY_NORMAL));
      plain.push_back({std::chrono::duration<double, std::milli>(Clock::now() - start).count(), page});
    }
    std::printf("[ FIGURES  ] %s, plain way, pages 1 to %zu: median %.1f ms, slowest %.1f ms\n", name.c_str(),
                plain.size(), Median(Times(plain)), Slowest(plain).ms);
  }
  EXPECT_EQ(renderer->GetDocumentsOpened(), static_cast<int>(files.size())) << "each file is opened once";
  const Sample slowest = Slowest(all);
  std::printf("[ FIGURES  ] all %zu clicks (row clicks included): median %.1f ms, slowest %.1f ms\n", all.size(),
              Median(Times(all)), slowest.ms);
}

}  // namespace
}  // namespace mainframetest
