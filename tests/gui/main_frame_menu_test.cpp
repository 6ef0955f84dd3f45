// The main window's menus: where the bar sits, its titles, the three menus
// with their items, ids and separators, the language menu and its mark,
// what GTK shows on the items, which commands are greyed out while the
// list is busy, what every command does, and a language change.
#include "gui/main_frame_fixture.h"

#include <gtk/gtk.h>

#include <functional>
#include <memory>

#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/translation.h>
#include <wx/uiaction.h>

#include "common/app_util.h"
#include "common/file_util.h"
#include "domain/domain_events.h"
#include "gui/dialog_test_util.h"
#include "support/temp_home.h"
#include "support/test_pdf.h"
#include "window/base/dh_word_button.h"
#include "window/output_window.h"
#include "window/base/face_config.h"
#include "window/base/gtk/menu_item_id.h"
#include "window/base/xy_grid.h"
#include "window/base/zl_menu_bar.h"
#include "window/base/zl_menu_button.h"
#include "window/base/zq_piece_window.h"
#include "window/cjx_progress_dialog.h"
#include "window/main_frame_raz2odavo.h"
#include "window/select_window.h"
#include "window/zq_menu_bar.h"
#include "window/zq_tool_bar.h"

namespace mainframetest {
namespace {

// Both markers are negative, while every command number in the expected tables below is positive,
// so a row's kind and its command fit in one int without clashing.
constexpr int kSeparator = -1;
constexpr int kSubmenu = -2;

// One line of a menu as RowsOf reports it; the expected tables list rows in the order the menu
// shows them, so a moved, renamed or renumbered item fails the comparison.
struct Row {
  std::string text;
  int command;  // kSeparator, kSubmenu or the command number
};

// A menu as rows: separators, the submenu and items by command number.
std::vector<Row> RowsOf(wxMenu* menu) {
  std::vector<Row> rows;
  // GetMenuItems lists items in menu order, separators included, so each separator becomes its own
  // row and positions match what the user sees.
  for (wxMenuItem* item : menu->GetMenuItems()) {
    if (item->IsSeparator()) {
      rows.push_back({"", kSeparator});
    } else {
      // The label text carries no mnemonic marks or accelerator suffix; a submenu row is recorded
      // as kSubmenu rather than by id, and other ids go through MenuItemId::ToCommand so the
      // tables can use command numbers (Choose uses FromCommand for the other direction).
      rows.push_back({item->GetItemLabelText().utf8_string(),
                      item->IsSubMenu() ? kSubmenu : MenuItemId::ToCommand(item->GetId())});
    }
  }
  return rows;
}

// EXPECT_EQ on vectors of Row needs this equality; both fields must match.
bool operator==(const Row& a, const Row& b) { return a.text == b.text && a.command == b.command; }
// Lets gtest print a mismatching row as {"text", command} instead of raw bytes, which keeps
// failure output readable.
void PrintTo(const Row& row, std::ostream* os) { *os << "{\"" << row.text << "\", " << row.command << "}"; }

// The enabled items of a menu, by command number (the submenu counts as
// kSubmenu).
std::vector<int> EnabledOf(wxMenu* menu) {
  std::vector<int> enabled;
  for (wxMenuItem* item : menu->GetMenuItems()) {
    // Separators and greyed items are left out, so a menu with everything locked yields an empty
    // vector, as the busy-list test expects for Edit and Language.
    if (item->IsSeparator() || !item->IsEnabled()) continue;
    enabled.push_back(item->IsSubMenu() ? kSubmenu : MenuItemId::ToCommand(item->GetId()));
  }
  return enabled;
}

// Unlike the other helpers this returns raw item ids; the language items' ids are the language
// codes themselves (58 for English), so the result reads as the set of marked languages.
std::vector<int> CheckedOf(wxMenu* menu) {
  std::vector<int> checked;
  for (wxMenuItem* item : menu->GetMenuItems())
    if (item->IsChecked()) checked.push_back(item->GetId());
  return checked;
}

class MainFrameMenuTest : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    bar_ = frame_->GetMenuBarPane();
    // The recorder counts each notice the bar sends, which the command tests read through Count.
    bar_->Attach(&bar_notes_);
  }
  void TearDown() override {
    // Detached before the base TearDown runs, so the recorder is not left attached to the bar.
    bar_->Detach(&bar_notes_);
    MainFrameTest::TearDown();
  }
  // The command as the pop-up menu delivers it: to the title strip that
  // opened the menu, from where it travels up to the bar.
  void Choose(int command) {
    // The event id is built with FromCommand, the same id the real menu item carries, so the bar
    // cannot tell this event from a real choice.
    wxCommandEvent event(wxEVT_MENU, MenuItemId::FromCommand(command));
    // Sent to the title strip, not the bar: as a command event it propagates up to the bar, taking
    // the same path as a real pop-up menu's command.
    bar_->GetTitleControl()->ProcessWindowEvent(event);
  }

