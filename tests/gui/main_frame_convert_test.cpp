// Converting from the main window: the output folder check, the run from
// Start to the finished event with its status cells, images and run log,
// Stop, what is locked while a run goes on, the output strip's modes,
// Browse and Open, and the keyboard shortcuts.
#include "gui/main_frame_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include <wx/dnd.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "domain/domain_config.h"
#include "domain/domain_option_values.h"
#include "domain/domain_output_settings.h"
#include "gui/dialog_test_util.h"
#include "support/temp_home.h"
#include "support/test_pdf.h"
#include "window/base/dh_radio_button.h"
#include "window/base/dh_word_button.h"
#include "window/base/xy_grid.h"
#include "window/base/zq_grid_cell_renderer.h"
#include "window/main_frame_raz2odavo.h"
#include "window/output_window.h"
#include "window/select_window.h"

namespace mainframetest {
namespace {

// Adds one shared check of the idle state, used after each finished, stopped or refused run.
class MainFrameConvertTest : public MainFrameTest {
 protected:
  // A run removes both drop targets, so their return here shows the list was unlocked as well as
  // the output strip.
  void ExpectIdleControls() {
    EXPECT_TRUE(output_->GetStartButton()->IsShown());
    EXPECT_TRUE(output_->GetStartButton()->IsEnabled());
    EXPECT_FALSE(output_->GetStopButton()->IsShown());
    EXPECT_TRUE(output_->GetSourceFolderRadio()->IsEnabled());
    EXPECT_TRUE(output_->GetCustomFolderRadio()->IsEnabled());
    EXPECT_TRUE(output_->GetBrowseButton()->IsEnabled());
    EXPECT_TRUE(output_->GetFolderField()->IsEnabled());
    EXPECT_NE(list_->GetDropTarget(), nullptr);
    EXPECT_NE(list_->GetGrid()->GetGridWindow()->GetDropTarget(), nullptr);
  }
};

// Two bad folders are tried, an empty one and one that does not exist. Each must give one message,
// no run and no lock notification; after that, the source folder mode needs no output folder at
// all.
TEST_F(MainFrameConvertTest, StartWithoutAnOutputFolderSaysSoAndLocksNothing) {
  ASSERT_TRUE(DropAndWait({testsupport::MakePdfInDir(source_dir_, "a.pdf", 1)}));
  // An empty string and a missing path are both refused in the same way.
  for (const std::string& folder : {std::string(), source_dir_ + "/gone"}) {
    SCOPED_TRACE(folder);
    // Clearing for each case keeps each case's message list down to its own message.
    dialogs_.Clear();
    DomainOptionValues::Set(OPTION_OUTPUT_DIR, wxString::FromUTF8(folder));
    dialogtest::Click(output_->GetStartButton());
    EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{"Select an output folder."});
    EXPECT_FALSE(list_->IsConverting());
    ExpectIdleControls();
    EXPECT_EQ(list_notes_.Count(NOTIFY_CONVERT_LOCK), 0);
  }

