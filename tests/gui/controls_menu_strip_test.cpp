// The menu title strip on its own: titles cut from the strip's picture and
// laid out side by side, their two colours, following the pointer, and
// rebuilding the strip.
#include <wx/dcmemory.h>
#include <wx/menu.h>

#include "gui/controls_fixture.h"
#include "window/base/zl_menu_bar.h"
#include "window/base/zl_menu_button.h"

namespace controls_test {
namespace {

const wxColour kNormal(10, 200, 10);
const wxColour kCurrent(250, 250, 250);

class MenuStripControlTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    background_ = PositionPicture(300, 24);
    strip_ = new ZLMenuBar;
    ASSERT_TRUE(strip_->Create(&background_, panel_, wxID_ANY, wxPoint(20, 30)));
    for (int i = 0; i < 2; ++i) {
      menus_.push_back(new wxMenu);
      menus_.back()->Append(wxID_ANY, "item");
    }
    strip_->AddMenu(101, menus_[0], "File", kNormal, kCurrent);
    strip_->AddMenu(102, menus_[1], "Window", kNormal, kCurrent);
  }
  void TearDown() override {
    ControlsTest::TearDown();
    for (wxMenu* menu : menus_) delete menu;
  }
  static wxSize TextSize(const wxString& text) {
    wxBitmap scratch(1, 1);
    wxMemoryDC dc(scratch);
    dc.SetFont(ZlMenuButton::TitleFont());
    return dc.GetTextExtent(text);
  }
  static int CountColour(const wxImage& image, const wxColour& colour) {
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
      for (int x = 0; x < image.GetWidth(); ++x) count += PixelAt(image, x, y) == colour ? 1 : 0;
    return count;
  }

  wxBitmap background_;
  ZLMenuBar* strip_ = nullptr;
  std::vector<wxMenu*> menus_;
};

// A title W pixels wide in a font H pixels high gives a W + 16 by H title
// (30 and 14 give 46 by 14), and the next title starts W + 16 further.
TEST_F(MenuStripControlTest, TitlesAreTheirTextPlusSixteenWideAndFollowEachOther) {
  const wxSize file = TextSize("File");
  const wxSize window = TextSize("Window");
  const std::vector<ZlMenuButton*>& titles = strip_->GetButtons();
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(titles[0]->GetRect(), wxRect(0, 0, file.x + 16, file.y));
  EXPECT_EQ(titles[1]->GetRect(), wxRect(file.x + 16, 0, window.x + 16, window.y));
  EXPECT_EQ(titles[1]->GetBestSize(), titles[1]->GetSize());
  EXPECT_EQ(strip_->GetSize(), wxSize(file.x + 16 + window.x + 16, file.y));
  EXPECT_EQ(strip_->FindButton(102), titles[1]);
  EXPECT_EQ(titles[1]->GetMenu(), menus_[1]);

  strip_->Clear();
  EXPECT_TRUE(strip_->GetButtons().empty());
  strip_->AddMenu(102, menus_[1], "Window", kNormal, kCurrent);
  EXPECT_EQ(strip_->GetButtons()[0]->GetPosition(), wxPoint(0, 0)) << "a cleared strip starts again at 0";
}

TEST_F(MenuStripControlTest, TitleShowsTheStripPictureUnderItWithTheTextInItsStateColour) {
  ZlMenuButton* title = strip_->GetButtons()[1];
  const wxPoint at = title->GetPosition();
  const wxImage normal = RenderToImage(title);
  // The 16 pixels after the text are the strip's own picture.
  const int x = title->GetSize().x - 4;
  EXPECT_EQ(PixelAt(normal, x, 3), PositionColour(at.x + x, 3));
  EXPECT_GT(CountColour(normal, kNormal), 10);
  EXPECT_EQ(CountColour(normal, kCurrent), 0);

  title->SetCurrent();
  const wxImage current = RenderToImage(title);
  EXPECT_GT(CountColour(current, kCurrent), 10);
  EXPECT_EQ(PixelAt(current, x, 3), PositionColour(at.x + x, 3));
  title->SetNormal();
  EXPECT_EQ(title->GetState(), ZlMenuButton::kNormal);
}

TEST_F(MenuStripControlTest, TitlesLightUpUnderThePointerUnlessTrackingIsOff) {
  ShowAndWait();
  ZlMenuButton* title = strip_->GetButtons()[0];
  MoveTo(title, wxPoint(4, 4));
  EXPECT_EQ(title->GetState(), ZlMenuButton::kCurrent);
  MoveOutside(strip_);
  EXPECT_EQ(title->GetState(), ZlMenuButton::kNormal);

  // While its menu is open a title keeps the state it was given.
  title->SetHoverTracking(false);
  title->SetCurrent();
  MoveTo(title, wxPoint(4, 4));
  MoveOutside(strip_);
  EXPECT_EQ(title->GetState(), ZlMenuButton::kCurrent);
  title->SetHoverTracking(true);
  title->SetNormal();

  title->Enable(false);
  EXPECT_FALSE(title->IsEnabled());
  const wxImage shown = Capture(title);
  EXPECT_GT(CountColour(shown, kNormal), 10) << "this program has no disabled picture: the normal one shows";
}

}  // namespace
}  // namespace controls_test
