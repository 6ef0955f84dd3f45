// What the main window says when something goes wrong, with real failures:
// files one load refuses, rows a run cannot convert (a full or read-only
// disk, a file gone or changed, a page that cannot be drawn), a run log that
// cannot be written or could be forged by a file name, and a settings file
// that cannot be read or written.  TARNLY_WRITE_DOCS=1 writes the pictures
// docs/refused-files.png and docs/failed-row-tooltip.png.
#include "gui/main_frame_fixture.h"

#include <gtk/gtk.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include <wx/dnd.h>
#include <wx/uiaction.h>

#include "common/app_util.h"
#include "common/file_util.h"
#include "domain/domain_config.h"
#include "domain/domain_option_values.h"
#include "gui/dialog_test_util.h"
#include "gui/screen_capture.h"
#include "support/small_disk.h"
#include "support/temp_home.h"
#include "support/test_pdf.h"
#include "window/base/xy_grid.h"
#include "window/base/zq_grid_cell_renderer.h"
#include "window/main_frame_raz2odavo.h"
#include "window/output_window.h"
#include "window/select_window.h"

namespace mainframetest {
namespace {

constexpr int kStatusColumn = 5;
const char kGone[] = "the file is gone or cannot be read since it was added to the list";

class MainFrameProblemsTest : public MainFrameTest {
 protected:
  // Converts every row and waits for the end of the run.
  void ConvertAllAndWait() {
    dialogs_.Clear();
    list_->ConvertAll();
    ASSERT_TRUE(WaitUntilIdle());
    dialogtest::Settle(50);
  }
  std::vector<std::string> Statuses() {
    std::vector<std::string> statuses;
    for (int row = 0; row < list_->GetRowCount(); ++row) statuses.push_back(StatusOf(row)->GetText().utf8_string());
    return statuses;
  }
  std::string ToolTipOf(int row) { return StatusOf(row)->GetToolTipText().utf8_string(); }
  // Moves the real pointer over a cell, as a user looking at it would.
  void PointAt(int row, int column) {
    XyGrid* grid = list_->GetGrid();
    grid->MakeCellVisible(row, column);
    const wxRect rect = grid->CellToRect(row, column);
    const wxPoint middle = grid->CalcScrolledPosition(rect.GetPosition()) + wxPoint(rect.width / 2, rect.height / 2);
    wxUIActionSimulator simulator;
    simulator.MouseMove(grid->GetGridWindow()->ClientToScreen(middle) + wxPoint(3, 0));
    dialogtest::DeliverInput();
    simulator.MouseMove(grid->GetGridWindow()->ClientToScreen(middle));
    dialogtest::DeliverInput();
  }
  // Starts the frame again on the settings file at `path`, as the program
  // starts.
  void RestartWithSettings(const std::string& path) {
    frame_->Destroy();
    frame_ = nullptr;
    ASSERT_TRUE(dialogtest::LoopUntil([] { return wxTopLevelWindows.IsEmpty(); }));
    DeleteTheConfig();
    dialogs_.Clear();
    TheConfig() = new DomainConfig(wxString::FromUTF8(path));
    frame_ = dynamic_cast<MainFrameRAZ2ODAVO*>(wxCreateDynamicObject("MainFrameRAZ2ODAVO"));
    ASSERT_NE(frame_, nullptr);
    ASSERT_TRUE(frame_->Create(2000, AppUtil::GetProductName()));
    list_ = frame_->GetSelectWindow();
    frame_->Show();
    ASSERT_TRUE(dialogtest::LoopUntil([this] { return frame_->IsShownOnScreen(); }));
    dialogtest::Settle(300);
  }
};

// Ten and more refused files on the command line: one message names them
// all, each with its reason, after the other files are in the list.
TEST_F(MainFrameProblemsTest, EveryRefusedFileOfOneLoadIsNamedInOneMessage) {
  const std::string good = testsupport::MakePdfInDir(source_dir_, "good.pdf", 2);
  const std::string text_pdf = source_dir_ + "/text.pdf";
  ASSERT_TRUE(testsupport::MakeTextFile(text_pdf));
  const std::string damaged = source_dir_ + "/damaged.pdf";
  ASSERT_TRUE(testsupport::MakeDamagedPdf(damaged));
  const std::string empty = source_dir_ + "/empty.pdf";
  ASSERT_TRUE(testsupport::MakeEmptyFile(empty));
  const std::string dangling = source_dir_ + "/dangling.pdf";
  ASSERT_EQ(symlink((source_dir_ + "/nowhere.pdf").c_str(), dangling.c_str()), 0);
  const std::string empty_folder = testsupport::MakeScratchDir("no-pdf-here");
  std::vector<std::string> notes;
  for (int i = 0; i < 18; ++i) {
    notes.push_back(source_dir_ + "/note-" + std::to_string(10 + i) + ".txt");
    testsupport::WriteWholeFile(notes.back(), "a note");
  }

  wxArrayString arguments;
  for (const std::string& path : {text_pdf, damaged, good, empty, dangling, empty_folder})
    arguments.Add(wxString::FromUTF8(path));
  for (const std::string& note : notes) arguments.Add(wxString::FromUTF8(note));
  frame_->OpenFiles(arguments);
  ASSERT_TRUE(WaitUntilIdle());

  EXPECT_EQ(list_->GetRowCount(), 1);
  std::string expected = "Fail to open file\n" + text_pdf;
  // A text file named .pdf is not a PDF to the reader, or a damaged one.
  const std::string message = dialogs_.Messages().empty() ? std::string() : dialogs_.Messages()[0];
  const bool read_as_damaged = message.rfind(expected + ": the PDF is damaged", 0) == 0;
  expected += read_as_damaged ? ": the PDF is damaged and cannot be read\n" : ": the file is not a PDF\n";
  expected += damaged + ": the PDF is damaged and cannot be read\n" + empty + ": the file is empty\n" + dangling +
              ": the file cannot be read: no such file or folder\n" + empty_folder +
              ": the folder holds no PDF file\n";
  // 5 reasons above and the first 15 notes: 20 files, then the rest counted.
  for (size_t i = 0; i < 15; ++i) expected += notes[i] + ": the file is not a PDF\n";
  expected += "and 3 more files";
  EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{expected});
  ASSERT_EQ(dialogs_.Shown().size(), 1u);
  EXPECT_EQ(dialogs_.Shown()[0].caption, AppUtil::GetProductName());
}

// A file gone or changed since it was added and a page that cannot be
// drawn: each row says "Failed" with its reason in its tool tip and its
// run log line, and the run ends with one message naming them.
TEST_F(MainFrameProblemsTest, FailedRowsSayWhyInTheirToolTipTheRunLogAndOneMessage) {
  const std::string good = testsupport::MakePdfInDir(source_dir_, "good.pdf", 2);
  const std::string gone = testsupport::MakePdfInDir(source_dir_, "gone.pdf", 1);
  const std::string changed = testsupport::MakePdfInDir(source_dir_, "changed.pdf", 2);
  const std::string broken = source_dir_ + "/broken.pdf";
  ASSERT_TRUE(testsupport::MakePdfWithUnrenderablePage(broken, 4, 3));
  ASSERT_TRUE(DropAndWait({good, gone, changed, broken}));
  ASSERT_EQ(list_->GetRowCount(), 4);
  std::remove(gone.c_str());
  testsupport::WriteWholeFile(changed, "no longer a PDF");

  const size_t log_start = LogSize();
  ConvertAllAndWait();

  EXPECT_EQ(Statuses(), (std::vector<std::string>{"100%", "Failed", "Failed", "Failed"}));
  const std::string changed_reason = ToolTipOf(2);
  EXPECT_EQ(changed_reason.rfind("the file changed since it was added to the list: the ", 0), 0u) << changed_reason;
  const std::vector<std::string> reasons = {"", kGone, changed_reason, "page 3 could not be rendered"};
  for (int row = 0; row < 4; ++row) EXPECT_EQ(ToolTipOf(row), reasons[row]) << row;
  EXPECT_EQ(FilesIn(out_dir_ + "/broken"), (std::vector<std::string>{"broken-1.jpg", "broken-2.jpg", "broken-4.jpg"}));

  // The pointer on a failed row's status shows its reason.
  PointAt(1, kStatusColumn);
  ASSERT_TRUE(dialogtest::LoopUntil(
      [this] { return list_->GetGrid()->GetShownCellToolTip() == wxString::FromUTF8(kGone); }));
  PointAt(0, kStatusColumn);
  ASSERT_TRUE(dialogtest::LoopUntil([this] { return list_->GetGrid()->GetShownCellToolTip().empty(); }))
      << "a converted row has none";

  EXPECT_EQ(dialogs_.Messages(),
            std::vector<std::string>{"3 files could not be converted:\n" + gone + ": " + kGone + "\n" + changed + ": " +
                                     changed_reason + "\n" + broken + ": page 3 could not be rendered"});

  const std::vector<std::string> log = LogEntriesSince(log_start);
  ASSERT_EQ(log.size(), 6u);
  EXPECT_EQ(log[0], "Begin [] [0]");
  EXPECT_EQ(log[1], good + " [" + out_dir_ + "/good] [0]");
  EXPECT_EQ(log[2], gone + " [" + out_dir_ + "/gone] [1] " + kGone);
  EXPECT_EQ(log[3].rfind(changed + " [" + out_dir_ + "/changed] [", 0), 0u) << log[3];
  EXPECT_NE(log[3].find("] " + changed_reason), std::string::npos) << log[3];
  EXPECT_EQ(log[4], broken + " [" + out_dir_ + "/broken] [9] page 3 could not be rendered");
  EXPECT_EQ(log[5], "Finish [] [0]");
}

// A full disk and a read-only one as the output folder, for real: the row
// fails with the reason, leaves neither a cut image nor an empty folder,
// and the run says so once.
TEST_F(MainFrameProblemsTest, AFullOrReadOnlyDiskFailsTheRowWithItsReason) {
  testsupport::SmallDisk disk(3 * 1024);
  if (!disk.IsMounted()) GTEST_SKIP() << disk.Error();
  const std::string page = testsupport::MakePdfInDir(source_dir_, "page.pdf", 1);
  ASSERT_TRUE(DropAndWait({page}));
  // An A4 page as BMP at 150 dpi takes some 6 MB.
  list_->SetCellValue(0, 3, "BMP");
  DomainOptionValues::Set(OPTION_OUTPUT_DIR, wxString::FromUTF8(disk.Folder()));

  ConvertAllAndWait();
  const std::string full = "an image could not be written: the disk is full";
  EXPECT_EQ(Statuses(), std::vector<std::string>{"Failed"});
  EXPECT_EQ(ToolTipOf(0), full);
  EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{"1 file could not be converted:\n" + page + ": " + full});
  EXPECT_EQ(FilesIn(disk.Folder()), std::vector<std::string>{}) << "nothing is left behind";

