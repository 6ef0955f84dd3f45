// The menu titles of the main window driven with the real pointer: a press
// opens a title's menu under it, moving onto another title while a menu is
// open switches to that menu, and a press on the open menu's own title only
// closes it.  Keys open the menus too.
#include "gui/main_frame_fixture.h"

#include <gtk/gtk.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include <wx/evtloop.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "gui/dialog_test_util.h"
#include "gui/screen_capture.h"
#include "window/base/gtk/menu_item_id.h"
#include "window/base/zl_menu_bar.h"
#include "window/base/zl_menu_button.h"
#include "window/main_frame_raz2odavo.h"
#include "window/zq_menu_bar.h"

namespace mainframetest {
namespace {

class MenuStripTest : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    bar_ = frame_->GetMenuBarPane();
    strip_ = bar_->GetTitleControl();
    bar_->Attach(&bar_notes_);
    // Pop-up menus report their opening to the window that opened them.
    strip_->Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
      const auto title = TitleOf(event.GetMenu());
      if (title != 0) opened_.push_back(title);
      event.Skip();
    });
  }
  void TearDown() override {
    // No menu may stay open into the next test.
    if (ZLMenuBar::GetOpenTitle() != ZLMenuBar::kOpenNothing) wxUIActionSimulator().Char(WXK_ESCAPE);
    dialogtest::Settle(100);
    bar_->Detach(&bar_notes_);
    MainFrameTest::TearDown();
  }

  int TitleOf(wxMenu* menu) const {
    if (menu == bar_->GetFileMenu()) return ZqMenuBar::kFileTitleId;
    if (menu == bar_->GetEditMenu()) return ZqMenuBar::kEditTitleId;
    if (menu == bar_->GetHelpMenu()) return ZqMenuBar::kHelpTitleId;
    return 0;
  }
  wxPoint TitleMiddle(int title) const {
    const wxRect area = strip_->FindButton(title)->GetScreenRect();
    return area.GetPosition() + wxPoint(area.width / 2, area.height / 2);
  }
  static void MoveTo(const wxPoint& screen) {
    wxUIActionSimulator().MouseMove(screen);
    dialogtest::DeliverInput();
  }
  // For StepRunner::When: the menu of `title` is open.
  static std::function<bool()> OpenIs(int title) {
    return [title] { return ZLMenuBar::GetOpenTitle() == title; };
  }
  // Presses a title from outside any menu; returns once every menu it led
  // to has closed (the steps of `steps` close them).
  bool PressTitleAndRun(int title, dialogtest::StepRunner& steps) {
    MoveTo(TitleMiddle(title));
    dialogtest::Settle(100);
    steps.Start();
    wxUIActionSimulator().MouseClick();
    return dialogtest::LoopUntil(
        [&] { return steps.Done() && ZLMenuBar::GetOpenTitle() == ZLMenuBar::kOpenNothing; });
  }
  // A point inside the open menu, below its title.
  wxPoint InsideMenuOf(int title) const { return TitleMiddle(title) + wxPoint(10, 40); }

  ZqMenuBar* bar_ = nullptr;
  ZLMenuBar* strip_ = nullptr;
  std::vector<int> opened_;
  NotificationRecorder bar_notes_;
};

// Where the open menu's window is on the screen (empty when not shown).
wxRect MenuWindowRect(wxMenu* menu) {
  GtkWidget* top = gtk_widget_get_toplevel(menu->m_menu);
  GdkWindow* window = top != nullptr ? gtk_widget_get_window(top) : nullptr;
  if (window == nullptr || !gdk_window_is_visible(window)) return wxRect();
  int x = 0;
  int y = 0;
  gdk_window_get_origin(window, &x, &y);
  return wxRect(x, y, gdk_window_get_width(window), gdk_window_get_height(window));
}

// The middle of a shown menu item on the screen.
wxPoint ItemMiddle(wxMenuItem* item) {
  GtkWidget* widget = item->GetMenuItem();
  GtkAllocation area;
  gtk_widget_get_allocation(widget, &area);
  int x = 0;
  int y = 0;
  gdk_window_get_origin(gtk_widget_get_window(widget), &x, &y);
  return wxPoint(x + area.x + area.width / 2, y + area.y + area.height / 2);
}

