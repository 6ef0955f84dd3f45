// The main window as a user meets it: the frame made from the picture, the
// guide of the empty list, adding files by drop, dialog and command line
// with their messages, removing rows, clicks and edits in the list.
#include "gui/main_frame_fixture.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include <wx/combobox.h>
#include <wx/dirdlg.h>
#include <wx/dnd.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "common/app_util.h"
#include "common/image_util.h"
#include "domain/domain_config.h"
#include "gui/dialog_test_util.h"
#include "gui/screen_capture.h"
#include "support/temp_home.h"
#include "support/test_pdf.h"
#include "window/base/face_config.h"
#include "window/base/gtk/default_icon.h"
#include "window/base/title_window.h"
#include "window/base/xy_grid.h"
#include "window/main_frame_raz2odavo.h"
#include "window/output_window.h"
#include "window/select_window.h"

namespace mainframetest {
namespace {

// Builds the colour from the red, green and blue channels only, so the result is fully opaque and
// compares equal to *wxRED whenever those three channels match; callers keep x and y inside the
// image.
wxColour PixelAt(const wxImage& image, int x, int y) {
  return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Returns one UTF-8 string per row, from top to bottom, so the tests' whole-vector comparisons
// check both the order and the number of rows; an empty list gives an empty vector.
std::vector<std::string> ColumnTexts(SelectWindow* list, int column) {
  std::vector<std::string> texts;
  for (int row = 0; row < list->GetRowCount(); ++row) texts.push_back(list->GetCellValue(row, column).utf8_string());
  return texts;
}

// Pixels of the guide's text colour in the band where its title is drawn.
int GuideTitlePixels(SelectWindow* list) {
  // The text-colour entry keeps a colour in a FaceRect: x, y and width hold red, green and blue,
  // as the comparison below reads them; the scan covers a band 150 wide and 20 high from the
  // guide's corner, clipped to the capture.
  const FaceRect& guide = GetFaceRect("/face/selectwidow/guide");
  const FaceRect& colour = GetFaceRect("/face/selectwidow/guide/text-colour");
  const wxImage shot = screencap::CaptureClientArea(list);
  int count = 0;
  for (int y = guide.y; y < guide.y + 20 && y < shot.GetHeight(); ++y)
    for (int x = guide.x; x < guide.x + 150 && x < shot.GetWidth(); ++x) {
      const wxColour pixel = PixelAt(shot, x, y);
      // A pixel counts when every channel is within 15 of the stored colour; with a stored grey of
      // 64, the pixel (70, 60, 79) counts (differences 6, 4, 15), while (80, 64, 64) does not
      // (difference 16).
      if (std::abs(pixel.Red() - colour.x) < 16 && std::abs(pixel.Green() - colour.y) < 16 &&
          std::abs(pixel.Blue() - colour.width) < 16)
        ++count;
    }
  // Callers treat more than 20 matching pixels as the title being on screen.
  return count;
}

// The frame takes the size of screen1.png, its own id 2000 and ids 2001 to 2007 for its panes, and
// the product name as its title.
TEST_F(MainFrameTest, FrameIsThePictureWithCutCornersAndItsPanesAtTheirIds) {
  const wxBitmap picture = ImageUtil::LoadThemeBitmap("image/screen1.png");
  ASSERT_TRUE(picture.IsOk());
  EXPECT_EQ(frame_->GetSize(), picture.GetSize());
  EXPECT_EQ(frame_->GetId(), 2000);
  EXPECT_EQ(frame_->GetTitle(), AppUtil::GetProductName());
  // The program's icon goes to every window it opens, message boxes too.
  EXPECT_EQ(DefaultIcon::Get(), ImageUtil::LoadThemeBitmap("application/application.png").GetSize());
  EXPECT_EQ(frame_->GetTitleWindow()->GetId(), 2001);
  EXPECT_EQ(frame_->GetBackgroundPane()->GetId(), 2005);
  EXPECT_EQ(list_->GetId(), 2006);
  EXPECT_EQ(output_->GetId(), 2007);
  EXPECT_TRUE(dialogtest::LayoutProblems(frame_).empty());

  // A red window right behind the frame shows through the cut corners only.
  auto* behind = new wxFrame(nullptr, wxID_ANY, "behind", frame_->GetPosition(), frame_->GetSize(), wxBORDER_NONE);
  behind->SetBackgroundColour(*wxRED);
  behind->Show();
  // The red frame must be on screen before the main frame is raised over it; otherwise it could
  // still appear in front.
  ASSERT_TRUE(dialogtest::LoopUntil([behind] { return behind->IsShownOnScreen(); }));
  frame_->Raise();
  const int w = picture.GetWidth() - 1;
  const int h = picture.GetHeight() - 1;
  // With a 800x600 picture, w is 799 and h is 599; the cut corners must show red at (799,0),
  // (0,599) and (799,599), while (787,587), (399,0) and (0,299) must be covered.
  const std::vector<wxPoint> corners = {wxPoint(0, 0), wxPoint(w, 0), wxPoint(0, h), wxPoint(w, h), wxPoint(1, 1)};
  const std::vector<wxPoint> inside = {wxPoint(12, 12), wxPoint(w - 12, h - 12), wxPoint(w / 2, 0), wxPoint(0, h / 2)};
  // Both windows paint some time after they are shown and raised: wait
  // until the screen shows red where the frame does not cover it.
  wxImage shot;
  // The result of LoopUntil is ignored, so a timeout shows up in the checks below as failures that
  // name each pixel that was wrong.
  dialogtest::LoopUntil([&] {
    shot = screencap::CaptureScreen(frame_->GetScreenRect());
    for (const wxPoint& corner : corners)
      if (PixelAt(shot, corner.x, corner.y) != *wxRED) return false;
    for (const wxPoint& point : inside)
      if (PixelAt(shot, point.x, point.y) == *wxRED) return false;
    return true;
  });
  // The last capture stays in shot, so the checks below can still run after the red frame is gone.
  behind->Destroy();
  for (const wxPoint& corner : corners)
    EXPECT_EQ(PixelAt(shot, corner.x, corner.y), *wxRED) << "corner " << corner.x << "," << corner.y;
  for (const wxPoint& point : inside)
    EXPECT_NE(PixelAt(shot, point.x, point.y), *wxRED) << "inside " << point.x << "," << point.y;
}

TEST_F(MainFrameTest, GuideShowsUntilTheFirstFileAndClearAllCancelledKeepsTheList) {
  // What is painted reaches the screen some time after it was asked for.
  auto guide_shows = [this](bool shown) {
    return dialogtest::LoopUntil([this, shown] { return (GuideTitlePixels(list_) > 20) == shown; });
  };
  // While the list is empty the grid is hidden, and the guide is drawn on the list window itself.
  EXPECT_FALSE(list_->GetGrid()->IsShown());
  EXPECT_TRUE(guide_shows(true)) << "the guide's title is painted";

  const std::string pdf = testsupport::MakePdfInDir(source_dir_, "one.pdf", 2);
  ASSERT_TRUE(DropAndWait({pdf}));
  EXPECT_TRUE(list_->GetGrid()->IsShown());
  EXPECT_TRUE(guide_shows(false)) << "the list covers the guide";

  // The next dialog, which is ClearAll's confirmation, returns Cancel; the row stays and no
  // removal notice is sent.
  dialogs_.AnswerNext(wxID_CANCEL);
  list_->ClearAll();
  EXPECT_EQ(list_->GetRowCount(), 1) << "Cancel keeps every row";
  EXPECT_TRUE(list_->GetGrid()->IsShown());
  EXPECT_EQ(list_notes_.Count(NOTIFY_ROWS_REMOVED), 0);
}

// However the list becomes empty, the guide comes back.
TEST_F(MainFrameTest, GuideComesBackWheneverTheListIsEmpty) {
  const std::string pdf = testsupport::MakePdfInDir(source_dir_, "one.pdf", 2);
  const std::string damaged = source_dir_ + "/damaged.pdf";
  ASSERT_TRUE(testsupport::MakeDamagedPdf(damaged));
  const std::string empty = source_dir_ + "/empty.pdf";
  ASSERT_TRUE(testsupport::MakeEmptyFile(empty));
  // how labels the trace, empty_the_list does the emptying, and messages lists every dialog text
  // expected in order.
  struct Case {
    const char* how;
    std::function<void()> empty_the_list;
    std::vector<std::string> messages;
  };
  // No answer is queued for the two confirmations, and the zero row count that follows shows they
  // let the removal go ahead.
  const Case cases[] = {
      {"Clear All", [this] { list_->ClearAll(); },
       {"Are you sure you want to clear all the items from the list?"}},
      {"Delete of the last row",
       [this] {
         SelectRows({0});
         PressKeyInList(WXK_DELETE);
       },
       {"Are you sure you want to remove the selected items from the list?"}},
      {"a load whose every file was refused",
       [&] {
         // The list is emptied first and its confirmation cleared, so the load of the two refused
         // files is what leaves the list empty and the only message is the refusal.
         list_->ClearAll();
         dialogs_.Clear();
         ASSERT_TRUE(DropAndWait({damaged, empty}));
       },
       {"Fail to open file\n" + damaged + ": the PDF is damaged and cannot be read\n" + empty +
        ": the file is empty"}},
  };
  // Each case first drops the PDF again, so it starts with one row; dialogs_ is then cleared, so
  // only the messages from emptying are compared.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    ASSERT_TRUE(DropAndWait({pdf}));
    ASSERT_TRUE(list_->GetGrid()->IsShown());
    dialogs_.Clear();
    c.empty_the_list();
    EXPECT_EQ(list_->GetRowCount(), 0);
    EXPECT_EQ(dialogs_.Messages(), c.messages);
    EXPECT_FALSE(list_->GetGrid()->IsShown());
    EXPECT_TRUE(dialogtest::LoopUntil([this] { return GuideTitlePixels(list_) > 20; })) << "the guide shows";
  }
  // And the list comes back over it with the next file.
  ASSERT_TRUE(DropAndWait({pdf}));
  EXPECT_TRUE(list_->GetGrid()->IsShown());
}

// The same five files, by the drop target and by the file dialog's path:
// the PDFs load, and one message names every other file with its reason.
TEST_F(MainFrameTest, AddingAMixLoadsThePdfsAndNamesEachProblemOnce) {
  // The upper-case .PDF extension is accepted like .pdf.
  const std::string a = testsupport::MakePdfInDir(source_dir_, "a.pdf", 3);
  const std::string b = testsupport::MakePdfInDir(source_dir_, "b.PDF", 1);
  const std::string notes = source_dir_ + "/notes.txt";
  testsupport::WriteWholeFile(notes, "not a pdf");
  const std::string empty = source_dir_ + "/empty.pdf";
  ASSERT_TRUE(testsupport::MakeEmptyFile(empty));
  const std::string damaged = source_dir_ + "/damaged.pdf";
  ASSERT_TRUE(testsupport::MakeDamagedPdf(damaged));
  const std::vector<std::string> mix = {a, notes, empty, b, damaged};
  // Only the refused files are named, one line each below the heading, in the order they were
  // given: notes, then empty, then damaged.
  const std::string message = "Fail to open file\n" + notes + ": the file is not a PDF\n" + empty +
                              ": the file is empty\n" + damaged + ": the PDF is damaged and cannot be read";

  // ClearAll at the end of each round empties the list for the next round; its confirmation is
  // dropped by the Clear at the top of the loop.
  for (const char* how : {"drop", "dialog"}) {
    SCOPED_TRACE(how);
    dialogs_.Clear();
    if (std::string(how) == "drop") {
      ASSERT_TRUE(DropAndWait(mix));
    } else {
      wxArrayString paths;
      for (const std::string& path : mix) paths.Add(wxString::FromUTF8(path));
      // These are paths as the file dialog would return them, passed straight in without opening a
      // dialog; the load runs later, hence the wait for idle.
      list_->AddChosenFiles(paths);
      ASSERT_TRUE(WaitUntilIdle());
    }
    EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{message});
    for (const ShownDialog& shown : dialogs_.Shown()) {
      EXPECT_EQ(shown.caption, AppUtil::GetProductName());
      // Over the main window, not wherever the desktop puts a box of no one's.
      EXPECT_EQ(shown.parent, frame_);
      // An information icon and no Cancel: the message only informs and offers no choice.
      EXPECT_TRUE(shown.style & wxICON_INFORMATION);
      EXPECT_FALSE(shown.style & wxCANCEL);
    }
    // Column 0 holds the name, 2 the page count, 3 the output type (JPG by default) and 4 the page
    // range; a.pdf with 3 pages gives "3" and "1-3".
    EXPECT_EQ(ColumnTexts(list_, 0), (std::vector<std::string>{"a.pdf", "b.PDF"}));
    EXPECT_EQ(ColumnTexts(list_, 2), (std::vector<std::string>{"3", "1"}));
    EXPECT_EQ(ColumnTexts(list_, 3), (std::vector<std::string>{"JPG", "JPG"}));
    EXPECT_EQ(ColumnTexts(list_, 4), (std::vector<std::string>{"1-3", "1-1"}));
    list_->ClearAll();
  }
}

TEST_F(MainFrameTest, DropsOfNothingUsableAndFoldersFollowTheDropRules) {
  // The folder holds two PDFs and a text file; the message after the drop names only the empty
  // folder, so the text file inside the folder is skipped without a word.
  const std::string folder = testsupport::MakeScratchDir("dropped-folder");
  testsupport::MakePdfInDir(folder, "x.pdf", 1);
  testsupport::MakePdfInDir(folder, "y.pdf", 2);
  testsupport::WriteWholeFile(folder + "/readme.txt", "text");
  const std::string empty_folder = testsupport::MakeScratchDir("nothing-here");

  // A folder adds its PDF files; an empty folder beside it adds nothing and
  // is named.
  ASSERT_TRUE(DropAndWait({folder, empty_folder}));
  EXPECT_EQ(ColumnTexts(list_, 0), (std::vector<std::string>{"x.pdf", "y.pdf"}));
  EXPECT_EQ(dialogs_.Messages(),
            std::vector<std::string>{"Fail to open file\n" + empty_folder + ": the folder holds no PDF file"});

  // Only an empty folder: the drop takes nothing and says so.
  dialogs_.Clear();
  // The drop target is called directly, at point (5, 5), so the test can check its return value.
  auto* target = dynamic_cast<wxFileDropTarget*>(list_->GetDropTarget());
  ASSERT_NE(target, nullptr);
  wxArrayString nothing;
  nothing.Add(wxString::FromUTF8(empty_folder));
  // When nothing is usable, the drop returns false and shows its message at once, and the list
  // never becomes busy.
  EXPECT_FALSE(target->OnDropFiles(5, 5, nothing));
  EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{"No PDF files(*.pdf) Files Added !"});
  EXPECT_FALSE(list_->IsBusy());