  // Beside the source, no folder is needed.
  dialogs_.Clear();
  // In source folder mode the stored output folder, which is still the missing one, is not
  // consulted.
  dialogtest::Click(output_->GetSourceFolderRadio());
  dialogtest::Click(output_->GetStartButton());
  ASSERT_TRUE(WaitUntilIdle());
  EXPECT_TRUE(dialogs_.Messages().empty());
  // The image goes into a folder named after the file, next to it: a.pdf gives a/a-1.jpg.
  EXPECT_EQ(FilesIn(source_dir_ + "/a"), std::vector<std::string>{"a-1.jpg"});
}

// There are two files, and the format column (3) of row 1 is set to PNG, so each row's own format
// is checked.
TEST_F(MainFrameConvertTest, StartConvertsEveryRowAndUnlocksAtTheEnd) {
  const std::string a = testsupport::MakePdfInDir(source_dir_, "first.pdf", 3);
  const std::string b = testsupport::MakePdfInDir(source_dir_, "second.pdf", 2);
  ASSERT_TRUE(DropAndWait({a, b}));
  list_->SetCellValue(1, 3, "PNG");
  // The log is compared only from this byte offset on, so entries written earlier are left out.
  const size_t log_start = LogSize();

  dialogtest::Click(output_->GetStartButton());
  // A fast run may already have ended when the click returns, so an ended notification counts as
  // well as a run still going.
  EXPECT_TRUE(list_->IsConverting() || list_notes_.Count(NOTIFY_CONVERT_ENDED) == 1);
  ASSERT_TRUE(WaitUntilIdle());
  // Lets the status cells take their last updates before they are read.
  dialogtest::Settle(100);

  for (int row : {0, 1}) {
    ZqGridCellRenderer* status = StatusOf(row);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetText(), "100%") << row;
    EXPECT_EQ(status->GetPercent(), 100) << row;
  }
  EXPECT_EQ(FilesIn(out_dir_ + "/first"), (std::vector<std::string>{"first-1.jpg", "first-2.jpg", "first-3.jpg"}));
  EXPECT_EQ(FilesIn(out_dir_ + "/second"), (std::vector<std::string>{"second-1.png", "second-2.png"}));
  // The log expects Begin, one line per file with its source path, output folder and a 0 field,
  // then Finish; for example, second.pdf gives "<source> [<out>/second] [0]".
  EXPECT_EQ(LogEntriesSince(log_start),
            (std::vector<std::string>{"Begin [] [0]", a + " [" + out_dir_ + "/first] [0]",
                                      b + " [" + out_dir_ + "/second] [0]", "Finish [] [0]"}));
  EXPECT_EQ(list_notes_.Count(NOTIFY_CONVERT_STARTING), 1);
  EXPECT_EQ(list_notes_.Count(NOTIFY_CONVERT_ENDED), 1);
  ExpectIdleControls();
  // A right click that opens the row menu shows the list takes mouse input again.
  EXPECT_TRUE(RightClickOpensMenu(0)) << "the list takes input again";
}

// The slow file keeps the run going while every kind of input is tried, and row 1 is selected so
// Delete would have a target. Stop must end the run at once: the slow row shows Stop and the next
// row never starts.
TEST_F(MainFrameConvertTest, DuringARunTheListTakesNoInputAndStopEndsItAtOnce) {
  ASSERT_TRUE(DropAndWait({MakeSlowPdf(source_dir_, "slow.pdf"), testsupport::MakePdfInDir(source_dir_, "next.pdf", 1)}));
  SelectRows({1});
  // Drops the notifications from loading, so the row-click count below starts from zero.
  list_notes_.Clear();

  dialogtest::Click(output_->GetStartButton());
  // An ASSERT, because every check below means something only while the run is still going.
  ASSERT_TRUE(list_->IsConverting());
  EXPECT_FALSE(output_->GetStartButton()->IsShown());
  EXPECT_TRUE(output_->GetStopButton()->IsShown());
  EXPECT_FALSE(output_->GetSourceFolderRadio()->IsEnabled());
  EXPECT_FALSE(output_->GetBrowseButton()->IsEnabled());
  EXPECT_FALSE(output_->GetFolderField()->IsEnabled()) << "no folder can be typed in during a run";

  // The row menu, Delete, a cell click and both drop targets must all be inert during the run.
  EXPECT_FALSE(RightClickOpensMenu(1));
  PressKeyInList(WXK_DELETE);
  EXPECT_TRUE(dialogs_.Shown().empty()) << "Delete asks nothing";
  EXPECT_EQ(list_->GetRowCount(), 2);
  ClickCell(0, 1);
  EXPECT_EQ(list_notes_.Count(NOTIFY_ROW_CLICKED), 0);
  EXPECT_EQ(list_->GetDropTarget(), nullptr);
  EXPECT_EQ(list_->GetGrid()->GetGridWindow()->GetDropTarget(), nullptr);
  // The keyboard's commands are locked too.
  frame_->SetFocus();
  // When idle, Ctrl+O opens a file dialog (see ShortcutsRunTheirCommands); here no dialog may be
  // recorded.
  wxUIActionSimulator().Char('O', wxMOD_CONTROL);
  dialogtest::Settle(200);
  EXPECT_TRUE(dialogs_.Shown().empty());

  // Checked again so that Stop is shown to end a run that is still going, not one that has
  // finished.
  ASSERT_TRUE(list_->IsConverting()) << "the slow file is still converting";
  dialogtest::Click(output_->GetStopButton());
  // Read straight after the click, before the run has wound down.
  EXPECT_FALSE(output_->GetStopButton()->IsEnabled()) << "Stop cannot be pressed twice";
  ASSERT_TRUE(WaitUntilIdle());
  dialogtest::Settle(100);
  EXPECT_EQ(StatusOf(0)->GetText(), "Stop");
  EXPECT_EQ(StatusOf(1)->GetText(), "Not Converted") << "the next row never started";
  ExpectIdleControls();
  // A name with .part in it would be an image left half written.
  for (const std::string& name : FilesIn(out_dir_ + "/slow"))
    EXPECT_EQ(name.find(".part"), std::string::npos) << "only whole images stay: " << name;
}

