// Loading PDF files and folders into file list rows, through the real PDF
// service on PDFs made by the tests.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include <wx/filename.h>

#include "common/file_util.h"
#include "domain/domain_convert_raz2odavo.h"
#include "domain/domain_events.h"
#include "domain/domain_failure_words.h"
#include "domain/domain_option_values.h"
#include "support/event_recorder.h"
#include "support/temp_home.h"
#include "support/test_pdf.h"

namespace {

using Column = DomainConvertPDF::Column;

// Converts UTF-8 test text to wxString.
wxString U(const std::string& text) { return wxString::FromUTF8(text); }

std::string MakePdf(const std::string& dir, const std::string& name, int pages) {
  return testsupport::MakePdfInDir(dir, name, pages);
}

class ConvertLoad : public testing::Test {
 protected:
  // Runs before each test, on a fresh driver; rows copy this value into their output-type column.
  void SetUp() override { DomainOptionValues::Set(OPTION_OUTPUT_TYPE, "2"); }
  DomainConvertRAZ2ODAVO driver_;
};

// A readable 12-page PDF gives a ready row with every column filled: the selected pages are the
// whole file, 1-12, and the output name is the file name without ".pdf".
TEST_F(ConvertLoad, TwelvePagePdfGivesAllNineColumnTexts) {
  const std::string dir = testsupport::MakeScratchDir("twelve");
  const std::string path = MakePdf(dir, "report.pdf", 12);

  const auto rows = driver_.LoadFiles(U(path));
  ASSERT_EQ(rows->GetCount(), 1u);
  const FileRowInfo& row = (*rows)[0];
  EXPECT_EQ(row.GetState(), FileRowInfo::kReady);
  EXPECT_TRUE(row.GetAdd());
  EXPECT_EQ(row.GetPath(), U(path));
  EXPECT_EQ(row.GetSize(), wxFileName::GetSize(U(path)).GetValue());
  ASSERT_EQ(row.GetTexts().GetCount(), static_cast<size_t>(Column::kColumnCount));
  EXPECT_EQ(row.GetText(Column::kColumnFileName), "report.pdf");
  EXPECT_EQ(row.GetText(Column::kColumnSize), FileUtil::FormatSize(row.GetSize()));
  EXPECT_EQ(row.GetText(Column::kColumnTotalPages), "12");
  EXPECT_EQ(row.GetText(Column::kColumnOutputType), "2");
  EXPECT_EQ(row.GetText(Column::kColumnSelectedPage), "1-12");
  EXPECT_EQ(row.GetText(Column::kColumnStatus), "Not Converted");
  EXPECT_EQ(row.GetText(Column::kColumnSourcePath), U(path));
  EXPECT_EQ(row.GetText(Column::kColumnSourceDir), U(dir));
  EXPECT_EQ(row.GetText(Column::kColumnOutputName), "report");
}

// Each file that cannot join the list says why, in words the run log and
// the window (translated) share.
TEST_F(ConvertLoad, ProblemFilesAreMarkedWithTheirReasonAndKeepEmptyPageColumns) {
  const std::string dir = testsupport::MakeScratchDir("problems");
  ASSERT_TRUE(testsupport::MakeTextFile(dir + "/notes.pdf"));
  ASSERT_TRUE(testsupport::MakeEmptyFile(dir + "/x.pdf"));
  ASSERT_TRUE(testsupport::MakeDamagedPdf(dir + "/damaged.pdf"));
  testsupport::TestPdfOptions locked;
  locked.user_password = "secret";
  ASSERT_TRUE(testsupport::MakeTestPdf(dir + "/locked.pdf", locked));
  testsupport::WriteWholeFile(dir + "/list.txt", "a list");
  ASSERT_TRUE(testsupport::MakeEmptyFile(dir + "/blank.txt"));
  // A folder whose name looks like a PDF's.
  ASSERT_TRUE(wxFileName::Mkdir(U(dir + "/folder.pdf")));
  // One link points at nothing and one points at itself, which give the two cannot-read messages
  // below.
  ASSERT_EQ(symlink((dir + "/gone.pdf").c_str(), (dir + "/dangling.pdf").c_str()), 0);
  ASSERT_EQ(symlink((dir + "/loop.pdf").c_str(), (dir + "/loop.pdf").c_str()), 0);

  struct Case {
    std::string name;
    int state;
    const char* size_text;  // null: not checked
    int problem;
    std::string words;
  };
  // missing.pdf is never created; like the empty file, it gets the size text "0.0B".
  const Case cases[] = {
      {"notes.pdf", FileRowInfo::kUnreadable, nullptr, FileRowInfo::kNotPdf, "the file is not a PDF"},
      {"x.pdf", FileRowInfo::kEmptyFile, "0.0B", FileRowInfo::kEmpty, "the file is empty"},
      {"damaged.pdf", FileRowInfo::kUnreadable, nullptr, FileRowInfo::kDamaged, "the PDF is damaged and cannot be read"},
      // The window asks for its password.
      {"locked.pdf", FileRowInfo::kNeedsPassword, nullptr, FileRowInfo::kNoProblem, ""},
      {"missing.pdf", FileRowInfo::kUnreadable, "0.0B", FileRowInfo::kCannotRead,
       "the file cannot be read: no such file or folder"},
      {"dangling.pdf", FileRowInfo::kUnreadable, nullptr, FileRowInfo::kCannotRead,
       "the file cannot be read: no such file or folder"},
      {"loop.pdf", FileRowInfo::kUnreadable, nullptr, FileRowInfo::kCannotRead,
       "the file cannot be read: too many levels of symbolic links"},
      // Refused by its name, unread; an empty one too.
      {"list.txt", FileRowInfo::kUnreadable, nullptr, FileRowInfo::kNotPdf, "the file is not a PDF"},
      {"blank.txt", FileRowInfo::kEmptyFile, nullptr, FileRowInfo::kNotPdf, "the file is not a PDF"},
      {"folder.pdf", FileRowInfo::kUnreadable, nullptr, FileRowInfo::kEmptyFolder, "the folder holds no PDF file"},
  };
  // Each file is loaded on its own, and each problem still yields exactly one row, kept for
  // adding, with empty page columns.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto rows = driver_.LoadFiles(U(dir + "/" + c.name));
    ASSERT_EQ(rows->GetCount(), 1u);
    const FileRowInfo& row = (*rows)[0];
    EXPECT_EQ(row.GetState(), c.state);
    EXPECT_TRUE(row.GetAdd());
    EXPECT_EQ(row.GetText(Column::kColumnTotalPages), "");
    EXPECT_EQ(row.GetText(Column::kColumnSelectedPage), "");
    EXPECT_EQ(row.GetText(Column::kColumnFileName), U(c.name));
    if (c.size_text != nullptr) {
      EXPECT_EQ(row.GetText(Column::kColumnSize), c.size_text);
    }
    EXPECT_EQ(row.GetProblem(), c.problem);
    if (c.problem != FileRowInfo::kNoProblem) {
      // The English form of the row's problem, checked only when there is one.
      EXPECT_EQ(DomainFailureWords::LoadProblem(row, DomainFailureWords::kEnglish).utf8_string(), c.words);
    }
  }
}