  ZqMenuBar* bar_ = nullptr;
  NotificationRecorder bar_notes_;
};

TEST_F(MainFrameMenuTest, BarSitsOnItsStripWithThreeTitlesSideBySide) {
  const FaceRect& strip = GetFaceRect("/face/menubar");
  EXPECT_EQ(bar_->GetId(), MainFrameRAZ2ODAVO::kMenuBarId);
  EXPECT_EQ(bar_->GetParent(), frame_->GetBackgroundPane());
  // The bar sits at the layout rectangle's origin inside the background pane.
  EXPECT_EQ(bar_->GetPosition(), wxPoint(strip.x, strip.y));
  const int screen_width = frame_->GetBackground()->GetWidth();
  // The bar runs from the strip's x to the background image's right edge; with an 800-pixel
  // background and strip.x of 120 it would be 680 wide.
  EXPECT_EQ(bar_->GetSize(), wxSize(screen_width - strip.x, strip.height));
  EXPECT_TRUE(bar_->HasFlag(wxTAB_TRAVERSAL));

  // Each title is its text's width plus 16 pixels wide and as high as the
  // text in the 10-point interface font; the next one starts right after.
  wxBitmap scratch(1, 1);
  // A 1×1 scratch bitmap only gives the memory DC something to select, so text can be measured in
  // the title font.
  wxMemoryDC dc(scratch);
  dc.SetFont(ZlMenuButton::TitleFont());
  const std::vector<std::pair<int, std::string>> titles = {
      {ZqMenuBar::kFileTitleId, "File"}, {ZqMenuBar::kEditTitleId, "Edit"}, {ZqMenuBar::kHelpTitleId, "Help"}};
  const std::vector<ZlMenuButton*>& buttons = bar_->GetTitleControl()->GetButtons();
  ASSERT_EQ(buttons.size(), titles.size());
  int x = 0;
  for (size_t i = 0; i < titles.size(); ++i) {
    SCOPED_TRACE(titles[i].second);
    const wxSize text = dc.GetTextExtent(titles[i].second);
    EXPECT_EQ(buttons[i]->GetId(), titles[i].first);
    EXPECT_EQ(buttons[i]->GetTitle(), titles[i].second);
    // Worked case: if "File" measured 24×15, its rect would be (0, 0, 40, 15) and "Edit" would
    // start at x = 40.
    EXPECT_EQ(buttons[i]->GetRect(), wxRect(x, 0, text.x + 16, text.y));
    x += text.x + 16;
  }
  // The strip is exactly as wide as the summed title widths, with no trailing gap, and as high as
  // one title.
  EXPECT_EQ(bar_->GetTitleControl()->GetSize(), wxSize(x, buttons[0]->GetSize().y));
}

