// Conversion runs through the real PDF service: folders of images, the
// event stream the file list receives, stop requests and the run log.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

#include "common/file_util.h"
#include "domain/dh_grid_cell_render_command_event.h"
#include "domain/domain_convert_raz2odavo.h"
#include "domain/domain_events.h"
#include "domain/domain_option_values.h"
#include "domain/domain_run_state.h"
#include "domain/service/pdf_service.h"
#include "support/event_recorder.h"
#include "support/temp_home.h"
#include "support/test_pdf.h"

namespace {

using testsupport::RecordedEvent;
using Column = DomainConvertPDF::Column;

// Every cell event the driver sends must carry this id, which SetOwner passes on;
// ExpectProgressThenDone checks it on each one.
constexpr int kListId = 2006;
// SetUp stores this in OPTION_STATUS_COLUMN, and every cell event is expected to name this column.
constexpr int kStatusColumn = 5;

// Builds the wxString from UTF-8 bytes, so non-ASCII paths such as "Übung ü" keep their characters
// in what the driver sees.
wxString U(const std::string& text) { return wxString::FromUTF8(text); }

// Returns the path of the new PDF, ready for AddRow.
std::string MakePdf(const std::string& dir, const std::string& name, int pages) {
  return testsupport::MakePdfInDir(dir, name, pages);
}

// Pages that take a while each: a run of this file is still on when the
// test acts, however long the test's thread had to wait for a processor
// and however many workers render at once.
std::string MakeSlowPdf(const std::string& dir, const std::string& name, int pages) {
  return testsupport::MakePdfInDir(dir, name, pages, 20000);
}

// The files directly inside `folder`, sorted.
std::vector<wxString> FilesIn(const wxString& folder) {
  // A folder that cannot be opened gives an empty list, so a folder that was never made counts as
  // zero files.
  std::vector<wxString> files;
  wxDir dir(folder);
  if (!dir.IsOpened()) return files;
  wxString name;
  for (bool found = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); found; found = dir.GetNext(&name))
    files.push_back(folder + "/" + name);
  // The sort puts zero-padded page names in page order, for example second-01.png before
  // second-02.png, which the stop test relies on.
  std::sort(files.begin(), files.end());
  return files;
}

