// The main window without a mouse, driven with the real keyboard: the
// window's shortcuts whatever control was used last, Delete and Ctrl+A left
// to a text field, Tab through every control in reading order (Ctrl+Tab out
// of the list), the focus ring of the skinned controls and Space or Enter
// pressing them.
#include "gui/main_frame_fixture.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "domain/domain_option_values.h"
#include "gui/dialog_test_util.h"
#include "gui/screen_capture.h"
#include "support/test_pdf.h"
#include "window/base/dh_bitmap_button.h"
#include "window/base/dh_radio_button.h"
#include "window/base/dh_word_button.h"
#include "window/base/xy_grid.h"
#include "window/main_frame_raz2odavo.h"
#include "window/output_window.h"
#include "window/preview_window.h"
#include "window/select_window.h"
#include "window/zq_page_range_window.h"
#include "window/zq_tool_bar.h"

namespace mainframetest {
namespace {

// Each test gets a frame whose close requests are counted and vetoed, plus the page range, preview
// and tool bar panes looked up once, so the cases below can name and focus their controls
// directly.
class MainFrameKeyboardTest : public MainFrameTest {
 protected:
  void SetUp() override {
    // The base set-up runs first because it provides frame_, which the close handler and the three
    // lookups below need.
    MainFrameTest::SetUp();
    // Closing would end the test process: the requests are only counted.
    frame_->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
      ++close_requests_;
      // Vetoing keeps the frame alive for later cases, so the same Ctrl+Q can be checked many
      // times in one test, each press only raising the count.
      event.Veto();
    });
    range_ = frame_->GetPageRangeWindow();
    preview_ = frame_->GetPreviewWindow();
    tools_ = frame_->GetToolBarPane();
  }

  // A one-row list whose row is clicked, so every pane is usable.
  void LoadOneFile(int pages = 3) {
    ASSERT_TRUE(DropAndWait({testsupport::MakePdfInDir(source_dir_, "keys.pdf", pages)}));
    ClickCell(0, 0);
    // The preview's first-page button being enabled marks the clicked row as loaded into the
    // preview, so the preview buttons can be pressed from here on.
    ASSERT_TRUE(dialogtest::LoopUntil([this] { return preview_->GetFirstButton()->IsEnabled(); }, testsupport::kPatienceMs));
  }

  // Every control Tab should stop at, by name.
  std::map<wxWindow*, std::string> ControlNames() {
    // The grid and its inner grid window both map to "list" because the focus can sit on either
    // one; the map is keyed by window pointer, so only these exact controls get names.
    XyGrid* grid = list_->GetGrid();
    return {{tools_->GetButton(ZqToolBar::kAddFileId), "Add File"},
            {tools_->GetButton(ZqToolBar::kAddFolderId), "Add Folder"},
            {tools_->GetButton(ZqToolBar::kDeleteId), "Delete"},
            {tools_->GetButton(ZqToolBar::kClearAllId), "Clear All"},
            {grid, "list"},
            {grid->GetGridWindow(), "list"},
            {range_->GetAllRadio(), "All"},
            {range_->GetCurrentRadio(), "Current"},
            {range_->GetRangeRadio(), "Range"},
            {range_->GetRangeField(), "range field"},
            {range_->GetOkButton(), "Ok"},
            {preview_->GetFirstButton(), "first page"},
            {preview_->GetPreviousButton(), "previous page"},
            {preview_->GetPageField(), "page field"},
            {preview_->GetNextButton(), "next page"},
            {preview_->GetLastButton(), "last page"},
            {output_->GetSourceFolderRadio(), "source folder"},
            {output_->GetCustomFolderRadio(), "custom folder"},
            {output_->GetFolderField(), "folder field"},
            {output_->GetBrowseButton(), "Browse"},
            {output_->GetOpenButton(), "Open"},
            {output_->GetStartButton(), "Start"},
            {output_->GetStopButton(), "Stop"}};
  }

  std::string FocusName() {
    wxWindow* focus = wxWindow::FindFocus();
    // FindFocus gives null when no window of the program has the keyboard focus.
    if (focus == nullptr) return "nothing";
    const auto names = ControlNames();
    const auto found = names.find(focus);
    if (found != names.end()) return found->second;
    // Any unnamed focus holder is reported by its class name, so a failure message still says
    // where the focus went.
    return "a " + wxString(focus->GetClassInfo()->GetClassName()).utf8_string();
  }