constexpr int kFile = ZqMenuBar::kFileTitleId;
constexpr int kEdit = ZqMenuBar::kEditTitleId;
constexpr int kHelp = ZqMenuBar::kHelpTitleId;

TEST_F(MenuStripTest, MovingOntoAnotherTitleSwitchesMenusAndTheOpenTitleKeepsItsMenu) {
  std::vector<int> open_at_step;
  auto note = [&] { open_at_step.push_back(ZLMenuBar::GetOpenTitle()); };
  dialogtest::StepRunner steps;
  steps.When(OpenIs(kFile), [&] { note(); MoveTo(TitleMiddle(kEdit)); })
      .When(OpenIs(kEdit), [&] { note(); MoveTo(InsideMenuOf(kEdit)); })
      .Then([&] { note(); MoveTo(TitleMiddle(kEdit)); })
      .Then([&] { note(); MoveTo(TitleMiddle(kHelp)); })
      .When(OpenIs(kHelp), [&] { note(); MoveTo(TitleMiddle(kFile)); })
      .When(OpenIs(kFile), [&] { note(); wxUIActionSimulator().Char(WXK_ESCAPE); });
  ASSERT_TRUE(PressTitleAndRun(kFile, steps));
  EXPECT_EQ(open_at_step, (std::vector<int>{kFile, kEdit, kEdit, kEdit, kHelp, kFile}));
  EXPECT_EQ(opened_, (std::vector<int>{kFile, kEdit, kHelp, kFile})) << "back over Edit opened nothing again";
  EXPECT_EQ(strip_->GetMenuMode(), 0) << "closed away from its title: the next press opens";
}

TEST_F(MenuStripTest, APressOnTheOpenTitleClosesItsMenuAndTheNextPressOpensAgain) {
  dialogtest::StepRunner close_by_press;
  close_by_press.When(OpenIs(kFile), [] { wxUIActionSimulator().MouseClick(); });
  ASSERT_TRUE(PressTitleAndRun(kFile, close_by_press));
  dialogtest::Settle(200);
  EXPECT_EQ(ZLMenuBar::GetOpenTitle(), ZLMenuBar::kOpenNothing) << "that press opened nothing";
  EXPECT_EQ(opened_, std::vector<int>{kFile});
  EXPECT_EQ(strip_->GetMenuMode(), 0);

  dialogtest::StepRunner escape;
  escape.When(OpenIs(kFile), [] { wxUIActionSimulator().Char(WXK_ESCAPE); });
  ASSERT_TRUE(PressTitleAndRun(kFile, escape));
  EXPECT_EQ(opened_, (std::vector<int>{kFile, kFile})) << "the next press opens";
}

// Closed with the pointer back on its own title, a menu leaves the next
// press on a title to do nothing but reset; the press after that opens.
TEST_F(MenuStripTest, AMenuClosedWhileThePointerRestsOnItsTitleSkipsOnePress) {
  dialogtest::StepRunner away_and_back;
  away_and_back.When(OpenIs(kFile), [&] { MoveTo(InsideMenuOf(kFile)); })
      .Then([&] { MoveTo(TitleMiddle(kFile)); })
      .Then([] { wxUIActionSimulator().Char(WXK_ESCAPE); });
  ASSERT_TRUE(PressTitleAndRun(kFile, away_and_back));
  EXPECT_EQ(strip_->GetMenuMode(), 1);

  dialogtest::StepRunner nothing;
  ASSERT_TRUE(PressTitleAndRun(kFile, nothing));
  dialogtest::Settle(300);
  EXPECT_EQ(opened_, std::vector<int>{kFile}) << "this press only reset the mode";
  EXPECT_EQ(strip_->GetMenuMode(), 0);

  dialogtest::StepRunner escape;
  escape.When(OpenIs(kEdit), [] { wxUIActionSimulator().Char(WXK_ESCAPE); });
  ASSERT_TRUE(PressTitleAndRun(kEdit, escape));
  EXPECT_EQ(opened_, (std::vector<int>{kFile, kEdit}));
}