  ASSERT_TRUE(disk.SetReadOnly(true));
  ConvertAllAndWait();
  const std::string read_only = "the folder " + disk.Folder() + "/page cannot be made or written: the disk is read-only";
  EXPECT_EQ(ToolTipOf(0), read_only);
  EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{"1 file could not be converted:\n" + page + ": " + read_only});
  ASSERT_TRUE(disk.SetReadOnly(false));
}

// A file where the log folder should be: the run converts all the same and
// says once per run that it is not recorded, beside any failed row.
TEST_F(MainFrameProblemsTest, AnUnwritableRunLogIsToldOncePerRunAndTheRunGoesOn) {
  const std::string log_dir = AppUtil::GetLogDir().utf8_string();
  const std::string log_file = FileUtil::GetLogFile().utf8_string();
  const std::string aside = log_dir + ".aside";
  std::filesystem::rename(log_dir, aside);
  testsupport::WriteWholeFile(log_dir, "a file, not a folder");
  const std::string first = testsupport::MakePdfInDir(source_dir_, "first.pdf", 2);
  const std::string second = testsupport::MakePdfInDir(source_dir_, "second.pdf", 1);
  ASSERT_TRUE(DropAndWait({first, second}));
  const std::string not_recorded =
      "This run is not recorded in the run log, which cannot be written:\n" + log_file + ": a part of the path is not a folder";

  ConvertAllAndWait();
  EXPECT_EQ(Statuses(), (std::vector<std::string>{"100%", "100%"}));
  EXPECT_EQ(FilesIn(out_dir_ + "/first"), (std::vector<std::string>{"first-1.jpg", "first-2.jpg"}));
  EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{not_recorded});

  // The next run is told again, in the same message as its failed row.
  std::remove(second.c_str());
  ConvertAllAndWait();
  EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{"1 file could not be converted:\n" + second + ": " + kGone +
                                                          "\n\n" + not_recorded});
  EXPECT_EQ(FilesIn(out_dir_ + "/first(1)"), (std::vector<std::string>{"first-1.jpg", "first-2.jpg"}));

  std::remove(log_dir.c_str());
  std::filesystem::rename(aside, log_dir);
}