// The source folder mode stores "1" and locks Browse and the field. A finished run must not unlock
// them, which is why ExpectIdleControls is not used; only choosing Customize again unlocks them.
TEST_F(MainFrameConvertTest, SourceFolderModeDisablesBrowseUntilCustomizeIsChosenAgain) {
  ASSERT_TRUE(DropAndWait({testsupport::MakePdfInDir(source_dir_, "beside.pdf", 1)}));
  dialogtest::Click(output_->GetSourceFolderRadio());
  EXPECT_EQ(DomainOptionValues::Get(OPTION_SAVE_IN_SOURCE_DIR), "1");
  EXPECT_FALSE(output_->GetBrowseButton()->IsEnabled());
  EXPECT_FALSE(output_->GetFolderField()->IsEnabled());

  // Starts the run without the Start button, so only the end of the run can change the controls.
  list_->ConvertAll();
  ASSERT_TRUE(WaitUntilIdle());
  EXPECT_FALSE(output_->GetBrowseButton()->IsEnabled()) << "still the source folder mode after the run";

  dialogtest::Click(output_->GetCustomFolderRadio());
  EXPECT_EQ(DomainOptionValues::Get(OPTION_SAVE_IN_SOURCE_DIR), "0");
  EXPECT_TRUE(output_->GetBrowseButton()->IsEnabled());
  EXPECT_TRUE(output_->GetFolderField()->IsEnabled());
}

// A stand-alone CjxSubject sends the load notifications straight to the output strip, so no real
// load is needed.
TEST_F(MainFrameConvertTest, LoadingDisablesStartStopAndTheModesUntilItEnds) {
  CjxSubject list;
  list.Attach(output_);
  list.Send(NOTIFY_LOAD_STARTED);
  EXPECT_FALSE(output_->GetStartButton()->IsEnabled());
  // Stop is disabled as well, though it is hidden while idle.
  EXPECT_FALSE(output_->GetStopButton()->IsEnabled());
  EXPECT_FALSE(output_->GetSourceFolderRadio()->IsEnabled());
  EXPECT_FALSE(output_->GetCustomFolderRadio()->IsEnabled());
  list.Send(NOTIFY_LOAD_FINISHED);
  EXPECT_TRUE(output_->GetStartButton()->IsEnabled());
  EXPECT_TRUE(output_->GetSourceFolderRadio()->IsEnabled());
  EXPECT_FALSE(output_->GetStopButton()->IsShown()) << "Stop stays hidden while idle";
}

