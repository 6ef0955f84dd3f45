// What load and conversion tasks must survive: exceptions in a task, a
// second start during a run, an empty or taken output folder, and file
// names that are not UTF-8.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <new>
#include <string>

#include <wx/filename.h>

#include "common/platform_util.h"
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
namespace fs = std::filesystem;

constexpr int kStatusColumn = 5;

wxString U(const std::string& text) { return wxString::FromUTF8(text); }

// Counts every entry directly in the folder, files and folders alike. If the folder is missing,
// the first error ends the loop and the count is 0.
size_t FileCount(const std::string& folder) {
  std::error_code error;
  size_t count = 0;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) ++count;
  return count;
}

// A driver whose loader or conversion runs out of memory.
class ThrowingDriver : public DomainConvertRAZ2ODAVO {
 public:
  // Waiting here, before the base destructor runs, keeps a running task from calling these
  // overrides on a partly destroyed object.
  ~ThrowingDriver() override { StopAndWait(); }
  // Both overrides throw std::bad_alloc, so every load and every conversion task fails the same
  // way.
  std::unique_ptr<FileRowArray> LoadFiles(const wxString&) override { throw std::bad_alloc(); }
  int ConvertRows(DomainTaskRecord&) override { throw std::bad_alloc(); }
};

class ConvertTaskFaults : public testing::Test {
 protected:
  void SetUp() override {
    source_dir_ = testsupport::MakeScratchDir("sources");
    out_dir_ = testsupport::MakeScratchDir("out");
    DomainOptionValues::Set(OPTION_OUTPUT_DIR, U(out_dir_));
    DomainOptionValues::Set(OPTION_SAVE_IN_SOURCE_DIR, "0");
    DomainOptionValues::SetInt(OPTION_STATUS_COLUMN, kStatusColumn);
    // Output type "2" applies to every row built by JobOf.
    DomainOptionValues::Set(OPTION_OUTPUT_TYPE, "2");
    driver_.SetOwner(&list_, 2006);
  }
  void TearDown() override {
    // A worker held by the recorder keeps the owner lock that detaching takes.
    list_.Release();
    driver_.DetachOwner();
  }

  std::unique_ptr<DomainConvertJob> JobOf(const wxString& path) {
    auto job = std::make_unique<DomainConvertJob>();
    // Loads the file on the calling thread. Any count other than one leaves the job empty and
    // records a failure.
    const auto rows = driver_.LoadFiles(path);
    EXPECT_EQ(rows->GetCount(), 1u);
    if (rows->GetCount() == 1) job->AddRow(0, (*rows)[0].GetTexts());
    return job;
  }

  // Runs `job` to its end; the last cell event of row 0.
  RecordedEvent RunToEnd(std::unique_ptr<DomainConvertJob> job) {
    EXPECT_TRUE(driver_.StartConvert(std::move(job)));
    EXPECT_TRUE(list_.WaitForCount(EVT_CONVERT_FINISHED, 1));
    driver_.WaitForTasks();
    const auto cells = list_.CellEvents(0);
    // Gives a default RecordedEvent when row 0 got no cell event.
    return cells.empty() ? RecordedEvent() : cells.back();
  }

  std::string source_dir_;
  std::string out_dir_;
  testsupport::EventRecorder list_;
  DomainConvertRAZ2ODAVO driver_;
};

TEST_F(ConvertTaskFaults, TasksThatRunOutOfMemoryStillEndAndSayTheyEnded) {
  const std::string pdf = testsupport::MakePdfInDir(source_dir_, "a.pdf", 1);
  ThrowingDriver driver;
  testsupport::EventRecorder list;
  driver.SetOwner(&list, 2006);

  // One file load, one folder load and one empty conversion are started, and each task throws.
  ASSERT_TRUE(driver.StartLoadFiles(U(pdf) + "|"));
  ASSERT_TRUE(driver.StartLoadFolder(U(source_dir_)));
  ASSERT_TRUE(driver.StartConvert(std::make_unique<DomainConvertJob>()));
  ASSERT_TRUE(list.WaitForCount(EVT_FILES_LOADED, 2));
  ASSERT_TRUE(list.WaitForCount(EVT_CONVERT_FINISHED, 1));
  driver.WaitForTasks();

  for (const RecordedEvent& event : list.Events()) {
    // Each of the two loaded events and the finished event carries 0, and none carries rows.
    EXPECT_EQ(event.int_value, 0) << "nothing loaded, nothing converted";
    EXPECT_FALSE(event.rows);
  }
  // The thrown conversion must still clear the running state.
  EXPECT_FALSE(driver.IsConverting()) << "a new run can start";
  driver.DetachOwner();
}