// A file name holding a line end and what looks like a record cannot
// split its record or forge another one.
TEST_F(MainFrameProblemsTest, AFileNameCannotForgeARunLogRecord) {
  const std::string name = "evil\n# 12:00:00 Finish [] [0]\rx";
  const std::string pdf = testsupport::MakePdfInDir(source_dir_, name + ".pdf", 1);
  ASSERT_TRUE(DropAndWait({pdf}));
  const size_t log_start = LogSize();
  ConvertAllAndWait();
  EXPECT_EQ(Statuses(), std::vector<std::string>{"100%"});
  EXPECT_EQ(FilesIn(out_dir_ + "/" + name), std::vector<std::string>{name + "-1.jpg"});

  const std::string written = testsupport::ReadWholeFile(FileUtil::GetLogFile().utf8_string()).substr(log_start);
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 3) << written;
  EXPECT_EQ(written.find('\r'), std::string::npos) << written;
  const std::string escaped = "evil\\n# 12:00:00 Finish [] [0]\\rx";
  EXPECT_EQ(LogEntriesSince(log_start),
            (std::vector<std::string>{"Begin [] [0]",
                                      source_dir_ + "/" + escaped + ".pdf [" + out_dir_ + "/" + escaped + "] [0]",
                                      "Finish [] [0]"}));
}