TEST_F(MainFrameMenuTest, MenusHoldTheirItemsInOrderWithTheLanguagesAsRadioItemsMarkedOnTheShownLanguage) {
  EXPECT_EQ(RowsOf(bar_->GetFileMenu()), (std::vector<Row>{{"Add File(s)...", 5113},
                                                            {"Add Folder...", 5114},
                                                            {"", kSeparator},
                                                            {"Open log file directory", 5115},
                                                            {"", kSeparator},
                                                            {"Exit", 5006}}));
  EXPECT_EQ(RowsOf(bar_->GetEditMenu()), (std::vector<Row>{{"Delete", 5105},
                                                            {"Clear All", 5106},
                                                            {"", kSeparator},
                                                            {"Select All", 5107},
                                                            {"Select Invert", 5108},
                                                            {"", kSeparator},
                                                            {"Preference", 5022}}));
  EXPECT_EQ(RowsOf(bar_->GetHelpMenu()), (std::vector<Row>{{"Help", 5100},
                                                            {"Language", kSubmenu},
                                                            {"", kSeparator},
                                                            {"Support", 5103},
                                                            {"", kSeparator},
                                                            {"Check for Update", 5104},
                                                            {"", kSeparator},
                                                            {"About", 5014}}));
  // Position 1 counts from zero with no separator before it, so this is the "Language" row; its
  // submenu must be the very menu the bar hands out.
  EXPECT_EQ(bar_->GetHelpMenu()->FindItemByPosition(1)->GetSubMenu(), bar_->GetLanguageMenu());
  EXPECT_EQ(RowsOf(bar_->GetLanguageMenu()),
            (std::vector<Row>{{"中文简体", 46}, {"中文繁体", 47}, {"Deutsch", 89}, {"English", 58},
                              {"Français", 80}, {"Italiano", 110}, {"日本語", 112}}));
  // One language of seven: radio items, one of them marked.
  for (wxMenuItem* item : bar_->GetLanguageMenu()->GetMenuItems()) EXPECT_TRUE(item->IsRadio());
  // 58 is the code of the "English" row in the table above.
  EXPECT_EQ(bar_->GetLanguage(), 58) << "the frame hands over its language";
  EXPECT_EQ(CheckedOf(bar_->GetLanguageMenu()), std::vector<int>{58});

  // A code the menu does not offer shows the interface in English.
  for (const auto& [code, checked] : std::vector<std::pair<int, std::vector<int>>>{{89, {89}}, {999, {58}}, {0, {58}}}) {
    bar_->SetLanguage(code);
    // The mark is only checked after Relabel, which rebuilds the menus from the language just set.
    bar_->Relabel();
    EXPECT_EQ(CheckedOf(bar_->GetLanguageMenu()), checked) << code;
  }
  // After three rebuilds the strip still holds exactly three titles rather than piling up new
  // ones.
  EXPECT_EQ(bar_->GetTitleControl()->GetButtons().size(), 3u) << "a rebuild replaces the titles";
}

// GTK makes stock items of items whose ids are stock ids (an OK icon on
// "Help", the quit accelerator on "Exit"): the items carry their own text,
// no icon and only the shortcuts the window itself answers.
TEST_F(MainFrameMenuTest, GtkShowsTheMenusOwnTextsWithoutStockIconsOrAccelerators) {
  // Only these four items may keep an accelerator; every other item must have none, and the
  // expected text is the wx raw accelerator string.
  const std::map<std::string, std::string> shortcuts = {
      {"Add File(s)...", "Ctrl+O"}, {"Add Folder...", "Ctrl+Shift+O"}, {"Exit", "Ctrl+Q"}, {"Help", "F1"}};
  int items = 0;
  // The language submenu is walked as well, since its items are built the same way.
  for (wxMenu* menu : {bar_->GetFileMenu(), bar_->GetEditMenu(), bar_->GetHelpMenu(), bar_->GetLanguageMenu()}) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
      if (item->IsSeparator()) continue;
      ++items;
      const std::string text = item->GetItemLabelText().utf8_string();
      SCOPED_TRACE(text);
      GtkWidget* widget = item->GetMenuItem();
      ASSERT_NE(widget, nullptr);
      // GtkImageMenuItem is deprecated in GTK 3, so its use is wrapped to keep the build free of
      // deprecation warnings.
      G_GNUC_BEGIN_IGNORE_DEPRECATIONS
      if (GTK_IS_IMAGE_MENU_ITEM(widget)) {
        EXPECT_EQ(gtk_image_menu_item_get_image(GTK_IMAGE_MENU_ITEM(widget)), nullptr);
        EXPECT_FALSE(gtk_image_menu_item_get_use_stock(GTK_IMAGE_MENU_ITEM(widget)));
      }
      G_GNUC_END_IGNORE_DEPRECATIONS
      GtkWidget* label = gtk_bin_get_child(GTK_BIN(widget));
      ASSERT_TRUE(GTK_IS_LABEL(label));
      EXPECT_EQ(gtk_label_get_text(GTK_LABEL(label)), text);
      // The returned list is newly allocated and freed right after its length is read.
      GList* accelerators = gtk_widget_list_accel_closures(widget);
      const auto shortcut = shortcuts.find(text);
      EXPECT_EQ(g_list_length(accelerators), shortcut != shortcuts.end() ? 1u : 0u);
      g_list_free(accelerators);
      if (shortcut != shortcuts.end()) {
        ASSERT_NE(item->GetAccel(), nullptr);
        EXPECT_EQ(item->GetAccel()->ToRawString(), shortcut->second);
        delete item->GetAccel();
      }
    }
  }
  // 21 items: File 4, Edit 5, Help 5 (counting the Language submenu) and the seven languages.
  EXPECT_EQ(items, 4 + 5 + 5 + 7);
}