TEST_F(ConvertTaskFaults, SecondStartDuringARunIsRefusedAndKeepsTheStopRequest) {
  const std::string slow = testsupport::MakePdfInDir(source_dir_, "slow.pdf", 60);
  // The worker waits, once a page is written, until the test has acted: the
  // run is then surely on, and its folder holds an image to keep.
  list_.HoldWhen([](const RecordedEvent& event) {
    return event.type == EVT_CELL_RENDER && event.state == DhGridCellRenderCommandEvent::kProgress &&
           event.int_value > 0;
  });
  ASSERT_TRUE(driver_.StartConvert(JobOf(U(slow))));
  ASSERT_TRUE(list_.WaitUntilHeld());
  // Stop is asked while the worker is held, so the second start meets a run that is still on.
  driver_.Stop();

  // The refused start must leave the pending stop request in place.
  EXPECT_FALSE(driver_.StartConvert(JobOf(U(slow))));
  EXPECT_TRUE(DomainRunState::IsStopRequested());
  list_.Release();

  ASSERT_TRUE(list_.WaitForCount(EVT_CONVERT_FINISHED, 1));
  driver_.WaitForTasks();
  EXPECT_EQ(list_.CellEvents(0).back().state, DhGridCellRenderCommandEvent::kStopped);
  EXPECT_EQ(list_.Count(EVT_CONVERT_FINISHED), 1) << "the refused start queued nothing";
  // Only the "slow" folder exists; a "slow(1)" would mean the refused start made a folder.
  EXPECT_EQ(FileCount(out_dir_), 1u) << "the refused start made no folder";
  EXPECT_GE(FileCount(out_dir_ + "/slow"), 1u) << "the stopped run kept its whole images";
}

TEST_F(ConvertTaskFaults, EmptyOutputFolderFailsTheRowInsteadOfWritingIntoTheCurrentFolder) {
  const std::string pdf = testsupport::MakePdfInDir(source_dir_, "here.pdf", 1);
  const std::string current = testsupport::MakeScratchDir("current");
  const fs::path before = fs::current_path();
  // The current folder is a scratch folder, so any file written into it would show up in the
  // count.
  fs::current_path(current);
  DomainOptionValues::Set(OPTION_OUTPUT_DIR, "");

  const RecordedEvent last = RunToEnd(JobOf(U(pdf)));
  // The working folder is restored right after the run, before any check.
  fs::current_path(before);

  EXPECT_EQ(last.state, DhGridCellRenderCommandEvent::kFailed);
  EXPECT_EQ(FileCount(current), 0u);
  // An empty folder joined with "/here" would name a folder at the root; none may appear there.
  EXPECT_FALSE(fs::exists("/here"));
}

TEST_F(ConvertTaskFaults, TakenOutputNamesAreSkippedAlsoWhenAFileHoldsTheName) {
  const std::string pdf = testsupport::MakePdfInDir(source_dir_, "doc.pdf", 2);
  // A plain file already holds the name "doc", so the images must go to "doc(1)".
  testsupport::WriteWholeFile(out_dir_ + "/doc", "a file, not a folder");

  const RecordedEvent last = RunToEnd(JobOf(U(pdf)));

  EXPECT_EQ(last.int_value, 100);
  EXPECT_EQ(FileCount(out_dir_ + "/doc(1)"), 2u);
}

TEST_F(ConvertTaskFaults, NameThatIsNotUtf8LoadsFromItsFolderAndConverts) {
  const std::string folder = testsupport::MakeScratchDir("latin1");
  const std::string name = "caf\xe9";  // Latin-1, not UTF-8
  ASSERT_TRUE(testsupport::MakeTestPdf(folder + "/" + name + ".pdf", [] {
    testsupport::TestPdfOptions options;
    options.page_count = 2;
    return options;
  }()));

  // The folder's bytes are converted with the file-name encoding, the same way the file's own name
  // is read.
  ASSERT_TRUE(driver_.StartLoadFolder(wxString(folder.c_str(), *wxConvFileName)));
  ASSERT_TRUE(list_.WaitForCount(EVT_FILES_LOADED, 1));
  driver_.WaitForTasks();
  const auto loaded = list_.Events();
  ASSERT_EQ(loaded.size(), 1u);
  ASSERT_TRUE(loaded[0].rows);
  ASSERT_EQ(loaded[0].rows->GetCount(), 1u);
  const FileRowInfo& row = (*loaded[0].rows)[0];
  // The file opened, so the row is ready and reads 2 pages.
  ASSERT_EQ(row.GetState(), FileRowInfo::kReady) << "the file opened by its own bytes";
  EXPECT_EQ(row.GetText(DomainConvertPDF::kColumnTotalPages), "2");

  testsupport::EventRecorder list;
  // A new recorder, because list_ already holds the load's events.
  driver_.SetOwner(&list, 2006);
  auto job = std::make_unique<DomainConvertJob>();
  job->AddRow(0, row.GetTexts());
  ASSERT_TRUE(driver_.StartConvert(std::move(job)));
  ASSERT_TRUE(list.WaitForCount(EVT_CONVERT_FINISHED, 1));
  driver_.WaitForTasks();
  EXPECT_EQ(list.Events().back().int_value, 1);
  // The output folder carries the same raw name bytes as the source file.
  EXPECT_EQ(FileCount(out_dir_ + "/" + name), 2u);
}

}  // namespace