  // Presses a key (with modifiers) and waits until the focus has moved.
  std::string PressAndFollowFocus(int key, int modifiers = 0) {
    // The focus is taken before the key goes out; if it never moves, the wait's result is ignored
    // and the same name comes back, which the Tab loops treat as stuck.
    wxWindow* before = wxWindow::FindFocus();
    wxUIActionSimulator().Char(key, modifiers);
    dialogtest::LoopUntil([before] { return wxWindow::FindFocus() != before; }, testsupport::kPatienceMs);
    return FocusName();
  }

  // Presses a key and waits until `happened` holds; false when it never did.
  static bool PressAndWait(int key, int modifiers, const std::function<bool()>& happened) {
    // The simulator sends a real key press through the platform, so it reaches whichever control
    // has the focus, just as a user's key would.
    wxUIActionSimulator().Char(key, modifiers);
    return dialogtest::LoopUntil(happened, testsupport::kPatienceMs);
  }

  // Ctrl+O asks for files and Ctrl+Q asks to close, wherever the focus is.
  void ExpectAddFilesAndCloseByKey() {
    // Counts are compared with their values before the key rather than checked absolutely, because
    // earlier cases and clicks have already recorded dialogs and close requests.
    const size_t dialogs = dialogs_.Shown().size();
    EXPECT_TRUE(PressAndWait('O', wxMOD_CONTROL, [&] { return dialogs_.Shown().size() > dialogs; }))
        << "Ctrl+O did nothing; the focus is on " << FocusName();
    // Reading back() only after a new dialog was recorded keeps an older dialog's kind from being
    // checked when Ctrl+O did nothing.
    if (dialogs_.Shown().size() > dialogs) {
      EXPECT_EQ(dialogs_.Shown().back().kind, "file");
    }
    const int closes = close_requests_;
    EXPECT_TRUE(PressAndWait('Q', wxMOD_CONTROL, [&] { return close_requests_ > closes; }))
        << "Ctrl+Q did nothing; the focus is on " << FocusName();
  }

  ZqPageRangeWindow* range_ = nullptr;
  PreviewWindow* preview_ = nullptr;
  ZqToolBar* tools_ = nullptr;
  int close_requests_ = 0;
};