// A trailing bar adds no row, but an empty piece between bars does. "a|b|" gives 2 rows, "a||b"
// gives 3 with an unreadable middle row whose path is empty, and an empty string gives none.
TEST_F(ConvertLoad, BarsSeparatePathsAndOnlyATrailingEmptyPieceIsDropped) {
  const std::string dir = testsupport::MakeScratchDir("bars");
  const wxString a = U(MakePdf(dir, "a.pdf", 1));
  const wxString b = U(MakePdf(dir, "b.pdf", 2));

  const auto two = driver_.LoadFiles(a + "|" + b + "|");
  ASSERT_EQ(two->GetCount(), 2u);
  EXPECT_EQ((*two)[0].GetPath(), a);
  EXPECT_EQ((*two)[1].GetText(Column::kColumnTotalPages), "2");

  const auto three = driver_.LoadFiles(a + "||" + b);
  ASSERT_EQ(three->GetCount(), 3u);
  EXPECT_EQ((*three)[1].GetPath(), "");
  EXPECT_EQ((*three)[1].GetState(), FileRowInfo::kUnreadable);
  EXPECT_EQ((*three)[2].GetPath(), b);

  EXPECT_EQ(driver_.LoadFiles("")->GetCount(), 0u);
}

TEST_F(ConvertLoad, SourceTypeTexts) {
  EXPECT_EQ(driver_.GetFileFilter(), "PDF files(*.pdf)|*.pdf;");
  EXPECT_EQ(driver_.GetFilterDescription(), "PDF files(*.pdf)");
  ASSERT_EQ(driver_.GetFileMasks().GetCount(), 1u);
  EXPECT_EQ(driver_.GetFileMasks()[0], "*.pdf");
  // Extensions match case exactly here, so "pdf" passes and "PDF" does not, unlike the folder load
  // below, which picks up y.PDF.
  EXPECT_TRUE(driver_.IsSupportedExtension("pdf"));
  EXPECT_FALSE(driver_.IsSupportedExtension("PDF"));
  EXPECT_FALSE(driver_.IsSupportedExtension("pd"));
  EXPECT_EQ(driver_.GetTargetExtension(), "");
  EXPECT_FALSE(driver_.WantsPolling());
}