  // Only refused files: each is named and nothing is added.
  list_->ClearAll();
  dialogs_.Clear();
  wxArrayString refused;
  refused.Add(wxString::FromUTF8(folder + "/readme.txt"));
  // A refused file still makes the drop return true; its refusal comes from the load, which is why
  // the wait for idle comes before the messages are checked.
  EXPECT_TRUE(target->OnDropFiles(5, 5, refused));
  ASSERT_TRUE(WaitUntilIdle());
  EXPECT_EQ(dialogs_.Messages(),
            std::vector<std::string>{"Fail to open file\n" + folder + "/readme.txt: the file is not a PDF"});
  EXPECT_EQ(list_->GetRowCount(), 0);
  EXPECT_FALSE(list_->GetGrid()->IsShown()) << "the guide stays";
}

// dialogs_ records each dialog instead of showing it: its kind, message, directory, wildcard and
// style.
TEST_F(MainFrameTest, FileAndFolderDialogsOpenWhereTheLastFilesWere) {
  const std::string first = testsupport::MakeScratchDir("first-files");
  const std::string pdf = testsupport::MakePdfInDir(first, "report.pdf", 1);
  // report.pdf is added first, so its folder, first, is where the dialogs start; other.pdf in
  // source_dir_ does not change that.
  ASSERT_TRUE(DropAndWait({pdf, testsupport::MakePdfInDir(source_dir_, "other.pdf", 1)}));

  list_->AddFiles();
  list_->AddFolder();
  ASSERT_EQ(dialogs_.Shown().size(), 2u);
  const ShownDialog& files = dialogs_.Shown()[0];
  EXPECT_EQ(files.kind, "file");
  EXPECT_EQ(files.message, "Select One or More Files");
  EXPECT_EQ(files.directory, wxString::FromUTF8(first)) << "the folder of the first file added";
  EXPECT_EQ(files.wildcard, "PDF files(*.pdf)|*.pdf;");
  EXPECT_TRUE(files.style & wxFD_MULTIPLE);
  EXPECT_TRUE(files.style & wxFD_FILE_MUST_EXIST);
  const ShownDialog& folder = dialogs_.Shown()[1];
  EXPECT_EQ(folder.kind, "folder");
  EXPECT_EQ(folder.message, "Select a folder");
  EXPECT_EQ(SelectWindow::DialogStartFolder(), wxString::FromUTF8(first)) << "where both dialogs start";

  // Once that folder is gone, no dialog starts in it.
  std::filesystem::remove_all(first);
  dialogs_.Clear();
  list_->AddFiles();
  ASSERT_EQ(dialogs_.Shown().size(), 1u);
  EXPECT_EQ(dialogs_.Shown()[0].directory, AppUtil::GetDocumentsDir());
  EXPECT_EQ(SelectWindow::DialogStartFolder(), AppUtil::GetDocumentsDir());
}