TEST_F(MenuStripTest, ChoosingAnItemClosesTheMenuAndTheNextPressOpensAnother) {
  dialogtest::StepRunner choose;
  // "Select All" is the fourth row of the Edit menu (after a separator).
  wxMenuItem* select_all = bar_->GetEditMenu()->FindItemByPosition(3);
  ASSERT_EQ(select_all->GetItemLabelText(), "Select All");
  choose.When(OpenIs(kEdit), [] { wxUIActionSimulator().Char(WXK_DOWN); })
      .Then([] { wxUIActionSimulator().Char(WXK_DOWN); })
      .Then([] { wxUIActionSimulator().Char(WXK_DOWN); })
      .Then([] { wxUIActionSimulator().Char(WXK_RETURN); });
  ASSERT_TRUE(PressTitleAndRun(kEdit, choose));
  dialogtest::Settle(200);
  EXPECT_EQ(bar_notes_.Count(NOTIFY_SELECT_ALL), 1);
  EXPECT_EQ(strip_->GetMenuMode(), 0);

  dialogtest::StepRunner escape;
  escape.When(OpenIs(kHelp), [] { wxUIActionSimulator().Char(WXK_ESCAPE); });
  ASSERT_TRUE(PressTitleAndRun(kHelp, escape));
  EXPECT_EQ(opened_, (std::vector<int>{kEdit, kHelp}));
}

// On GTK a chosen item's command runs before the menu call returns; a
// command with a loop of its own (a modal dialog) must find the menu
// closed, and pointer moves meanwhile must not open another one.
TEST_F(MenuStripTest, ACommandRunningItsOwnLoopFindsTheMenuClosedAndOpensNothingAfterIt) {
  const int select_all = MenuItemId::FromCommand(DhMenuBarBase::kSelectAllId);
  int open_during = 0;
  int edit_state_during = -1;
  strip_->Bind(
      wxEVT_MENU,
      [&](wxCommandEvent& event) {
        open_during = ZLMenuBar::GetOpenTitle();
        edit_state_during = strip_->FindButton(kEdit)->GetState();
        MoveTo(TitleMiddle(kHelp));
        wxEventLoop loop;
        wxTimer end;
        end.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
        end.StartOnce(400);
        loop.Run();
        event.Skip();
      },
      select_all);
  dialogtest::StepRunner choose;
  choose.When(OpenIs(kEdit), [] { wxUIActionSimulator().Char(WXK_DOWN); })
      .Then([] { wxUIActionSimulator().Char(WXK_DOWN); })
      .Then([] { wxUIActionSimulator().Char(WXK_DOWN); })
      .Then([] { wxUIActionSimulator().Char(WXK_RETURN); });
  ASSERT_TRUE(PressTitleAndRun(kEdit, choose));
  dialogtest::Settle(300);
  ASSERT_EQ(bar_notes_.Count(NOTIFY_SELECT_ALL), 1);
  EXPECT_EQ(open_during, ZLMenuBar::kOpenNothing);
  EXPECT_EQ(edit_state_during, ZlMenuButton::kNormal);
  EXPECT_EQ(opened_, std::vector<int>{kEdit}) << "the pointer on Help during the command opened nothing";
  EXPECT_EQ(ZLMenuBar::GetOpenTitle(), ZLMenuBar::kOpenNothing);
}