TEST_F(MainFrameMenuTest, BusyListLeavesOnlyLogFolderExitAndHelpEnabled) {
  const std::vector<int> all_file = {5113, 5114, 5115, 5006};
  const std::vector<int> all_edit = {5105, 5106, 5107, 5108, 5022};
  const std::vector<int> all_help = {5100, kSubmenu, 5103, 5104, 5014};
  const std::vector<int> all_languages = {46, 47, 89, 58, 80, 110, 112};
  // With `all` false only the log-folder and Exit items stay in File, Edit and Language are fully
  // greyed, Help never changes, and the titles stay enabled so every menu can still open.
  auto expect_enabled = [&](bool all) {
    const std::vector<int> locked_file = {5115, 5006};
    EXPECT_EQ(EnabledOf(bar_->GetFileMenu()), all ? all_file : locked_file);
    EXPECT_EQ(EnabledOf(bar_->GetEditMenu()), all ? all_edit : std::vector<int>());
    EXPECT_EQ(EnabledOf(bar_->GetHelpMenu()), all_help) << "help, including Check for Update, stays";
    EXPECT_EQ(EnabledOf(bar_->GetLanguageMenu()), all ? all_languages : std::vector<int>());
    for (ZlMenuButton* title : bar_->GetTitleControl()->GetButtons()) EXPECT_TRUE(title->IsEnabled());
  };
  expect_enabled(true);
  bar_->EnableCommands(false);
  expect_enabled(false);
  // Locking twice leaves the same state, so a second lock notice needs no matching unlock.
  bar_->EnableCommands(false);
  expect_enabled(false);
  bar_->EnableCommands(true);
  expect_enabled(true);

  // Through the list's notices: codes 4 and 8 lock, 5 and 9 unlock, twice
  // in a row changes nothing.
  for (const auto& [lock, unlock] : {std::make_pair(NOTIFY_CONVERT_LOCK, NOTIFY_CONVERT_UNLOCK),
                                     std::make_pair(NOTIFY_LOAD_STARTED, NOTIFY_LOAD_FINISHED)}) {
    SCOPED_TRACE(lock);
    // A fresh subject per pair, with the bar attached as its observer, drives the bar the way the
    // list does.
    CjxSubject list;
    list.Attach(bar_);
    list.Send(lock);
    list.Send(lock);
    expect_enabled(false);
    // A notice unrelated to locking must not unlock the commands while the list is busy.
    list.Send(NOTIFY_ROW_CLICKED);
    expect_enabled(false);
    list.Send(unlock);
    expect_enabled(true);
  }
}