// The run log lines written after `offset` bytes of today's log.
std::vector<std::string> LogLinesSince(size_t offset) {
  // The whole log is read again on each call. The offset is clamped to the log's size, so an
  // offset past the end gives no lines instead of a bad substr.
  const std::string log = testsupport::ReadWholeFile(std::string(FileUtil::GetLogFile().utf8_str()));
  std::vector<std::string> lines;
  size_t start = std::min(offset, log.size());
  // Only lines ended by '\n' are returned; a last line still being written without its newline is
  // left out.
  for (size_t end; (end = log.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(log.substr(start, end - start));
  return lines;
}

// Taken just before a run, this is the offset that LogLinesSince later starts from.
size_t LogSize() { return testsupport::ReadWholeFile(std::string(FileUtil::GetLogFile().utf8_str())).size(); }

// "# HH:MM:SS " is the writer's; the rest is the entry.
std::string EntryOf(const std::string& line) { return line.size() > 11 ? line.substr(11) : line; }

// Each test gets new scratch folders and fresh option values. list_ is declared before driver_, so
// the driver is destroyed before the recorder it reports to.
class ConvertRun : public testing::Test {
 protected:
  // wxImage::LoadFile can only decode JPEG, TIFF, PNG, BMP and GIF once these handlers are
  // registered.
  static void SetUpTestSuite() { wxInitAllImageHandlers(); }

  // The option values outlive a single test, so each test sets them again. A test that changes
  // one, such as the source-folder mode, affects only itself.
  void SetUp() override {
    source_dir_ = testsupport::MakeScratchDir("sources");
    out_dir_ = testsupport::MakeScratchDir("out");
    DomainOptionValues::Set(OPTION_OUTPUT_DIR, U(out_dir_));
    DomainOptionValues::Set(OPTION_SAVE_IN_SOURCE_DIR, "0");
    DomainOptionValues::SetInt(OPTION_STATUS_COLUMN, kStatusColumn);
    DomainOptionValues::Set(OPTION_OUTPUT_TYPE, "0");
    driver_.SetOwner(&list_, kListId);
  }
  void TearDown() override {
    // A worker held by the recorder keeps the owner lock that detaching takes.
    list_.Release();
    // Detaching after Release lets a held worker finish its send, and no event reaches list_ after
    // the test ends.
    driver_.DetachOwner();
  }

  // A job row as the file list builds it: the loaded row's texts with the
  // chosen output type and page selection.
  void AddRow(DomainConvertJob& job, int row, const std::string& path, const wxString& type,
              const wxString& pages = wxString()) {
    // Loads the file on the calling thread. Each path is expected to give exactly one row.
    const auto rows = driver_.LoadFiles(U(path));
    ASSERT_EQ(rows->GetCount(), 1u);
    wxArrayString texts = (*rows)[0].GetTexts();
    texts[Column::kColumnOutputType] = type;
    // An empty selection keeps whatever page selection the loaded row already had.
    if (!pages.IsEmpty()) texts[Column::kColumnSelectedPage] = pages;
    job.AddRow(row, texts);
  }

  // Runs the job on a worker and waits for its finished event.
  int Run(std::unique_ptr<DomainConvertJob> job) {
    // EXPECT is used here instead of ASSERT because ASSERT only works in functions that return
    // void.
    EXPECT_TRUE(driver_.StartConvert(std::move(job)));
    EXPECT_TRUE(list_.WaitForCount(EVT_CONVERT_FINISHED, 1));
    // Waiting for the worker after the finished event means the files and the log are complete
    // before the test reads them.
    driver_.WaitForTasks();
    // The finished event's value is the number of rows that converted, as the tests read it: 5 of
    // 5, or 1 of 3 when two rows fail. The function gives -1 if no finished event was recorded.
    for (const RecordedEvent& event : list_.Events())
      if (event.type == EVT_CONVERT_FINISHED) return event.int_value;
    return -1;
  }

  // Progress below 100 and growing, then exactly one closing 100.
  void ExpectProgressThenDone(int row) {
    SCOPED_TRACE(testing::Message() << "row " << row);
    const auto cells = list_.CellEvents(row);
    ASSERT_GE(cells.size(), 2u) << "at least one progress event and the closing 100";
    // Starting below zero lets a first progress of 0 pass the strictly-growing check. For example,
    // 0, 28, 85 and then 100 pass, while 28, 28 does not.
    int last = -1;
    for (size_t i = 0; i + 1 < cells.size(); ++i) {
      EXPECT_EQ(cells[i].state, DhGridCellRenderCommandEvent::kProgress);
      EXPECT_LT(cells[i].int_value, 100);
      EXPECT_GT(cells[i].int_value, last);
      last = cells[i].int_value;
    }
    // Only the final event may reach 100; ProgressPercent never gives 100 itself.
    EXPECT_EQ(cells.back().state, DhGridCellRenderCommandEvent::kProgress);
    EXPECT_EQ(cells.back().int_value, 100);
    for (const RecordedEvent& cell : cells) {
      EXPECT_EQ(cell.column, kStatusColumn);
      EXPECT_EQ(cell.id, kListId);
    }
  }

  std::string source_dir_;
  std::string out_dir_;
  testsupport::EventRecorder list_;
  DomainConvertRAZ2ODAVO driver_;
};

// Indexes 0 to 5 map to the library's format codes, and any other index gives -1. ParseOutputType
// rejects empty text, numbers out of range, non-digits and trailing characters such as "2x".
TEST(ConvertFormats, OutputTypeIndexMapsToTheLibraryCode) {
  const int codes[] = {PDF_FORMAT_JPG, PDF_FORMAT_TIF, PDF_FORMAT_PNG, PDF_FORMAT_BMP, PDF_FORMAT_GIF, PDF_FORMAT_WEBP};
  for (int type = 0; type < 6; ++type) EXPECT_EQ(DomainConvertRAZ2ODAVO::FormatCodeOf(type), codes[type]);
  EXPECT_EQ(DomainConvertRAZ2ODAVO::FormatCodeOf(-1), -1);
  EXPECT_EQ(DomainConvertRAZ2ODAVO::FormatCodeOf(6), -1);
  for (const char* bad : {"", "6", "-1", "x", "2x"}) EXPECT_EQ(DomainConvertRAZ2ODAVO::ParseOutputType(bad), -1) << bad;
}

TEST(ConvertFormats, ProgressPercentGrowsWithThePagesAndStaysBelowHundred) {
  // The table pins the results: a finished row still reports below 100 (3/3 gives 85, 1/1 gives
  // 66). More done pages than total clamps like 3/3. A negative count or a zero total gives 0, and
  // a million of a million gives 99.
  const struct {
    int done, total, percent;
  } cases[] = {{0, 3, 0}, {1, 3, 28}, {3, 3, 85}, {1, 1, 66}, {5, 10, 47}, {9, 3, 85},
               {-1, 3, 0}, {1, 0, 0},  {1000000, 1000000, 99}};
  for (const auto& c : cases)
    EXPECT_EQ(DomainConvertRAZ2ODAVO::ProgressPercent(c.done, c.total), c.percent) << c.done << "/" << c.total;
}

TEST_F(ConvertRun, EveryOutputTypeWritesDecodableImagesOfTheSelectedPages) {
  struct Case {
    const char* type;
    wxBitmapType decoder;
  };
  // One row each for output types 0 to 4, with the wx decoder that must be able to read that
  // format back.
  const Case cases[] = {{"0", wxBITMAP_TYPE_JPEG},
                        {"1", wxBITMAP_TYPE_TIFF},
                        {"2", wxBITMAP_TYPE_PNG},
                        {"3", wxBITMAP_TYPE_BMP},
                        {"4", wxBITMAP_TYPE_GIF}};
  auto job = std::make_unique<DomainConvertJob>();
  for (int row = 0; row < 5; ++row) {
    const std::string path = MakePdf(source_dir_, "doc" + std::to_string(row) + ".pdf", 3);
    // Row 2 converts a selection; the others all pages.
    AddRow(*job, row, path, cases[row].type, row == 2 ? "1,3" : "");
  }

  // All five rows convert, so the finished event counts 5.
  EXPECT_EQ(Run(std::move(job)), 5);
  EXPECT_EQ(list_.Count(EVT_CONVERT_FINISHED), 1);
  for (int row = 0; row < 5; ++row) {
    SCOPED_TRACE(cases[row].type);
    ExpectProgressThenDone(row);
    const auto files = FilesIn(U(out_dir_ + "/doc" + std::to_string(row)));
    // Row 2's selection "1,3" writes 2 images of its 3 pages; the other rows write all 3.
    ASSERT_EQ(files.size(), row == 2 ? 2u : 3u);
    for (const wxString& file : files) {
      // This keeps wx from logging load errors; a bad file shows up only through the ASSERT.
      wxLogNull quiet;
      wxImage image;
      ASSERT_TRUE(image.LoadFile(file, cases[row].decoder)) << file;
      // A4 portrait: taller than wide, roughly 1 : 1.414.
      EXPECT_NEAR(static_cast<double>(image.GetHeight()) / image.GetWidth(), 842.0 / 595.0, 0.02);
    }
  }
}

// The same source twice must not share a folder: the second row's folder gets the "(1)" suffix.
TEST_F(ConvertRun, SameFileTwiceGetsTwoFoldersAndSourceFolderModeWritesBesideEachFile) {
  const std::string path = MakePdf(source_dir_, "twice.pdf", 1);
  auto job = std::make_unique<DomainConvertJob>();
  AddRow(*job, 0, path, "2");
  AddRow(*job, 1, path, "2");
  EXPECT_EQ(Run(std::move(job)), 2);
  EXPECT_EQ(FilesIn(U(out_dir_ + "/twice")).size(), 1u);
  EXPECT_EQ(FilesIn(U(out_dir_ + "/twice(1)")).size(), 1u);

  const std::string first_dir = testsupport::MakeScratchDir("beside-a");
  const std::string second_dir = testsupport::MakeScratchDir("beside-b");
  // With source-folder mode on and no output folder, each file's images go into a folder named
  // after it, beside the file.
  DomainOptionValues::Set(OPTION_SAVE_IN_SOURCE_DIR, "1");
  DomainOptionValues::Set(OPTION_OUTPUT_DIR, "");
  auto beside = std::make_unique<DomainConvertJob>();
  AddRow(*beside, 0, MakePdf(first_dir, "one.pdf", 2), "3");
  AddRow(*beside, 1, MakePdf(second_dir, "two.pdf", 1), "3");
  // A new recorder is needed because list_ already holds the first run's finished event, so
  // waiting on it would return at once.
  testsupport::EventRecorder second_list;
  driver_.SetOwner(&second_list, kListId);
  ASSERT_TRUE(driver_.StartConvert(std::move(beside)));
  ASSERT_TRUE(second_list.WaitForCount(EVT_CONVERT_FINISHED, 1));
  driver_.WaitForTasks();
  EXPECT_EQ(FilesIn(U(first_dir + "/one")).size(), 2u);
  EXPECT_EQ(FilesIn(U(second_dir + "/two")).size(), 1u);
}

// Row 0 is a text file named .pdf, row 1 has output type 7, and row 2 converts the same good file
// as JPG.
TEST_F(ConvertRun, FailedRowsAreReportedAndLoggedAndTheRunGoesOn) {
  ASSERT_TRUE(testsupport::MakeTextFile(source_dir_ + "/fake.pdf"));
  const std::string good = MakePdf(source_dir_, "Übung ü.pdf", 2);
  auto job = std::make_unique<DomainConvertJob>();
  AddRow(*job, 0, source_dir_ + "/fake.pdf", "2");
  AddRow(*job, 1, good, "7");  // no such output type
  AddRow(*job, 2, good, "0");
  const size_t log_start = LogSize();

  // Only row 2 converts, so the count is 1.
  EXPECT_EQ(Run(std::move(job)), 1);

  for (int row : {0, 1}) {
    const auto cells = list_.CellEvents(row);
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells.back().state, DhGridCellRenderCommandEvent::kFailed) << row;
    // The failed event says why, for the row's tool tip and the run's
    // closing message.
    EXPECT_EQ(cells.back().failure.source, U(row == 0 ? source_dir_ + "/fake.pdf" : good)) << row;
  }
  EXPECT_EQ(list_.CellEvents(1).back().failure.code, PDF_ERR_FORMAT);
  ExpectProgressThenDone(2);
  // Row 1 must fail before claiming a folder. Otherwise row 2, converting the same file, would
  // have been moved to "Übung ü(1)".
  EXPECT_FALSE(wxFileName::DirExists(U(out_dir_ + "/Übung ü(1)")))
      << "a row with an unknown output type leaves no folder";
  EXPECT_EQ(FilesIn(U(out_dir_ + "/Übung ü")).size(), 2u);

  const auto lines = LogLinesSince(log_start);
  // The five lines are Begin, the fake file's failure, row 1's failure, row 2's success and
  // Finish.
  ASSERT_EQ(lines.size(), 5u);
  // "# " starts the time prefix that EntryOf strips.
  for (const std::string& line : lines) EXPECT_EQ(line.substr(0, 2), "# ");
  EXPECT_EQ(EntryOf(lines[0]), "Begin [] [0]");
  const std::string fake_entry = EntryOf(lines[1]);
  // rfind at position 0 tests for a prefix only, since the library's code for the fake file is not
  // fixed here.
  EXPECT_EQ(fake_entry.rfind(source_dir_ + "/fake.pdf [" + out_dir_ + "/fake] [", 0), 0u) << fake_entry;
  EXPECT_NE(fake_entry, source_dir_ + "/fake.pdf [" + out_dir_ + "/fake] [0]") << "nonzero library code";
  // The reason follows the code, in words.
  EXPECT_NE(fake_entry.find("] the file changed since it was added to the list: the "), std::string::npos)
      << fake_entry;
  // Raw bytes: the non-ASCII path is in UTF-8.
  EXPECT_EQ(EntryOf(lines[2]),
            good + " [" + out_dir_ + "/Übung ü] [" + std::to_string(PDF_ERR_FORMAT) + "] unknown image format");
  EXPECT_EQ(EntryOf(lines[3]), good + " [" + out_dir_ + "/Übung ü] [0]");
  EXPECT_EQ(EntryOf(lines[4]), "Finish [] [0]");
}

// Delivered the way the file list gets them: queued and then processed.
TEST_F(ConvertRun, ZeroRowsStillLogBeginAndFinishAndFinishWithZero) {
  // A plain handler, not the recorder: the finished event is queued and only handled while
  // PumpUntil runs the event loop.
  wxEvtHandler list;
  std::vector<int> finished;
  list.Bind(wxEventTypeTag<wxCommandEvent>(EVT_CONVERT_FINISHED), [&](wxCommandEvent& event) {
    // The id is the 31 given to SetOwner below.
    EXPECT_EQ(event.GetId(), 31);
    finished.push_back(event.GetInt());
  });
  driver_.SetOwner(&list, 31);
  const size_t log_start = LogSize();

  ASSERT_TRUE(driver_.StartConvert(std::make_unique<DomainConvertJob>()));
  ASSERT_TRUE(testsupport::PumpUntil([&] { return !finished.empty(); }));
  driver_.WaitForTasks();

  // An empty job still sends exactly one finished event, with 0 rows converted.
  EXPECT_EQ(finished, std::vector<int>{0});
  const auto lines = LogLinesSince(log_start);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(EntryOf(lines[0]), "Begin [] [0]");
  EXPECT_EQ(EntryOf(lines[1]), "Finish [] [0]");
}

// The row under way when Stop comes shows 100% when all its pages were
// written after all, else "Stop" (never "Failed"), and its folder holds its
// first pages without a gap.
TEST_F(ConvertRun, StopDuringTheSecondOfThreeRowsLeavesTheThirdUntouched) {
  auto job = std::make_unique<DomainConvertJob>();
  AddRow(*job, 0, MakePdf(source_dir_, "first.pdf", 1), "2");
  // With 60 pages, the second row is normally still running when Stop arrives.
  AddRow(*job, 1, MakePdf(source_dir_, "second.pdf", 60), "2");
  AddRow(*job, 2, MakePdf(source_dir_, "third.pdf", 1), "2");
  const size_t log_start = LogSize();

  // The worker waits at the second row's first event until the stop is asked.
  list_.HoldWhen([](const RecordedEvent& event) { return event.row == 1; });
  ASSERT_TRUE(driver_.StartConvert(std::move(job)));
  // The order matters: wait until the worker is held, ask for the stop, then release it, so the
  // worker resumes with the stop already requested.
  ASSERT_TRUE(list_.WaitUntilHeld());
  driver_.Stop();
  list_.Release();
  ASSERT_TRUE(list_.WaitForCount(EVT_CONVERT_FINISHED, 1));
  driver_.WaitForTasks();

  // The first row ended before the stop, so it closed at 100.
  EXPECT_EQ(list_.CellEvents(0).back().int_value, 100);
  const auto second = list_.CellEvents(1);
  ASSERT_FALSE(second.empty());
  const RecordedEvent& outcome = second.back();
  // The worker may have written all 60 pages before it looked at the stop request; that row counts
  // as completed.
  const bool completed = outcome.state == DhGridCellRenderCommandEvent::kProgress && outcome.int_value == 100;
  EXPECT_TRUE(completed || outcome.state == DhGridCellRenderCommandEvent::kStopped);
  // A row the stop cut short is stopped, not failed: it is no failure to
  // report at the end of the run; a row it did not cut short is no stopped
  // row either.
  for (const RecordedEvent& event : second) EXPECT_NE(event.state, DhGridCellRenderCommandEvent::kFailed);
  EXPECT_EQ(std::count_if(second.begin(), second.end(),
                          [](const RecordedEvent& e) { return e.state == DhGridCellRenderCommandEvent::kStopped; }),
            completed ? 0 : 1);
  const std::vector<wxString> written = FilesIn(U(out_dir_ + "/second"));
  // Index page-1 must hold the page's own name. For example, three files must be exactly
  // second-01.png to second-03.png, so no page is missing between the written ones.
  for (size_t page = 1; page <= written.size(); ++page) {
    EXPECT_EQ(written[page - 1], U(out_dir_ + "/second") + wxString::Format("/second-%02d.png", static_cast<int>(page)));
  }
  if (completed) {
    EXPECT_EQ(written.size(), 60u);
  }
  // The third row never started: it has no cell events and no folder.
  EXPECT_TRUE(list_.CellEvents(2).empty());
  EXPECT_FALSE(wxFileName::DirExists(U(out_dir_ + "/third")));

  const auto events = list_.Events();
  ASSERT_EQ(events.back().type, EVT_CONVERT_FINISHED) << "the finished event comes last";
  // The count includes the second row only when it completed.
  EXPECT_EQ(events.back().int_value, completed ? 2 : 1);

  const auto lines = LogLinesSince(log_start);
  // The four lines are Begin, the first row, the second row and Finish; the third row writes no
  // log line.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(EntryOf(lines[3]), "Finish [] [0]");
  if (!completed) {
    // A row cut short logs PDF_ERR_CANCELLED with the word "stopped".
    EXPECT_EQ(EntryOf(lines[2]), source_dir_ + "/second.pdf [" + out_dir_ + "/second] [" +
                                     std::to_string(PDF_ERR_CANCELLED) + "] stopped");
  }

  // The next run is not cancelled by the old request.
  testsupport::EventRecorder next_list;
  // StartConvert must clear the old stop request, or this one-row run would end with 0 instead of
  // 1.
  driver_.SetOwner(&next_list, kListId);
  auto again = std::make_unique<DomainConvertJob>();
  AddRow(*again, 0, source_dir_ + "/third.pdf", "2");
  ASSERT_TRUE(driver_.StartConvert(std::move(again)));
  ASSERT_TRUE(next_list.WaitForCount(EVT_CONVERT_FINISHED, 1));
  driver_.WaitForTasks();
  EXPECT_EQ(next_list.Events().back().int_value, 1);
}

// The first row is slow, so the run is still on when the owner detaches.
TEST_F(ConvertRun, NoEventReachesAnOwnerAfterItDetached) {
  auto job = std::make_unique<DomainConvertJob>();
  AddRow(*job, 0, MakeSlowPdf(source_dir_, "long.pdf", 2), "0");
  AddRow(*job, 1, MakePdf(source_dir_, "after.pdf", 1), "0");
  const size_t log_start = LogSize();

  ASSERT_TRUE(driver_.StartConvert(std::move(job)));
  ASSERT_TRUE(list_.WaitUntil([](const std::vector<RecordedEvent>& events) { return !events.empty(); }));
  driver_.DetachOwner();
  // Counted right after detaching; no event may be added after this point.
  const size_t seen_at_detach = list_.Events().size();
  driver_.WaitForTasks();

  EXPECT_EQ(list_.Events().size(), seen_at_detach);
  EXPECT_EQ(list_.Count(EVT_CONVERT_FINISHED), 0);
  const auto lines = LogLinesSince(log_start);
  // Begin, two row lines and Finish: detaching ends the events, not the run.
  ASSERT_EQ(lines.size(), 4u) << "the run itself went on to its end";
  EXPECT_EQ(EntryOf(lines[3]), "Finish [] [0]");
}

// The driver is on the heap so that reset can destroy it while its worker runs.
TEST_F(ConvertRun, DestroyingTheDriverStopsTheRunAndWaitsForItsWorker) {
  auto driver = std::make_unique<DomainConvertRAZ2ODAVO>();
  testsupport::EventRecorder list;
  driver->SetOwner(&list, kListId);
  auto job = std::make_unique<DomainConvertJob>();
  AddRow(*job, 0, MakeSlowPdf(source_dir_, "big.pdf", 4), "2");
  AddRow(*job, 1, MakePdf(source_dir_, "never.pdf", 1), "2");
  const size_t log_start = LogSize();

  ASSERT_TRUE(driver->StartConvert(std::move(job)));
  ASSERT_TRUE(list.WaitUntil([](const std::vector<RecordedEvent>& events) { return !events.empty(); }));
  // The checks below read the log with no further waiting, so this must return only after the
  // worker has ended.
  driver.reset();

  // The worker is done by now: its last log line is written, the second
  // row never started and nothing more arrives.
  const auto lines = LogLinesSince(log_start);
  // Begin, the slow row's line and Finish; the second row never ran.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(EntryOf(lines[2]), "Finish [] [0]");
  EXPECT_FALSE(wxFileName::DirExists(U(out_dir_ + "/never")));
  EXPECT_EQ(list.Count(EVT_CONVERT_FINISHED), 0);
}

// Events per second the file list has to draw during a long row.
TEST_F(ConvertRun, LongRunShowsProgressWithoutFloodingTheQueue) {
  auto job = std::make_unique<DomainConvertJob>();
  AddRow(*job, 0, MakePdf(source_dir_, "three-hundred.pdf", 300), "0");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Run(std::move(job)), 1);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  ExpectProgressThenDone(0);
  const auto cells = list_.CellEvents(0);
  // Every cell event except the closing 100.
  const size_t progress_events = cells.size() - 1;
  EXPECT_GE(progress_events, 2u) << "a long row shows progress while it runs";
  // Gaps are measured only between progress events; the gap to the closing 100 is not checked. Up
  // to 5 ms less than the interval is allowed.
  for (size_t i = 1; i < progress_events; ++i) {
    const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(cells[i].arrived - cells[i - 1].arrived);
    EXPECT_GE(gap.count(), DomainConvertRAZ2ODAVO::kProgressIntervalMs - 5) << "event " << i;
  }
  // The rate counts all events and is only printed and recorded; no limit is asserted on it.
  const double rate = list_.Events().size() / seconds;
  std::cout << "[ RATE     ] 300 pages: " << list_.Events().size() << " events in " << seconds << " s = " << rate
            << " events/s\n";
  RecordProperty("events_per_second", std::to_string(rate));
}

}  // namespace

