// The tool bar of the main window: its place, its buttons laid out from the
// face description, what each button announces, and the buttons greyed out
// while the list loads files or converts.
#include "gui/main_frame_fixture.h"

#include <wx/menu.h>

#include "gui/dialog_test_util.h"
#include "support/test_pdf.h"
#include "window/base/dh_word_button.h"
#include "window/base/face_config.h"
#include "window/base/face_style.h"
#include "window/base/gtk/menu_item_id.h"
#include "window/base/xy_grid.h"
#include "window/base/zq_piece_window.h"
#include "window/main_frame_raz2odavo.h"
#include "window/output_window.h"
#include "window/select_window.h"
#include "window/zq_menu_bar.h"
#include "window/zq_tool_bar.h"

namespace mainframetest {
namespace {

// The ids are in the strip's left-to-right order, so index i here matches captions[i] and names[i]
// in the layout test.
const int kButtonIds[] = {ZqToolBar::kAddFileId, ZqToolBar::kAddFolderId, ZqToolBar::kDeleteId, ZqToolBar::kClearAllId};

// Looks at the command panes while the list tells its observers it is
// busy or done; it hears the list after the panes, so it sees what they
// made of each notice.
class PaneProbe : public CjxObserver {
 public:
  PaneProbe(ZqToolBar* tools, ZqMenuBar* menus) : tools_(tools), menus_(menus) {}
  // Only the load and convert notices count; for each one it records how many of the four buttons
  // are enabled (0 to 4) and whether the Add Files menu item is enabled.
  void Update(CjxSubject* subject, void*) override {
    const int code = subject->GetCode();
    if (code != NOTIFY_LOAD_STARTED && code != NOTIFY_LOAD_FINISHED && code != NOTIFY_CONVERT_LOCK &&
        code != NOTIFY_CONVERT_UNLOCK) {
      return;
    }
    int enabled_buttons = 0;
    for (int id : kButtonIds) enabled_buttons += tools_->GetButton(id)->IsEnabled() ? 1 : 0;
    const bool add_files = menus_->GetFileMenu()->IsEnabled(MenuItemId::FromCommand(DhMenuBarBase::kAddFilesId));
    seen.push_back({code, enabled_buttons, add_files});
  }
  struct Seen {
    int code;
    int enabled_buttons;
    bool add_files_item;
    // Equality lets EXPECT_EQ compare whole vectors of Seen, and PrintTo below makes a failure
    // print each entry readably.
    bool operator==(const Seen& other) const {
      return code == other.code && enabled_buttons == other.enabled_buttons && add_files_item == other.add_files_item;
    }
  };
  std::vector<Seen> seen;

 private:
  ZqToolBar* tools_;
  ZqMenuBar* menus_;
};

void PrintTo(const PaneProbe::Seen& seen, std::ostream* os) {
  *os << "{code " << seen.code << ", " << seen.enabled_buttons << " buttons, add files " << seen.add_files_item << "}";
}

class MainFrameToolBarTest : public MainFrameTest {
 protected:
  // tool_notes_ hears every notice the tool bar sends, which is how the announcement test counts
  // them.
  void SetUp() override {
    MainFrameTest::SetUp();
    tools_ = frame_->GetToolBarPane();
    tools_->Attach(&tool_notes_);
  }
  void TearDown() override {
    // Detached before the base teardown, while the tool bar still exists.
    tools_->Detach(&tool_notes_);
    MainFrameTest::TearDown();
  }