// TakeChosenFolder is the step that follows the folder dialog. It is called directly because the
// recorder cancels the real dialog.
TEST_F(MainFrameConvertTest, BrowseTakesOnlyAFolderThatCanBeWrittenTo) {
  const wxString before = output_->GetFolderField()->GetValue();
  // Read-only for a normal user; the superuser can write anywhere but in
  // a read-only file system such as /proc.
  std::string unwritable = "/proc";
  // A normal user gets a scratch folder with mode 0555, readable but not writable.
  if (geteuid() != 0) {
    unwritable = testsupport::MakeScratchDir("read-only");
    chmod(unwritable.c_str(), 0555);
  }
  // An unwritable folder and a missing one must both leave the field and the stored option as they
  // were.
  for (const std::string& refused : {unwritable, source_dir_ + "/vanished"}) {
    SCOPED_TRACE(refused);
    dialogs_.Clear();
    EXPECT_FALSE(output_->TakeChosenFolder(wxString::FromUTF8(refused)));
    EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{"The folder is unwritable, please choose another one!"});
    EXPECT_EQ(output_->GetFolderField()->GetValue(), before);
    EXPECT_EQ(DomainOptionValues::Get(OPTION_OUTPUT_DIR), before);
  }
  const std::string chosen = testsupport::MakeScratchDir("chosen");
  EXPECT_TRUE(output_->TakeChosenFolder(wxString::FromUTF8(chosen)));
  EXPECT_EQ(output_->GetFolderField()->GetValue(), wxString::FromUTF8(chosen));
  EXPECT_EQ(DomainOptionValues::Get(OPTION_OUTPUT_DIR), wxString::FromUTF8(chosen));

  // The dialog itself starts at the field's folder.
  dialogs_.Clear();
  // The recorder cancels the folder dialog; only its kind and message can be checked.
  dialogtest::Click(output_->GetBrowseButton());
  ASSERT_EQ(dialogs_.Shown().size(), 1u);
  EXPECT_EQ(dialogs_.Shown()[0].kind, "folder");
  EXPECT_EQ(dialogs_.Shown()[0].message, "Select an output folder.");
}