TEST_F(MainFrameMenuTest, ListCommandsAreAnnouncedAndTheListCarriesThemOut) {
  ASSERT_TRUE(DropAndWait({testsupport::MakePdfInDir(source_dir_, "a.pdf", 1),
                           testsupport::MakePdfInDir(source_dir_, "b.pdf", 2),
                           testsupport::MakePdfInDir(source_dir_, "c.pdf", 3)}));
  Choose(DhMenuBarBase::kSelectAllId);
  // Select All marks every one of the three dropped rows.
  EXPECT_EQ(list_->GetSelectedRows(), (std::vector<int>{0, 1, 2}));
  SelectRows({1});
  Choose(DhMenuBarBase::kSelectInvertId);
  // Inverting a selection of row 1 out of three rows leaves rows 0 and 2.
  EXPECT_EQ(list_->GetSelectedRows(), (std::vector<int>{0, 2}));
  // Both ask first (answered OK).
  Choose(DhMenuBarBase::kDeleteId);
  // Delete removes the two selected rows, leaving one; Clear All then empties the list.
  EXPECT_EQ(list_->GetRowCount(), 1);
  Choose(DhMenuBarBase::kClearAllId);
  EXPECT_EQ(list_->GetRowCount(), 0);
  EXPECT_EQ(dialogs_.Messages().size(), 2u);
  dialogs_.Clear();

  Choose(DhMenuBarBase::kAddFilesId);
  Choose(DhMenuBarBase::kAddFolderId);
  Choose(DhMenuBarBase::kPreferenceId);
  // Lets any queued work run before the recorded dialogs are counted.
  dialogtest::Settle(100);
  ASSERT_EQ(dialogs_.Shown().size(), 3u);
  EXPECT_EQ(dialogs_.Shown()[0].kind, "file");
  EXPECT_EQ(dialogs_.Shown()[1].kind, "folder");
  EXPECT_EQ(dialogs_.Shown()[2].kind, "PreferenceDialog") << "the frame runs the preferences";

  std::vector<int> codes;
  for (int code : {NOTIFY_SELECT_ALL, NOTIFY_SELECT_INVERT, NOTIFY_DELETE, NOTIFY_CLEAR_ALL, NOTIFY_ADD_FILES,
                   NOTIFY_ADD_FOLDER, NOTIFY_PREFERENCES})
    codes.push_back(bar_notes_.Count(code));
  // Seven counts, one per command, so each command must be announced exactly once and not, say,
  // again by the frame.
  EXPECT_EQ(codes, std::vector<int>(7, 1)) << "each command announced once";
}

TEST_F(MainFrameMenuTest, PagesLogFolderUpdateCheckAboutAndExit) {
  // Nothing listens at port 9: the update check fails at once.
  LoadUrls({{"help", "http://127.0.0.1:9/help"}, {"support", "http://127.0.0.1:9/support"},
            {"update", "http://127.0.0.1:9/update"}});
  {
    OpenerStandIn opener;
    Choose(DhMenuBarBase::kHelpId);
    EXPECT_EQ(opener.Opened(), "http://127.0.0.1:9/help\n");
  }
  {
    OpenerStandIn opener;
    Choose(DhMenuBarBase::kSupportId);
    EXPECT_EQ(opener.Opened(), "http://127.0.0.1:9/support\n");
  }
  {
    OpenerStandIn opener;
    Choose(DhMenuBarBase::kOpenLogFolderId);
    EXPECT_EQ(opener.Opened(), AppUtil::GetLogDir().utf8_string() + "\n");
  }

  CjxProgressDialog* update = bar_->GetUpdateDialog();
  ASSERT_NE(update, nullptr);
  // The dialog already exists before any check is asked for.
  EXPECT_FALSE(update->IsShown()) << "made hidden with the bar";
  EXPECT_EQ(update->GetTitle(), "Check for Update");
  EXPECT_EQ(update->GetSize(), wxSize(420, 170));
  Choose(DhMenuBarBase::kCheckUpdateId);
  EXPECT_TRUE(update->IsShown());
  const wxRect screen(wxPoint(0, 0), wxGetDisplaySize());
  const wxRect shown = update->GetScreenRect();
  // Centring is allowed two pixels of slack for rounding when sizes are odd.
  EXPECT_NEAR(shown.x + shown.width / 2, screen.width / 2, 2) << "centred on the screen";
  EXPECT_NEAR(shown.y + shown.height / 2, screen.height / 2, 2);
  // Waiting for the check to end before hiding keeps a running check from outliving this part of
  // the test.
  ASSERT_TRUE(dialogtest::LoopUntil([update] { return !update->IsCheckRunning(); }));
  update->Hide();

  Choose(DhMenuBarBase::kAboutId);
  ASSERT_EQ(dialogs_.Shown().size(), 1u);
  EXPECT_EQ(dialogs_.Shown()[0].kind, "AboutDialogBase") << "shown modally";

  // Exit goes through the frame's own close handling (which here only
  // counts: closing the frame would end the test).
  int close_requests = 0;
  bool could_refuse = false;
  frame_->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
    ++close_requests;
    could_refuse = event.CanVeto();
    // Vetoing keeps the frame alive for the rest of the test.
    event.Veto();
  });
  Choose(DhMenuBarBase::kExitId);
  EXPECT_EQ(close_requests, 0) << "queued, not handled inside the menu command";
  // The close request arrives only once the event loop runs, and exactly once.
  EXPECT_TRUE(dialogtest::LoopUntil([&] { return close_requests > 0; }));
  EXPECT_EQ(close_requests, 1);
  // A vetoable close is an ordinary request the frame's close handling may refuse, not a forced
  // one.
  EXPECT_TRUE(could_refuse);
}