// A settings file that cannot be read is kept and told about once when the
// window opens; a read-only one is told about once and left as it is.
TEST_F(MainFrameProblemsTest, SettingsProblemsAreToldOnceWhenTheWindowOpens) {
  const std::string folder = testsupport::MakeScratchDir("broken-settings");
  const std::string broken = folder + "/QUENTA_VOSK.cfg";
  testsupport::WriteWholeFile(broken, "<setting><last-convert-dir>/somewhere</last-con");
  RestartWithSettings(broken);
  EXPECT_EQ(dialogs_.Messages(),
            std::vector<std::string>{"The settings file " + broken +
                                     " could not be read, so the settings start from their defaults.  The old file "
                                     "was kept as " +
                                     broken + ".bad."});
  EXPECT_EQ(testsupport::ReadWholeFile(broken + ".bad"), "<setting><last-convert-dir>/somewhere</last-con");

  const std::string read_only = folder + "/read-only.cfg";
  const std::string original = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<setting><a>/s</a><b/></setting>\n";
  testsupport::WriteWholeFile(read_only, original);
  ASSERT_EQ(chmod(read_only.c_str(), 0444), 0);
  RestartWithSettings(read_only);
  EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{"The settings file " + read_only +
                                                          " is read-only, so changes to the settings will not be "
                                                          "saved."});
  // The program ends: nothing is written, and it is not told again.
  frame_->Destroy();
  frame_ = nullptr;
  ASSERT_TRUE(dialogtest::LoopUntil([] { return wxTopLevelWindows.IsEmpty(); }));
  DeleteTheConfig();
  EXPECT_EQ(testsupport::ReadWholeFile(read_only), original);
  struct stat info;
  ASSERT_EQ(stat(read_only.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0444u);
  EXPECT_EQ(dialogs_.Messages().size(), 1u);
}