namespace {

// Smoke test on the real-world documents shipped beside the repository.
TEST_F(ConvertRun, RealWorldPdfsLoadWithTheirPageCountsAndTheLongestConverts) {
  const std::string shared = std::string(TARNLY_SOURCE_DIR) + "/../shared/pdfs";
  // The test is skipped, not failed, when the shared documents are absent.
  if (!wxFileName::DirExists(U(shared))) GTEST_SKIP() << "no real-world PDFs at " << shared;
  const struct {
    const char* name;
    const char* pages;
  } documents[] = {{"texlive-en.pdf", "46"},
                   {"GS9_Color_Management.pdf", "42"},
                   {"interface3.pdf", "345"},
                   {"tug2005.pdf", "19"}};
  wxString paths;
  // The paths are joined with "|", including a trailing one, and loaded in one call. The rows are
  // read back by index as if they kept this order.
  for (const auto& document : documents) paths += U(shared + "/" + document.name) + "|";
  const auto rows = driver_.LoadFiles(paths);
  ASSERT_EQ(rows->GetCount(), 4u);
  for (size_t i = 0; i < rows->GetCount(); ++i) {
    SCOPED_TRACE(documents[i].name);
    EXPECT_EQ((*rows)[i].GetState(), FileRowInfo::kReady);
    // Page counts are compared as the text the cell holds.
    EXPECT_EQ((*rows)[i].GetText(Column::kColumnTotalPages), documents[i].pages);
  }

  auto job = std::make_unique<DomainConvertJob>();
  // Index 2 is interface3.pdf, converted with its loaded texts unchanged.
  job->AddRow(0, (*rows)[2].GetTexts());  // all 345 pages, output type "0" (JPG)
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Run(std::move(job)), 1);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ExpectProgressThenDone(0);
  EXPECT_EQ(FilesIn(U(out_dir_ + "/interface3")).size(), 345u);
  std::cout << "[ RATE     ] interface3.pdf, 345 pages: " << list_.Events().size() << " events in " << seconds
            << " s = " << list_.Events().size() / seconds << " events/s\n";
}

}  // namespace