// The folder field takes a typed folder on Enter or when the focus leaves
// it, on the terms of Browse; anything else is refused with a message and
// the field shows the old folder again.
TEST_F(MainFrameConvertTest, TypedOutputFolderIsTakenOnBrowsesTerms) {
  // The scratch folders are made up front, so the cases that are taken name folders that exist.
  const std::string typed = testsupport::MakeScratchDir("typed");
  const std::string typed_again = testsupport::MakeScratchDir("typed-again");
  const std::string home = wxGetHomeDir().utf8_string();
  const std::string in_home = testsupport::MakeScratchDir("typed-home");
  // rfind(home, 0) == 0 is a prefix test, needed so that the "~" case below can stand for this
  // folder.
  ASSERT_EQ(in_home.rfind(home, 0), 0u) << "scratch folders live in the test's home";
  std::string unwritable = "/proc";
  if (geteuid() != 0) {
    unwritable = testsupport::MakeScratchDir("typed-read-only");
    chmod(unwritable.c_str(), 0555);
  }
  const std::string refused = "The folder is unwritable, please choose another one!";
  struct Case {
    std::string typed;
    int leave_key;         // Enter, or Tab to another control
    std::string expected;  // the folder taken; empty: refused
  };
  // The first three cases are taken: a plain path, one with spaces around it and a trailing "/./",
  // and one starting with "~". For example, home /h and in_home /h/x/typed-home give
  // "~/x/typed-home". The last four cases (missing, unwritable, relative, empty) are refused.
  const Case cases[] = {
      {typed, WXK_RETURN, typed},
      {" " + typed_again + "/./ ", WXK_TAB, typed_again},
      {"~" + in_home.substr(home.size()), WXK_RETURN, in_home},
      {typed + "/gone", WXK_RETURN, ""},
      {unwritable, WXK_TAB, ""},
      {"relative/folder", WXK_RETURN, ""},
      {"", WXK_TAB, ""},
  };
  wxTextCtrl* field = output_->GetFolderField();
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.typed + "\"");
    dialogs_.Clear();
    // Read again in each round, because a case that is taken changes the stored folder, and a
    // refused case must bring back exactly this value.
    const wxString before = DomainOptionValues::Get(OPTION_OUTPUT_DIR);
    field->SetFocus();
    // Focus arrives through the window system, so it is waited for before typing.
    ASSERT_TRUE(dialogtest::LoopUntil([field] { return field->HasFocus(); }));
    // Selecting all makes the typed text replace the old value.
    field->SelectAll();
    wxUIActionSimulator keys;
    // The empty case deletes the selection, because typing nothing would leave the old text in
    // place.
    if (c.typed.empty()) {
      keys.Char(WXK_DELETE);
    } else {
      keys.Text(c.typed.c_str());
    }
    // The field must hold the whole text before the leave key is sent, so the whole text is what
    // gets judged.
    ASSERT_TRUE(dialogtest::LoopUntil([&] { return field->GetValue().utf8_string() == c.typed; }));
    keys.Char(c.leave_key);
    // A refused case expects the folder from before the case.
    const wxString expected = c.expected.empty() ? before : wxString::FromUTF8(c.expected);
    if (c.expected.empty()) {
      // The verdict comes only once the leave key has been handled, so the test waits for the
      // message.
      EXPECT_TRUE(dialogtest::LoopUntil([&] { return !dialogs_.Messages().empty(); }));
      EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{refused});
    } else {
      EXPECT_TRUE(dialogtest::LoopUntil([&] { return DomainOptionValues::Get(OPTION_OUTPUT_DIR) == expected; }));
      EXPECT_TRUE(dialogs_.Messages().empty());
    }
    EXPECT_EQ(DomainOptionValues::Get(OPTION_OUTPUT_DIR), expected);
    EXPECT_EQ(field->GetValue(), expected) << "the field shows the folder in use";
  }

  // Closing takes the window off the screen first: a folder half typed is
  // not judged then (a message would hold the closing program).
  dialogs_.Clear();
  const wxString before = DomainOptionValues::Get(OPTION_OUTPUT_DIR);
  field->SetFocus();
  ASSERT_TRUE(dialogtest::LoopUntil([field] { return field->HasFocus(); }));
  field->SelectAll();
  wxUIActionSimulator().Text("/no/such");
  ASSERT_TRUE(dialogtest::LoopUntil([&] { return field->GetValue() == "/no/such"; }));
  // Hiding the frame takes the focus from the field, as closing the program does.
  frame_->Hide();
  ASSERT_TRUE(dialogtest::LoopUntil([field] { return !field->HasFocus(); }));
  // Whatever the field queued on leaving has run once this has.
  bool drained = false;
  // This is queued after whatever the field queued on losing the focus, so when it has run, those
  // have run too.
  output_->CallAfter([&drained] { drained = true; });
  ASSERT_TRUE(dialogtest::LoopUntil([&drained] { return drained; }));
  EXPECT_TRUE(dialogs_.Messages().empty());
  EXPECT_EQ(DomainOptionValues::Get(OPTION_OUTPUT_DIR), before);
  frame_->Show();
  frame_->Raise();
  // The frame must be back on the screen before the real keyboard is used again.
  ASSERT_TRUE(dialogtest::LoopUntil([this] { return frame_->IsShownOnScreen(); }));

  // A folder typed and not yet confirmed is where F5 converts to.
  ASSERT_TRUE(DropAndWait({testsupport::MakePdfInDir(source_dir_, "typed.pdf", 1)}));
  field->SetFocus();
  ASSERT_TRUE(dialogtest::LoopUntil([field] { return field->HasFocus(); }));
  field->SelectAll();
  // The out folder is typed but not confirmed with Enter or Tab.
  wxUIActionSimulator().Text(out_dir_.c_str());
  ASSERT_TRUE(dialogtest::LoopUntil([&] { return field->GetValue().utf8_string() == out_dir_; }));
  // F5 is pressed while the field still has the focus; the run must use the typed folder.
  wxUIActionSimulator().Char(WXK_F5);
  ASSERT_TRUE(dialogtest::LoopUntil([this] { return list_notes_.Count(NOTIFY_CONVERT_STARTING) == 1; }));
  ASSERT_TRUE(WaitUntilIdle());
  EXPECT_EQ(FilesIn(out_dir_ + "/typed"), std::vector<std::string>{"typed-1.jpg"});
}