// OpenFiles takes the command-line paths and gives the same results as a drop: the PDF loads and
// the text file is named as refused.
TEST_F(MainFrameTest, FilesNamedOnTheCommandLineLoadAsIfDropped) {
  const std::string pdf = testsupport::MakePdfInDir(source_dir_, "opened.pdf", 4);
  const std::string text = source_dir_ + "/list.txt";
  testsupport::WriteWholeFile(text, "x");
  wxArrayString arguments;
  arguments.Add(wxString::FromUTF8(pdf));
  arguments.Add(wxString::FromUTF8(text));
  frame_->OpenFiles(arguments);
  ASSERT_TRUE(WaitUntilIdle());
  EXPECT_EQ(ColumnTexts(list_, 0), std::vector<std::string>{"opened.pdf"});
  EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{"Fail to open file\n" + text + ": the file is not a PDF"});
}

// A bare subject with the frame attached as its observer sends the notice the way a pane would,
// and the frame answers by opening the preference dialog.
TEST_F(MainFrameTest, PreferencesAskedForByAPaneOpenTheDialog) {
  CjxSubject menu;
  menu.Attach(frame_);
  menu.Send(NOTIFY_PREFERENCES);
  ASSERT_EQ(dialogs_.Shown().size(), 1u);
  EXPECT_EQ(dialogs_.Shown()[0].kind, "PreferenceDialog");
}