TEST_F(MainFrameMenuTest, ChoosingALanguageRelabelsToolBarAndMenusAndRemembersIt) {
  // The program's own French catalog, staged beside the test program.
  std::vector<int> changes;
  frame_->Bind(wxEventTypeTag<wxCommandEvent>(EVT_LANGUAGE_CHANGED), [&](wxCommandEvent& event) {
    changes.push_back(event.GetInt());
    // Skip lets the frame's own handler run too, so the relabelling still happens.
    event.Skip();
  });
  ZqToolBar* tools = frame_->GetToolBarPane();
  // The Clear All button's x position in English is the baseline for how far longer captions push
  // it.
  const int english_width = tools->GetButton(ZqToolBar::kClearAllId)->GetPosition().x;

  // Language items use the language code as their id, so the event is built straight from 80
  // without FromCommand.
  wxCommandEvent french(wxEVT_MENU, 80);
  bar_->GetTitleControl()->ProcessWindowEvent(french);
  // The bar takes the new language at once, while the announcement to the frame waits for the
  // event loop.
  EXPECT_EQ(bar_->GetLanguage(), 80);
  EXPECT_TRUE(changes.empty()) << "queued to the frame";
  dialogtest::Settle(150);
  EXPECT_EQ(changes, std::vector<int>{80});
  // The choice is stored as the code's text in the language file.
  EXPECT_EQ(testsupport::ReadWholeFile(AppUtil::GetLanguageFile().utf8_string()), "80");
  std::vector<std::string> titles;
  for (ZlMenuButton* title : bar_->GetTitleControl()->GetButtons()) titles.push_back(title->GetTitle().utf8_string());
  EXPECT_EQ(titles, (std::vector<std::string>{"Fichier", "Édition", "Aide"}));
  EXPECT_EQ(bar_->GetFileMenu()->FindItemByPosition(0)->GetItemLabelText(), wxString::FromUTF8("Ajouter des fichiers..."));
  EXPECT_EQ(CheckedOf(bar_->GetLanguageMenu()), std::vector<int>{80});
  EXPECT_EQ(tools->GetButton(ZqToolBar::kAddFileId)->GetText(), "Ajouter un fichier");
  // The French captions are wider, so buttons after Add File shift right.
  EXPECT_GT(tools->GetButton(ZqToolBar::kClearAllId)->GetPosition().x, english_width) << "longer captions";

  // The marked language chosen again is announced all the same.
  wxCommandEvent again(wxEVT_MENU, 80);
  bar_->GetTitleControl()->ProcessWindowEvent(again);
  dialogtest::Settle(150);
  // Choosing the already marked language still sends a second announcement, and the mark stays on
  // 80.
  EXPECT_EQ(changes, (std::vector<int>{80, 80}));
  EXPECT_EQ(CheckedOf(bar_->GetLanguageMenu()), std::vector<int>{80});

  wxCommandEvent english(wxEVT_MENU, 58);
  bar_->GetTitleControl()->ProcessWindowEvent(english);
  dialogtest::Settle(150);
  EXPECT_EQ(bar_->GetTitleControl()->GetButtons()[0]->GetTitle(), "File");
  // Back in English the buttons return exactly to their first positions.
  EXPECT_EQ(tools->GetButton(ZqToolBar::kClearAllId)->GetPosition().x, english_width);
  // The file is rewritten with the new code, not left at "80".
  EXPECT_EQ(testsupport::ReadWholeFile(AppUtil::GetLanguageFile().utf8_string()), "58");
}

}  // namespace
}  // namespace mainframetest