TEST_F(MainFrameKeyboardTest, ShortcutsReachTheWindowWhateverControlWasClickedLast) {
  LoadOneFile();
  OpenerStandIn opener;
  struct Case {
    const char* name;
    std::function<wxWindow*()> control;
  };
  // Each control is clicked and should then pass the window's shortcuts on instead of keeping
  // them.
  const Case cases[] = {
      {"Start", [this] { return output_->GetStartButton(); }},
      {"Browse", [this] { return output_->GetBrowseButton(); }},
      {"Open", [this] { return output_->GetOpenButton(); }},
      {"next page", [this] { return preview_->GetNextButton(); }},
      {"Range radio", [this] { return range_->GetRangeRadio(); }},
      {"source folder radio", [this] { return output_->GetSourceFolderRadio(); }},
      {"custom folder radio", [this] { return output_->GetCustomFolderRadio(); }},
      {"Add File on the tool bar", [this] { return tools_->GetButton(ZqToolBar::kAddFileId); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogtest::Click(c.control());
    // Clicking Start begins a run, so each case waits until the list is idle before pressing keys.
    ASSERT_TRUE(WaitUntilIdle());
    ExpectAddFilesAndCloseByKey();
  }

  // Right after Start, every shortcut of the window.
  LoadUrls({{"help", "http://127.0.0.1:9/help-after-start"}});
  dialogtest::Click(output_->GetStartButton());
  ASSERT_TRUE(WaitUntilIdle());
  const size_t dialogs = dialogs_.Shown().size();
  // Ctrl+Shift+O asks for a folder, and the recorder answers it with Cancel.
  ASSERT_TRUE(PressAndWait('O', wxMOD_CONTROL | wxMOD_SHIFT, [&] { return dialogs_.Shown().size() > dialogs; }));
  EXPECT_EQ(dialogs_.Shown().back().kind, "folder");
  const int runs = list_notes_.Count(NOTIFY_CONVERT_STARTING);
  // F5 starts a run, which the list announces with NOTIFY_CONVERT_STARTING.
  EXPECT_TRUE(PressAndWait(WXK_F5, 0, [&] { return list_notes_.Count(NOTIFY_CONVERT_STARTING) > runs; }));
  ASSERT_TRUE(WaitUntilIdle());
  EXPECT_TRUE(PressAndWait(WXK_F1, 0, [&opener] {
    return opener.Opened().find("http://127.0.0.1:9/help-after-start") != std::string::npos;
  })) << "F1 opens the help page";
  ExpectAddFilesAndCloseByKey();
}

TEST_F(MainFrameKeyboardTest, StopAndTheEmptiedListLeaveTheKeysWithAControl) {
  // A slow file keeps the run busy long enough for Stop to be clicked while it is under way.
  ASSERT_TRUE(DropAndWait({MakeSlowPdf(source_dir_, "slow.pdf")}));
  dialogtest::Click(output_->GetStartButton());
  // The test waits for the Stop button to be shown as the sign that the run has begun.
  ASSERT_TRUE(dialogtest::LoopUntil([this] { return output_->GetStopButton()->IsShown(); }, testsupport::kPatienceMs));
  dialogtest::Click(output_->GetStopButton());
  ASSERT_TRUE(WaitUntilIdle());
  ExpectAddFilesAndCloseByKey();

  // Delete takes the last row: the grid that had the focus goes.
  SelectRows({0});
  // Removing the only row takes away the grid that had the focus; the shortcuts must still reach
  // the window afterwards.
  PressKeyInList(WXK_DELETE);
  ASSERT_EQ(list_->GetRowCount(), 0);
  ExpectAddFilesAndCloseByKey();
}

TEST_F(MainFrameKeyboardTest, DeleteAndCtrlAStayWithAFocusedTextField) {
  ASSERT_TRUE(DropAndWait({testsupport::MakePdfInDir(source_dir_, "a.pdf", 12),
                           testsupport::MakePdfInDir(source_dir_, "b.pdf", 12)}));
  ClickCell(0, 0);
  // Choosing Range enables the range field, so it can take the focus in the first case.
  dialogtest::Click(range_->GetRangeRadio());
  XyGrid* grid = list_->GetGrid();
  struct Case {
    const char* name;
    std::function<wxTextCtrl*()> field;
  };
  const Case cases[] = {
      {"range field", [this] { return range_->GetRangeField(); }},
      {"page field", [this] { return preview_->GetPageField(); }},
      {"output folder field", [this] { return output_->GetFolderField(); }},
      {"Selected Page cell",
       [grid]() -> wxTextCtrl* {
         // The cell's editor is opened on column 4, which holds the selected pages; if its control
         // is not a text control the cast gives null and ASSERT_NE stops the case.
         grid->SetGridCursor(0, 4);
         grid->EnableCellEditControl();
         wxGridCellEditor* editor = grid->GetCellEditor(0, 4);
         auto* field = dynamic_cast<wxTextCtrl*>(editor->GetControl());
         // GetCellEditor hands back a counted reference, and it is released here once the control
         // is known.
         editor->DecRef();
         return field;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with row 0 selected, so the check after Delete can tell whether the key
    // reached the list.
    SelectRows({0});
    // Clearing the record means that any dialog recorded during this case is one the keys caused.
    dialogs_.Clear();
    wxTextCtrl* field = c.field();
    ASSERT_NE(field, nullptr);
    const wxString before = field->GetValue();
    // ChangeValue sends no change event. "2-5" has three characters, so Ctrl+A must select from 0
    // to 3.
    field->ChangeValue("2-5");
    field->SetFocus();
    ASSERT_TRUE(dialogtest::LoopUntil([field] { return field->HasFocus(); }, testsupport::kPatienceMs));
    long from = -1;
    long to = -1;
    EXPECT_TRUE(PressAndWait('A', wxMOD_CONTROL, [&] {
      field->GetSelection(&from, &to);
      return from == 0 && to == 3;
    })) << "Ctrl+A selects the field's text";
    EXPECT_TRUE(PressAndWait(WXK_DELETE, 0, [field] { return field->GetValue().empty(); }))
        << "Delete deletes the selected text";
    // Delete and Ctrl+A are expected to stay in the field: no row removed, no confirmation, and
    // the row selection unchanged.
    EXPECT_EQ(list_->GetRowCount(), 2) << "no row was removed";
    EXPECT_EQ(list_->GetSelectedRows(), std::vector<int>{0}) << "the rows' selection is as it was";
    EXPECT_TRUE(dialogs_.Shown().empty());
    // Left as it was found.
    field->ChangeValue(before);
    // The cell editor is closed again so that it does not keep the focus or its text into the next
    // case.
    if (grid->IsCellEditControlEnabled()) grid->DisableCellEditControl();
  }
}

TEST_F(MainFrameKeyboardTest, TabGoesThroughEveryControlInReadingOrderAndCtrlTabLeavesTheList) {
  LoadOneFile();
  // The range field and Ok only take part in the Tab order once Range is chosen.
  dialogtest::Click(range_->GetRangeRadio());  // the range field and Ok take part
  wxWindow* first = tools_->GetButton(ZqToolBar::kAddFileId);
  first->SetFocus();
  ASSERT_TRUE(dialogtest::LoopUntil([first] { return first->HasFocus(); }, testsupport::kPatienceMs));

  // The order starts and ends at Add File, so 22 entries cover one full cycle and show that Tab
  // wraps around.
  const std::vector<std::string> reading_order = {
      "Add File",      "Add Folder", "Delete",     "Clear All",     "list",          "All",
      "Current",       "Range",      "range field", "Ok",           "first page",    "previous page",
      "page field",    "next page",  "last page",  "source folder", "custom folder", "folder field",
      "Browse",        "Open",       "Start",      "Add File"};
  std::vector<std::string> forward = {FocusName()};
  // The loop is bounded by the expected length, and a focus that does not move ends it early, so a
  // broken order fails instead of hanging.
  while (forward.size() < reading_order.size()) {
    // Tab belongs to the list's cells; Ctrl+Tab leaves the list.
    const bool in_list = forward.back() == "list";
    forward.push_back(PressAndFollowFocus(WXK_TAB, in_list ? wxMOD_CONTROL : 0));
    if (forward.back() == forward[forward.size() - 2]) break;  // stuck
  }
  EXPECT_EQ(forward, reading_order);

  // Backward starts where forward ended, at Add File after the wrap, so its expected order is the
  // reading order reversed.
  std::vector<std::string> backward = {FocusName()};
  while (backward.size() < reading_order.size()) {
    const bool in_list = backward.back() == "list";
    backward.push_back(PressAndFollowFocus(WXK_TAB, wxMOD_SHIFT | (in_list ? wxMOD_CONTROL : 0)));
    if (backward.back() == backward[backward.size() - 2]) break;
  }
  EXPECT_EQ(backward, std::vector<std::string>(reading_order.rbegin(), reading_order.rend()));

  // Plain Tab in the list moves between its cells and stays there.
  list_->GetGrid()->SetGridCursor(0, 0);
  list_->GetGrid()->GetGridWindow()->SetFocus();
  ASSERT_TRUE(dialogtest::LoopUntil([this] { return FocusName() == "list"; }, testsupport::kPatienceMs));
  // Plain Tab in the grid only moves the cursor from column 0 to column 1, and the focus stays in
  // the list.
  EXPECT_TRUE(PressAndWait(WXK_TAB, 0, [this] { return list_->GetGrid()->GetGridCursorCol() == 1; }));
  EXPECT_EQ(FocusName(), "list");
}

// The pixels where the focused picture differs from the unfocused one, and
// how many of them have the ring's colour.
struct RingPixels {
  int changed = 0;
  int ring_coloured = 0;
};

// Both pictures are walked over the focused one's size. A changed pixel counts as ring-coloured
// when its summed RGB distance to the ring is below 60; against white, (230,240,250) gives 25+15+5
// = 45 and counts.
RingPixels CompareFocusedLook(const wxImage& unfocused, const wxImage& focused, const wxColour& ring) {
  RingPixels pixels;
  for (int y = 0; y < focused.GetHeight(); ++y) {
    for (int x = 0; x < focused.GetWidth(); ++x) {
      const int red = focused.GetRed(x, y);
      const int green = focused.GetGreen(x, y);
      const int blue = focused.GetBlue(x, y);
      if (red == unfocused.GetRed(x, y) && green == unfocused.GetGreen(x, y) && blue == unfocused.GetBlue(x, y))
        continue;
      ++pixels.changed;
      if (std::abs(red - ring.Red()) + std::abs(green - ring.Green()) + std::abs(blue - ring.Blue()) < 60)
        ++pixels.ring_coloured;
    }
  }
  return pixels;
}

TEST_F(MainFrameKeyboardTest, FocusedSkinnedControlsShowARingAndSpaceOrEnterPressesThem) {
  LoadOneFile();
  OpenerStandIn opener;
  struct Case {
    const char* name;
    wxWindow* control;
    // The ring is expected in the control's foreground colour, except on the dark preview, where
    // white is used.
    wxColour ring;  // stands out on the control
    int key;
    std::function<bool()> pressed;
  };
  const Case cases[] = {
      {"Add File (tool bar)", tools_->GetButton(ZqToolBar::kAddFileId),
       tools_->GetButton(ZqToolBar::kAddFileId)->GetForegroundColour(), WXK_SPACE,
       [this] { return !dialogs_.Shown().empty() && dialogs_.Shown().back().kind == "file"; }},
      {"Range (radio button)", range_->GetRangeRadio(), range_->GetRangeRadio()->GetForegroundColour(), WXK_SPACE,
       [this] { return range_->GetRangeRadio()->GetValue() && range_->GetRangeField()->IsEnabled(); }},
      {"next page (on the dark preview)", preview_->GetNextButton(), *wxWHITE, WXK_SPACE,
       [this] { return preview_->GetPageField()->GetValue() == "2"; }},
      {"source folder (radio button)", output_->GetSourceFolderRadio(),
       output_->GetSourceFolderRadio()->GetForegroundColour(), WXK_RETURN,
       [] { return DomainOptionValues::Get(OPTION_SAVE_IN_SOURCE_DIR) == "1"; }},
      {"Open (word button)", output_->GetOpenButton(), output_->GetOpenButton()->GetForegroundColour(),
       WXK_RETURN, [this, &opener] { return opener.Opened().find(source_dir_) != std::string::npos; }},
      {"Start (word button)", output_->GetStartButton(), output_->GetStartButton()->GetForegroundColour(),
       WXK_SPACE, [this] { return list_notes_.Count(NOTIFY_CONVERT_STARTING) == 1; }},
  };
  // The focus is parked on the grid first, so the first capture shows the control without its
  // ring.
  wxWindow* elsewhere = list_->GetGrid()->GetGridWindow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    elsewhere->SetFocus();
    ASSERT_TRUE(dialogtest::LoopUntil([elsewhere] { return elsewhere->HasFocus(); }, testsupport::kPatienceMs));
    // Update forces the repaint to finish before the pixels are read.
    c.control->Update();
    const wxImage unfocused = screencap::CaptureClientArea(c.control);
    c.control->SetFocus();
    ASSERT_TRUE(dialogtest::LoopUntil([&c] { return c.control->HasFocus(); }, testsupport::kPatienceMs));
    RingPixels ring;
    // Repainting after the focus change can lag, so the capture is retried for up to three seconds
    // and the last comparison is kept.
    dialogtest::LoopUntil(
        [&] {
          c.control->Update();
          ring = CompareFocusedLook(unfocused, screencap::CaptureClientArea(c.control), c.ring);
          return ring.ring_coloured >= 20;
        },
        3000);
    EXPECT_GE(ring.ring_coloured, 20) << "a ring is drawn";
    // At least 70% of the changed pixels must be ring-coloured: 20 of 28 passes (200 ≥ 196), while
    // 20 of 30 fails (200 < 210).
    EXPECT_GE(ring.ring_coloured * 10, ring.changed * 7) << "nothing else changes: " << ring.changed;
    EXPECT_TRUE(PressAndWait(c.key, 0, c.pressed)) << "the key pressed it";
    // Start and Open launch work, so each case waits until the list is idle before the next one.
    ASSERT_TRUE(WaitUntilIdle());
  }
  // Start went away while it had the focus; the focus came back to it
  // through Stop when the run ended.
  EXPECT_EQ(FocusName(), "Start");
}

}  // namespace
}  // namespace mainframetest