TEST_F(MainFrameTest, DeletingRowsTwoAndFourOfFiveNotifiesTheLowerRowFirst) {
  std::vector<std::string> pdfs;
  for (int i = 1; i <= 5; ++i) pdfs.push_back(testsupport::MakePdfInDir(source_dir_, "f" + std::to_string(i) + ".pdf", 1));
  ASSERT_TRUE(DropAndWait(pdfs));

  // Right after the drop no row is selected, so the delete only shows its message and removes
  // nothing.
  list_->DeleteSelected();
  EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{"Delete failed! No selected file!"});

  dialogs_.Clear();
  SelectRows({1, 3});
  PressKeyInList(WXK_DELETE);
  EXPECT_EQ(dialogs_.Messages(),
            std::vector<std::string>{"Are you sure you want to remove the selected items from the list?"});
  // The notices come highest row first: removing row 3 first leaves row 1 where it was, whereas
  // removing row 1 first would move f4 from 3 to 2.
  EXPECT_EQ(list_notes_.RowsOf(NOTIFY_ROWS_REMOVED), (std::vector<int>{3, 1}));
  EXPECT_EQ(ColumnTexts(list_, 0), (std::vector<std::string>{"f1.pdf", "f3.pdf", "f5.pdf"}));
}

TEST_F(MainFrameTest, ClicksNotifyTheRowAndCtrlClickDeselectsQuietly) {
  ASSERT_TRUE(DropAndWait({testsupport::MakePdfInDir(source_dir_, "p.pdf", 1),
                           testsupport::MakePdfInDir(source_dir_, "q.pdf", 1)}));
  // A plain click on row 1 both sends a notice with its row and selects that row.
  ClickCell(1, 0);
  EXPECT_EQ(list_notes_.RowsOf(NOTIFY_ROW_CLICKED), std::vector<int>{1});
  EXPECT_EQ(list_->GetSelectedRows(), std::vector<int>{1});

  // Past the double-click time, or the second click would be a double click.
  dialogtest::Settle(800);
  // A Ctrl+click on the selected row deselects it, and the notice count stays at 1.
  ClickCell(1, 0, true);
  EXPECT_TRUE(list_->GetSelectedRows().empty());
  EXPECT_EQ(list_notes_.Count(NOTIFY_ROW_CLICKED), 1) << "no notification for Ctrl+click";

  PressKeyInList('A', wxMOD_CONTROL);
  EXPECT_EQ(list_->GetSelectedRows(), (std::vector<int>{0, 1}));
}