TEST_F(MainFrameConvertTest, OpenShowsTheOutputOrTheSelectedSourceFolder) {
  OpenerStandIn opener;
  ASSERT_TRUE(DropAndWait({testsupport::MakePdfInDir(source_dir_, "here.pdf", 1)}));

  dialogtest::Click(output_->GetOpenButton());
  // In the custom mode, Open shows the output folder.
  EXPECT_EQ(opener.Opened(1), out_dir_ + "\n");

  // In the source mode, Open with no row selected gives a message and opens nothing.
  dialogtest::Click(output_->GetSourceFolderRadio());
  dialogtest::Click(output_->GetOpenButton());
  EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{"No item selected!"});
  SelectRows({0});
  dialogtest::Click(output_->GetOpenButton());
  // The record keeps every line, so the second call returns both folders.
  EXPECT_EQ(opener.Opened(2), out_dir_ + "\n" + source_dir_ + "\n");

  dialogs_.Clear();
  dialogtest::Click(output_->GetCustomFolderRadio());
  // ChangeValue empties the field without change events; Open then refuses with a message.
  output_->GetFolderField()->ChangeValue("");
  dialogtest::Click(output_->GetOpenButton());
  EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{"Output directory doesn't exist."});
}

// Ctrl+O records a file dialog and Ctrl+Shift+O a folder dialog, and the recorder cancels both. F5
// then converts both pages.
TEST_F(MainFrameConvertTest, ShortcutsRunTheirCommands) {
  ASSERT_TRUE(DropAndWait({testsupport::MakePdfInDir(source_dir_, "keys.pdf", 2)}));
  frame_->SetFocus();
  wxUIActionSimulator keys;
  keys.Char('O', wxMOD_CONTROL);
  dialogtest::Settle(200);
  keys.Char('O', wxMOD_CONTROL | wxMOD_SHIFT);
  dialogtest::Settle(200);
  // Exactly two dialogs means each shortcut opened one.
  ASSERT_EQ(dialogs_.Shown().size(), 2u);
  EXPECT_EQ(dialogs_.Shown()[0].kind, "file");
  EXPECT_EQ(dialogs_.Shown()[1].kind, "folder");

  keys.Char(WXK_F5);
  dialogtest::Settle(100);
  ASSERT_TRUE(WaitUntilIdle());
  EXPECT_EQ(FilesIn(out_dir_ + "/keys"), (std::vector<std::string>{"keys-1.jpg", "keys-2.jpg"}));
}

TEST_F(MainFrameConvertTest, OutputSettingsDecideTheResolutionAndQualityOfTheImages) {
  ASSERT_TRUE(DropAndWait({testsupport::MakePdfInDir(source_dir_, "a4.pdf", 1)}));
  // The two arguments are a resolution of 72 and a quality of 100.
  ASSERT_TRUE(TheConfig()->StoreOutputSettings(72, 100));
  list_->ConvertAll();
  ASSERT_TRUE(WaitUntilIdle());
  wxImage image;
  ASSERT_TRUE(image.LoadFile(wxString::FromUTF8(out_dir_ + "/a4/a4-1.jpg"), wxBITMAP_TYPE_JPEG));
  // A4 is 595 x 842 points: at 72 dpi as many pixels.
  EXPECT_EQ(image.GetWidth(), 595);
  EXPECT_EQ(image.GetHeight(), 842);
  // Puts the default resolution and quality back after the check.
  TheConfig()->StoreOutputSettings(DomainOutputSettings::kDefaultResolution, DomainOutputSettings::kDefaultJpegQuality);
}