TEST_F(ConvertLoad, RenderPageFitsThePageIntoTheBoxAndFailsOnAMissingFile) {
  const std::string dir = testsupport::MakeScratchDir("render");
  const std::string path = MakePdf(dir, "preview.pdf", 2);
  int width = 0, height = 0;
  // Asks for page 2 of 2 in a 200 by 200 box; the buffer comes back to the caller, who frees it
  // with free.
  unsigned char* pixels = driver_.RenderPage(U(path), 2, 200, 200, &width, &height);
  ASSERT_NE(pixels, nullptr);
  free(pixels);
  EXPECT_EQ(height, 200) << "A4 portrait fills the box's height";
  // An A4 page of 595 by 842 points fitted to a height of 200 is 200*595/842, about 141, wide.
  EXPECT_NEAR(width, 200 * 595 / 842, 1);
  // A missing file gives no buffer.
  EXPECT_EQ(driver_.RenderPage(U(dir + "/missing.pdf"), 1, 200, 200, &width, &height), nullptr);
}

// The folder task delivered the way the file list gets it: queued to a
// plain handler and processed as an event loop would.
TEST_F(ConvertLoad, FolderGivesOneEventWithItsPdfFilesOnly) {
  const std::string dir = testsupport::MakeScratchDir("folder");
  MakePdf(dir, "y.PDF", 3);
  MakePdf(dir, "x.pdf", 1);
  testsupport::WriteWholeFile(dir + "/notes.txt", "not a pdf");
  // Besides two PDFs, one with an upper-case extension, there are a text file and a folder named
  // old.pdf; only the two files may come back.
  wxFileName::Mkdir(U(dir + "/old.pdf"));

  wxEvtHandler list;
  std::vector<std::unique_ptr<FileRowArray>> received;
  std::vector<int> ids, ints;
  list.Bind(wxEventTypeTag<wxCommandEvent>(EVT_FILES_LOADED), [&](wxCommandEvent& event) {
    ids.push_back(event.GetId());
    ints.push_back(event.GetInt());
    // TakeFrom returns a unique_ptr, so the event's rows end up owned by received.
    received.push_back(FileRowArray::TakeFrom(event));
  });
  // Events go to this handler and carry the id 2006, which is checked below.
  driver_.SetOwner(&list, 2006);

  ASSERT_TRUE(driver_.StartLoadFolder(U(dir)));
  ASSERT_TRUE(testsupport::PumpUntil([&] { return !received.empty(); }));
  driver_.WaitForTasks();
  // Waiting for the tasks and delivering what is still queued lets a second event, if there were
  // one, show up in the count.
  testsupport::DeliverPending();

  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(ids[0], 2006);
  // The int is 1 when rows come with the event; the next test shows 0 with none.
  EXPECT_EQ(ints[0], 1);
  ASSERT_TRUE(received[0]);
  ASSERT_EQ(received[0]->GetCount(), 2u);
  EXPECT_EQ((*received[0])[0].GetPath(), U(dir + "/x.pdf"));
  // The rows come back as x.pdf then y.PDF.
  EXPECT_EQ((*received[0])[1].GetPath(), U(dir + "/y.PDF"));
  EXPECT_EQ((*received[0])[1].GetText(Column::kColumnTotalPages), "3");
  // Detached at the end, before the handler on the stack goes away.
  driver_.DetachOwner();
}

// A folder with no PDF still sends exactly one event, with int 0 and no rows.
TEST_F(ConvertLoad, FolderWithoutPdfFilesReportsNothingLoaded) {
  const std::string dir = testsupport::MakeScratchDir("nopdf");
  testsupport::WriteWholeFile(dir + "/readme.txt", "text");
  testsupport::EventRecorder list;
  driver_.SetOwner(&list, 7);

  ASSERT_TRUE(driver_.StartLoadFolder(U(dir)));
  ASSERT_TRUE(list.WaitForCount(EVT_FILES_LOADED, 1));
  driver_.WaitForTasks();
  const auto events = list.Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].int_value, 0);
  EXPECT_FALSE(events[0].rows);
  driver_.DetachOwner();
}

TEST_F(ConvertLoad, FilesTaskSendsItsRowsToTheOwner) {
  const std::string dir = testsupport::MakeScratchDir("files-task");
  const wxString a = U(MakePdf(dir, "a.pdf", 4));
  testsupport::EventRecorder list;
  driver_.SetOwner(&list, 2006);

  // The files task reads the same bar-separated list as LoadFiles: the trailing bar is dropped,
  // and the missing file still gives an unreadable row.
  ASSERT_TRUE(driver_.StartLoadFiles(a + "|" + U(dir + "/gone.pdf") + "|"));
  ASSERT_TRUE(list.WaitForCount(EVT_FILES_LOADED, 1));
  driver_.WaitForTasks();
  const auto events = list.Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].id, 2006);
  EXPECT_EQ(events[0].int_value, 1);
  ASSERT_TRUE(events[0].rows);
  ASSERT_EQ(events[0].rows->GetCount(), 2u);
  EXPECT_EQ((*events[0].rows)[0].GetText(Column::kColumnSelectedPage), "1-4");
  EXPECT_EQ((*events[0].rows)[1].GetState(), FileRowInfo::kUnreadable);
  driver_.DetachOwner();
}

}  // namespace