  ZqToolBar* tools_ = nullptr;
  NotificationRecorder tool_notes_;
};

TEST_F(MainFrameToolBarTest, SitsOnItsStripWithFourCaptionedButtonsSideBySide) {
  const FaceRect& strip = GetFaceRect("/face/toolbar");
  EXPECT_EQ(tools_->GetId(), MainFrameRAZ2ODAVO::kToolBarId);
  EXPECT_EQ(tools_->GetParent(), frame_->GetBackgroundPane());
  EXPECT_EQ(tools_->GetRect(), wxRect(strip.x, strip.y, strip.width, strip.height));
  EXPECT_EQ(tools_->GetBackground()->GetSize(), wxSize(strip.width, strip.height));

  const FaceRect& layout = GetFaceRect("/face/toolbar/layout");
  const char* const captions[] = {"Add File", "Add Folder", "Delete", "Clear All"};
  const char* const names[] = {"add-file", "add-folder", "delete", "clear-all"};
  int x = layout.x;
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(captions[i]);
    DhWordButton* button = tools_->GetButton(kButtonIds[i]);
    EXPECT_EQ(button->GetId(), kButtonIds[i]);
    EXPECT_EQ(button->GetText(), captions[i]);
    // Each button sits at y 0, and each next one starts at the previous button's x plus its width
    // plus the gap in layout.width.
    EXPECT_EQ(button->GetPosition(), wxPoint(x, 0));
    const wxString entry = wxString("/face/toolbar/") + names[i] + "-image";
    EXPECT_EQ(button->GetForegroundColour(), FaceStyle::Colour(entry + "/textcolour"));
    EXPECT_EQ(button->GetTextOrigin(), wxPoint(GetFaceRect(entry).x, GetFaceRect(entry + "/offsety").y));
    EXPECT_EQ(button->GetFont().GetPointSize(), GetFaceRect("/face/toolbar/font").height);
    EXPECT_EQ(button->GetFont().GetWeight(), wxFONTWEIGHT_BOLD) << "the font entry's x is not 0";
    x += button->GetSize().x + layout.width;
  }
  // The gap after the last button is taken back off before checking the fit.
  EXPECT_LE(x - layout.width, strip.width) << "all four fit on the strip";
  EXPECT_TRUE(dialogtest::LayoutProblems(tools_).empty());
}

TEST_F(MainFrameToolBarTest, ButtonsFollowTheLayoutEntryKeepingTheirSizes) {
  const FaceTable saved = GetFaceTable();
  // Only the layout entry changes, to x 10 and gap 6, and the whole table is restored right after
  // PlaceButtons so that later tests see the real entries.
  GetFaceTable()["/face/toolbar/layout"] = FaceRect{10, 0, 6, 0};
  const int widths[] = {80, 90, 70, 85};
  for (int i = 0; i < 4; ++i) tools_->GetButton(kButtonIds[i])->SetSize(widths[i], 44);
  tools_->PlaceButtons();
  GetFaceTable() = saved;
  std::vector<wxRect> rects;
  for (int id : kButtonIds) rects.push_back(tools_->GetButton(id)->GetRect());
  // Traced: 10; 10+80+6 = 96; 96+90+6 = 192; 192+70+6 = 268; widths and the height of 44 stay as
  // they were set.
  EXPECT_EQ(rects, (std::vector<wxRect>{{10, 0, 80, 44}, {96, 0, 90, 44}, {192, 0, 70, 44}, {268, 0, 85, 44}}));
}

TEST_F(MainFrameToolBarTest, EachButtonAnnouncesItsCommandToTheList) {
  dialogtest::Click(tools_->GetButton(ZqToolBar::kAddFileId));
  dialogtest::Click(tools_->GetButton(ZqToolBar::kAddFolderId));
  ASSERT_EQ(dialogs_.Shown().size(), 2u);
  EXPECT_EQ(dialogs_.Shown()[0].kind, "file");
  EXPECT_EQ(dialogs_.Shown()[1].kind, "folder");

  // Delete with nothing selected is still announced; the list decides.
  ASSERT_TRUE(DropAndWait({testsupport::MakePdfInDir(source_dir_, "kept.pdf", 1)}));
  list_->GetGrid()->ClearSelection();
  dialogs_.Clear();
  dialogtest::Click(tools_->GetButton(ZqToolBar::kDeleteId));
  EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{"Delete failed! No selected file!"});
  EXPECT_EQ(list_->GetRowCount(), 1);
  // With no answer queued, Clear All's confirmation lets the clear go ahead.
  dialogtest::Click(tools_->GetButton(ZqToolBar::kClearAllId));
  EXPECT_EQ(list_->GetRowCount(), 0);

  std::vector<int> announced;
  for (int code : {NOTIFY_ADD_FILES, NOTIFY_ADD_FOLDER, NOTIFY_DELETE, NOTIFY_CLEAR_ALL})
    announced.push_back(tool_notes_.Count(code));
  // Each of the four commands is announced exactly once, including the Delete that removed
  // nothing.
  EXPECT_EQ(announced, std::vector<int>(4, 1));
}

TEST_F(MainFrameToolBarTest, ButtonsAndListCommandsRestWhileTheListLoadsOrConverts) {
  PaneProbe probe(tools_, frame_->GetMenuBarPane());
  // The probe is attached after the panes, so each entry shows the state the panes set in answer
  // to that notice.
  list_->Attach(&probe);
  ASSERT_TRUE(DropAndWait({testsupport::MakePdfInDir(source_dir_, "first.pdf", 2)}));
  // During the load all four buttons and the Add Files item are off; once it finishes, all are on
  // again.
  EXPECT_EQ(probe.seen, (std::vector<PaneProbe::Seen>{{NOTIFY_LOAD_STARTED, 0, false}, {NOTIFY_LOAD_FINISHED, 4, true}}));

  probe.seen.clear();
  // The drop of slow.pdf adds its own load start and finish entries before the convert lock; the
  // slow file keeps the conversion running long enough to check the buttons while it is locked.
  ASSERT_TRUE(DropAndWait({MakeSlowPdf(source_dir_, "slow.pdf")}));
  dialogtest::Click(output_->GetStartButton());
  ASSERT_TRUE(dialogtest::LoopUntil([this] { return list_->IsConverting(); }));
  for (int id : kButtonIds) EXPECT_FALSE(tools_->GetButton(id)->IsEnabled()) << id;
  dialogtest::Click(output_->GetStopButton());
  ASSERT_TRUE(WaitUntilIdle());
  for (int id : kButtonIds) EXPECT_TRUE(tools_->GetButton(id)->IsEnabled()) << id;
  // Detached before probe, a local, goes out of scope, so the list is not left holding a pointer
  // to it.
  list_->Detach(&probe);
  EXPECT_EQ(probe.seen, (std::vector<PaneProbe::Seen>{{NOTIFY_LOAD_STARTED, 0, false},
                                                      {NOTIFY_LOAD_FINISHED, 4, true},
                                                      {NOTIFY_CONVERT_LOCK, 0, false},
                                                      {NOTIFY_CONVERT_UNLOCK, 4, true}}));
}

}  // namespace
}  // namespace mainframetest