TEST_F(MainFrameTest, SelectedPageEditsAreCheckedAgainstThePageCount) {
  ASSERT_TRUE(DropAndWait({testsupport::MakePdfInDir(source_dir_, "twelve.pdf", 12)}));
  // The refusal message shows the file's name and its page count.
  const std::string invalid = "Invalid format or out of range!\nfor example: 1,3,4,5-10\ntwelve.pdf\nTotal pages: 12";
  struct Case {
    const char* typed;
    const char* stored;
    bool refused;
  };
  // Refused: a reversed range, 0 and 13 (outside 1 to 12), and trailing junk; accepted: " 1-3",
  // stored without its leading space, and a list of pages and ranges, kept as typed.
  const Case cases[] = {{"3-1", "1-12", true},   {"0", "1-12", true},    {"13", "1-12", true},
                        {" 1-3", "1-3", false},  {"1-3x", "1-12", true}, {"2,5-7,12", "2,5-7,12", false}};
  XyGrid* grid = list_->GetGrid();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Every case starts from "1-12", which is the value that stays whenever an edit is refused.
    list_->SetCellValue(0, 4, "1-12");
    dialogs_.Clear();
    ASSERT_TRUE(EditCell(0, 4, c.typed));
    EXPECT_EQ(list_->GetCellValue(0, 4).utf8_string(), c.stored);
    EXPECT_EQ(dialogs_.Messages(), c.refused ? std::vector<std::string>{invalid} : std::vector<std::string>{});
  }
  // Other columns cannot be typed into.
  for (int column : {0, 1, 2, 5}) EXPECT_TRUE(grid->IsReadOnly(0, column)) << column;
}