TEST_F(MenuStripTest, AMenuOpensUnderItsTitleWhichShowsItIsOpen) {
  wxRect menu_rect;
  wxRect language_rect;
  wxImage picture;
  int title_state = -1;
  dialogtest::StepRunner look;
  look.When([this] { return !MenuWindowRect(bar_->GetHelpMenu()).IsEmpty(); },
            [&] {
              menu_rect = MenuWindowRect(bar_->GetHelpMenu());
              title_state = strip_->FindButton(kHelp)->GetState();
              // Onto "Language", the second row: its menu opens beside.
              wxUIActionSimulator().MouseMove(ItemMiddle(bar_->GetHelpMenu()->FindItemByPosition(1)));
            })
      .When([this] { return !MenuWindowRect(bar_->GetLanguageMenu()).IsEmpty(); },
            [&] {
        language_rect = MenuWindowRect(bar_->GetLanguageMenu());
        // The window's top left corner, both menus and a margin.
        const wxRect frame = frame_->GetScreenRect();
        const wxRect menus = menu_rect.Union(language_rect);
        picture = screencap::CaptureScreen(
            wxRect(frame.GetPosition(), wxSize(menus.GetRight() + 24 - frame.x, menus.GetBottom() + 24 - frame.y)));
      })
      .Then([] { wxUIActionSimulator().Char(WXK_ESCAPE); })
      .Then([] { wxUIActionSimulator().Char(WXK_ESCAPE); });
  ASSERT_TRUE(PressTitleAndRun(kHelp, look));
  const wxRect title = strip_->FindButton(kHelp)->GetScreenRect();
  EXPECT_EQ(menu_rect.GetPosition(), wxPoint(title.x, title.y + title.height + 1));
  EXPECT_FALSE(language_rect.IsEmpty()) << "the language menu opened";
  EXPECT_EQ(title_state, ZlMenuButton::kCurrent) << "the open menu's title is highlighted";
  // Closed, it follows the pointer again: highlighted under it, plain away.
  EXPECT_TRUE(strip_->FindButton(kHelp)->IsHoverTracking());
  MoveTo(title.GetPosition() + wxPoint(title.width / 2, 60));
  dialogtest::Settle(150);
  EXPECT_EQ(strip_->FindButton(kHelp)->GetState(), ZlMenuButton::kNormal);
  MoveTo(TitleMiddle(kEdit));
  dialogtest::Settle(150);
  EXPECT_EQ(strip_->FindButton(kEdit)->GetState(), ZlMenuButton::kCurrent);
  ASSERT_TRUE(picture.IsOk());
  std::printf("[ PICTURE  ] %s\n", dialogtest::SaveReviewPicture(picture, "menu-open.png").c_str());
}

// The text of the highlighted item of a shown menu, or "" for none.
std::string HighlightedItem(wxMenu* menu) {
  if (menu == nullptr) return "";
  GtkWidget* item = gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(menu->m_menu));
  if (item == nullptr) return "";
  const char* label = gtk_menu_item_get_label(GTK_MENU_ITEM(item));
  return label != nullptr ? label : "";
}

// Acts inside the open menus' own loop: each step waits on a timer until
// its condition holds, then acts once.  A step that never comes gives up
// after a generous deadline and closes the menus, so the test can end.
class StepsOnCondition {
 public:
  StepsOnCondition() {
    timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
      if (next_ < steps_.size() && steps_[next_].first()) steps_[next_++].second();
      if (next_ < steps_.size() && std::chrono::steady_clock::now() > deadline_) {
        gave_up_ = true;
        wxUIActionSimulator().Char(WXK_ESCAPE);
        if (ZLMenuBar::GetOpenTitle() == ZLMenuBar::kOpenNothing) next_ = steps_.size();
      }
      if (next_ >= steps_.size()) timer_.Stop();
    });
  }
  StepsOnCondition& When(std::function<bool()> condition, std::function<void()> action) {
    steps_.emplace_back(std::move(condition), std::move(action));
    return *this;
  }
  void Start() {
    deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    timer_.Start(20);
  }
  bool Done() const { return next_ >= steps_.size(); }
  bool GaveUp() const { return gave_up_; }

 private:
  std::vector<std::pair<std::function<bool()>, std::function<void()>>> steps_;
  size_t next_ = 0;
  bool gave_up_ = false;
  std::chrono::steady_clock::time_point deadline_;
  wxTimer timer_;
};