namespace mainframetest {
namespace {

// When no program opens a folder or an address, a message names it: with
// no launcher at all, and with one that finds nothing to open it with.
TEST_F(MainFrameMenuTest, WhatNothingCouldOpenIsNamedInAMessage) {
  LoadUrls({{"help", "http://127.0.0.1:9/help"},
            {"support", "http://127.0.0.1:9/support"},
            {"product", "http://127.0.0.1:9/product"}});
  const std::string log_folder = AppUtil::GetLogDir().utf8_string();
  const std::string no_folder = "No program could open the folder\n";
  const std::string no_address = "No program could open the address\n";
  CjxProgressDialog* update = bar_->GetUpdateDialog();
  ASSERT_NE(update, nullptr);

  // Each row names a way of opening something, the action that triggers it, and the one message
  // expected, built as the fixed text followed by what could not be opened.
  const struct {
    const char* command;
    std::function<void()> run;
    std::string message;
  } commands[] = {
      {"Open", [this] { dialogtest::Click(output_->GetOpenButton()); }, no_folder + out_dir_},
      {"log folder", [this] { Choose(DhMenuBarBase::kOpenLogFolderId); }, no_folder + log_folder},
      {"F1",
       [this] {
         // F1 is pressed with the focus inside the output folder field, so the shortcut must reach
         // the frame from a child control.
         frame_->Raise();
         output_->GetFolderField()->SetFocus();
         dialogtest::Settle(100);
         wxUIActionSimulator().Char(WXK_F1);
       },
       no_address + "http://127.0.0.1:9/help"},
      {"Support", [this] { Choose(DhMenuBarBase::kSupportId); }, no_address + "http://127.0.0.1:9/support"},
      {"product link",
       [update] {
         // The update dialog offering a newer version; its Ok opens the
         // product page.
         update->wxDialog::Show(true);
         // A result event carrying a version string and kUpdateFound puts the dialog into its
         // newer-version state, where Ok opens the product page.
         wxCommandEvent result(EVT_UPDATE_RESULT);
         result.SetString("9.0");
         result.SetInt(kUpdateFound);
         update->ProcessWindowEvent(result);
         // The click waits until the dialog is really on screen, since it was only just shown.
         ASSERT_TRUE(dialogtest::LoopUntil([update] { return update->IsShownOnScreen(); }));
         dialogtest::Click(update->FindWindow(CjxProgressDialog::kOkId));
       },
       no_address + "http://127.0.0.1:9/product"},
  };
  for (const char* launcher : {"none", "finds nothing"}) {
    // Only one launcher replacement exists per pass; both pointers end with the pass, so the next
    // pass starts without the previous one.
    std::unique_ptr<NoOpener> none;
    std::unique_ptr<OpenerStandIn> failing;
    if (std::string(launcher) == "none")
      none = std::make_unique<NoOpener>();
    else
      failing = std::make_unique<OpenerStandIn>(3);
    for (const auto& c : commands) {
      SCOPED_TRACE(std::string(launcher) + ", " + c.command);
      // Cleared per command, so the message list holds only what this command produced.
      dialogs_.Clear();
      c.run();
      // Some commands report only after returning to the event loop, so the test waits for the
      // first message before comparing.
      ASSERT_TRUE(dialogtest::LoopUntil([this] { return !dialogs_.Messages().empty(); }));
      dialogtest::Settle(100);
      EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{c.message});
      // Every such message carries the product name as its caption.
      EXPECT_EQ(dialogs_.Shown()[0].caption, AppUtil::GetProductName());
    }
  }
}

}  // namespace
}  // namespace mainframetest