TEST_F(MainFrameTest, OutputTypeChooserOpensOnOneClickAndStoresThePick) {
  ASSERT_TRUE(DropAndWait({testsupport::MakePdfInDir(source_dir_, "kind.pdf", 1)}));
  XyGrid* grid = list_->GetGrid();
  int opened = 0;
  // Counts the drop-down events that reach the grid; Skip lets each event go on to any other
  // handlers.
  grid->Bind(wxEVT_COMBOBOX_DROPDOWN, [&opened](wxCommandEvent& event) {
    ++opened;
    event.Skip();
  });
  ClickCell(0, 3);
  ASSERT_TRUE(dialogtest::LoopUntil([&opened] { return opened == 1; })) << "one click opens the list";
  ASSERT_TRUE(grid->IsCellEditControlShown());
  // The list is open: the keyboard moves in it and Enter picks.
  wxUIActionSimulator simulator;
  // Two steps down from the current JPG reach PNG, and Enter both picks it and closes the editor.
  simulator.Char(WXK_DOWN);
  simulator.Char(WXK_DOWN);
  simulator.Char(WXK_RETURN);
  EXPECT_TRUE(dialogtest::LoopUntil([grid] { return !grid->IsCellEditControlShown(); }));
  EXPECT_EQ(list_->GetCellValue(0, 3), "PNG");

  // Again on the same cell: the chooser's control is made already.
  ClickCell(0, 3);
  EXPECT_TRUE(dialogtest::LoopUntil([&opened] { return opened == 2; })) << "and the next click too";
  // Escape closes the list that the second click left open; that pick is not checked.
  simulator.Char(WXK_ESCAPE);
}

}  // namespace
}  // namespace mainframetest