TEST_F(MenuStripTest, LeftAndRightMoveBetweenTheMenusOpenedFromTheKeyboard) {
  auto open_with_first = [this](int title, wxMenu* menu, const char* first) {
    return [=] { return ZLMenuBar::GetOpenTitle() == title && HighlightedItem(menu) == first; };
  };
  auto press = [](int key) { return [key] { wxUIActionSimulator().Char(key); }; };
  wxMenu* language = bar_->GetLanguageMenu();
  StepsOnCondition steps;
  // Each menu reached by a key comes up with its first item highlighted.
  steps.When(open_with_first(kFile, bar_->GetFileMenu(), "Add File(s)..."), press(WXK_RIGHT))
      .When(open_with_first(kEdit, bar_->GetEditMenu(), "Delete"), press(WXK_RIGHT))
      .When(open_with_first(kHelp, bar_->GetHelpMenu(), "Help"), press(WXK_RIGHT))
      .When(open_with_first(kFile, bar_->GetFileMenu(), "Add File(s)..."), press(WXK_LEFT))
      // In the Help menu, Right on "Language" enters its submenu, Left
      // leaves it, and Right on one of its items moves on to File.
      .When(open_with_first(kHelp, bar_->GetHelpMenu(), "Help"), press(WXK_DOWN))
      .When([this] { return HighlightedItem(bar_->GetHelpMenu()) == "Language"; }, press(WXK_RIGHT))
      .When([language] { return !HighlightedItem(language).empty(); }, press(WXK_LEFT))
      .When([language] { return HighlightedItem(language).empty(); }, press(WXK_RIGHT))
      .When([language] { return !HighlightedItem(language).empty(); }, press(WXK_RIGHT))
      .When(open_with_first(kFile, bar_->GetFileMenu(), "Add File(s)..."), press(WXK_ESCAPE));
  frame_->SetFocus();
  ASSERT_TRUE(dialogtest::LoopUntil([] { return wxWindow::FindFocus() != nullptr; }));
  steps.Start();
  wxUIActionSimulator().Char('F', wxMOD_ALT);
  EXPECT_TRUE(dialogtest::LoopUntil(
      [&] { return steps.Done() && ZLMenuBar::GetOpenTitle() == ZLMenuBar::kOpenNothing; }, 30000));
  EXPECT_FALSE(steps.GaveUp()) << "a menu never came up as expected";
  EXPECT_EQ(opened_, (std::vector<int>{kFile, kEdit, kHelp, kFile, kHelp, kFile}));
  EXPECT_EQ(bar_->GetLanguage(), 58) << "nothing was chosen on the way";
}

TEST_F(MenuStripTest, AltKeysOpenTheThreeMenusAndF1OpensHelp) {
  struct Case {
    int key;
    int title;
  };
  for (const Case& c : {Case{'F', kFile}, Case{'E', kEdit}, Case{'H', kHelp}}) {
    SCOPED_TRACE(static_cast<char>(c.key));
    opened_.clear();
    int open_title = -1;
    dialogtest::StepRunner steps;
    steps.When([] { return ZLMenuBar::GetOpenTitle() != ZLMenuBar::kOpenNothing; },
               [&] { open_title = ZLMenuBar::GetOpenTitle(); })
        .Then([] { wxUIActionSimulator().Char(WXK_ESCAPE); });
    frame_->SetFocus();
    dialogtest::Settle(60);
    steps.Start();
    wxUIActionSimulator().Char(c.key, wxMOD_ALT);
    ASSERT_TRUE(dialogtest::LoopUntil(
        [&] { return steps.Done() && ZLMenuBar::GetOpenTitle() == ZLMenuBar::kOpenNothing; }));
    EXPECT_EQ(open_title, c.title);
    EXPECT_EQ(opened_, std::vector<int>{c.title});
    EXPECT_EQ(strip_->GetMenuMode(), 0) << "the next press on a title opens its menu";
  }

  LoadUrls({{"help", "http://127.0.0.1:9/help-by-key"}});
  OpenerStandIn opener;
  wxUIActionSimulator().Char(WXK_F1);
  EXPECT_EQ(opener.Opened(), "http://127.0.0.1:9/help-by-key\n");
}

}  // namespace
}  // namespace mainframetest