// The GTK tool tip window on the screen, if one is shown.
GtkWidget* ShownToolTip() {
  GtkWidget* found = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* item = windows; item != nullptr; item = item->next) {
    GtkWidget* window = GTK_WIDGET(item->data);
    if (gtk_widget_get_visible(window) && std::string(G_OBJECT_TYPE_NAME(window)) == "GtkTooltipWindow")
      found = window;
  }
  g_list_free(windows);
  return found;
}

TEST_F(MainFrameProblemsTest, ReviewPicturesOfTheRefusedFilesMessageAndAFailedRowsToolTip) {
  const std::string folder = testsupport::TemporaryHome() + "/Documents/Reports";
  std::filesystem::create_directories(folder);
  const std::string good = testsupport::MakePdfInDir(folder, "annual-report.pdf", 3);
  const std::string gone = testsupport::MakePdfInDir(folder, "minutes-2023.pdf", 2);
  const std::string damaged = folder + "/scan-0042.pdf";
  ASSERT_TRUE(testsupport::MakeDamagedPdf(damaged));
  const std::string empty = folder + "/draft.pdf";
  ASSERT_TRUE(testsupport::MakeEmptyFile(empty));
  const std::string notes = folder + "/notes.txt";
  testsupport::WriteWholeFile(notes, "notes");

  // The message as the toolkit shows it.
  dialogs_.Unregister();
  wxImage message;
  const bool shown = dialogtest::WhileModal([&] { DropAndWait({good, damaged, gone, empty, notes}); },
                                            [&] {
                                              GtkWidget* box = dialogtest::ShownMessageBox();
                                              ASSERT_NE(box, nullptr);
                                              message = screencap::CaptureScreen(dialogtest::ScreenRectOf(box));
                                              gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
                                            });
  dialogs_.Register();
  ASSERT_TRUE(shown);
  ASSERT_TRUE(WaitUntilIdle());
  ASSERT_TRUE(message.IsOk());
  std::printf("[ PICTURE  ] %s\n", dialogtest::SaveReviewPicture(message, "refused-files.png").c_str());

  // A failed row with its tool tip over the list.
  ASSERT_EQ(list_->GetRowCount(), 2);
  std::remove(gone.c_str());
  ConvertAllAndWait();
  PointAt(1, kStatusColumn);
  ASSERT_TRUE(dialogtest::LoopUntil([] { return ShownToolTip() != nullptr; })) << "GTK shows the tool tip";
  dialogtest::Settle(300);
  const wxRect tip = dialogtest::ScreenRectOf(ShownToolTip());
  const wxRect list = list_->GetScreenRect();
  wxRect area = list.Union(tip);
  area.Inflate(6);
  area.Intersect(wxRect(wxPoint(0, 0), wxGetDisplaySize()));
  std::printf("[ PICTURE  ] %s\n",
              dialogtest::SaveReviewPicture(screencap::CaptureScreen(area), "failed-row-tooltip.png").c_str());
}

}  // namespace
}  // namespace mainframetest