// The further output options reach the next conversion: a multi-page file
// for a TIF row only, gray pages, WEBP from the chooser; then pages joined
// and fitted to a width.
TEST_F(MainFrameConvertTest, OutputOptionsReachTheNextConversion) {
  // The three files get the formats TIF, PNG and WEBP in column 3.
  ASSERT_TRUE(DropAndWait({testsupport::MakePdfInDir(source_dir_, "t.pdf", 3),
                           testsupport::MakePdfInDir(source_dir_, "p.pdf", 2),
                           testsupport::MakePdfInDir(source_dir_, "w.pdf", 1)}));
  list_->SetCellValue(0, 3, "TIF");
  list_->SetCellValue(1, 3, "PNG");
  list_->SetCellValue(2, 3, "WEBP");
  DomainOutputOptions options;
  options.page_layout = 1;  // one multi-page file
  options.color = 1;        // gray
  ASSERT_TRUE(TheConfig()->StoreOutputSettings(72, 90, options));
  list_->ConvertAll();
  ASSERT_TRUE(WaitUntilIdle());
  // The multi-page layout gives a single t.tif for the TIF row only; the PNG and WEBP rows still
  // get one file per page.
  EXPECT_EQ(FilesIn(out_dir_ + "/t"), std::vector<std::string>{"t.tif"});
  EXPECT_EQ(FilesIn(out_dir_ + "/p"), (std::vector<std::string>{"p-1.png", "p-2.png"}));
  EXPECT_EQ(FilesIn(out_dir_ + "/w"), std::vector<std::string>{"w-1.webp"});
  wxImage gray;
  ASSERT_TRUE(gray.LoadFile(wxString::FromUTF8(out_dir_ + "/p/p-1.png"), wxBITMAP_TYPE_PNG));
  EXPECT_EQ(gray.GetWidth(), 595);
  // A gray pixel has equal red and blue.
  EXPECT_EQ(gray.GetRed(30, 30), gray.GetBlue(30, 30));

  options.page_layout = 2;  // joined
  options.size_in_pixels = true;
  options.fit_width = 300;
  ASSERT_TRUE(TheConfig()->StoreOutputSettings(72, 90, options));
  list_->ConvertAll();
  ASSERT_TRUE(WaitUntilIdle());
  // The second run goes into "p(1)", because "p" already exists from the first run.
  EXPECT_EQ(FilesIn(out_dir_ + "/p(1)"), std::vector<std::string>{"p.png"});
  wxImage joined;
  ASSERT_TRUE(joined.LoadFile(wxString::FromUTF8(out_dir_ + "/p(1)/p.png"), wxBITMAP_TYPE_PNG));
  EXPECT_EQ(joined.GetWidth(), 300);
  // 842 × 300 / 595 = 424.5, so each A4 page is 425 pixels high and two pages are 850.
  EXPECT_EQ(joined.GetHeight(), 2 * 425);  // two A4 pages 300 pixels wide
  // Brings back the default settings and default options.
  TheConfig()->StoreOutputSettings(DomainOutputSettings::kDefaultResolution, DomainOutputSettings::kDefaultJpegQuality,
                                   DomainOutputOptions());
}

// The file name holds bytes that are not valid UTF-8. Dropping its folder must load the file, show
// 2 pages in column 2 and convert into a folder with the same name.
TEST_F(MainFrameConvertTest, FileNameThatIsNotUtf8LoadsAndConvertsFromTheWindow) {
  const std::string folder = testsupport::MakeScratchDir("latin1-window");
  const std::string name = "r\xe9sum\xe9";
  testsupport::TestPdfOptions options;
  options.page_count = 2;
  ASSERT_TRUE(testsupport::MakeTestPdf(folder + "/" + name + ".pdf", options));
  ASSERT_TRUE(DropAndWait({folder}));
  ASSERT_EQ(list_->GetRowCount(), 1);
  EXPECT_EQ(list_->GetCellValue(0, 2), "2");
  list_->ConvertAll();
  ASSERT_TRUE(WaitUntilIdle());
  EXPECT_EQ(StatusOf(0)->GetText(), "100%");
  EXPECT_EQ(FilesIn(out_dir_ + "/" + name).size(), 2u);
}

}  // namespace
}  // namespace mainframetest
