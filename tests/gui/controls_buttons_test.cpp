// Skinned buttons: the composed word button, state pictures, the piece of
// the parent's picture, and the click rules driven by the real pointer.
#include <cstring>

#include <wx/settings.h>
#include <wx/uiaction.h>

#include "gui/controls_fixture.h"
#include "gui/dialog_test_util.h"
#include "window/base/dh_bitmap_button.h"
#include "window/base/dh_repaint_batch.h"
#include "window/base/dh_word_button.h"

namespace controls_test {
namespace {

// Each part of the three-part image has its own pure colour, so any other pixel inside the middle
// band must come from the caption.
const wxColour kLeftCap(200, 0, 0);
const wxColour kMiddle(0, 200, 0);
const wxColour kRightCap(0, 0, 200);
const wxColour kCaption(255, 255, 255);

// A 60 x 24 three-part image: 8 red, 4 green, 48 blue.  With
// `transparent_corner` its top-left pixel is see-through.
wxBitmap ThreePartImage(bool transparent_corner = false, int brighten = 0) {
  wxImage image(60, 24);
  // `brighten` is added to every channel: with 40 the left cap is (240, 40, 40), the colour the
  // current picture shows in the click test.
  image.SetRGB(wxRect(0, 0, 8, 24), kLeftCap.Red() + brighten, brighten, brighten);
  image.SetRGB(wxRect(8, 0, 4, 24), brighten, kMiddle.Green() + brighten, brighten);
  image.SetRGB(wxRect(12, 0, 48, 24), brighten, brighten, kRightCap.Blue() + brighten);
  if (transparent_corner) {
    image.InitAlpha();
    // InitAlpha makes every pixel opaque, so only (0, 0) becomes see-through.
    image.SetAlpha(0, 0, wxIMAGE_ALPHA_TRANSPARENT);
  }
  return wxBitmap(image);
}

// Whether `shown` is `colour` greyed and faded into `under`: every channel
// strictly between the colour's grey and what lies under it.
bool GreyedOver(const wxColour& shown, const wxColour& colour, const wxColour& under) {
  // Luma weights; for kLeftCap (200, 0, 0) grey is 59800 / 1000 = 59. The comparison is strict, so
  // a channel equal to the grey or to the colour under it fails, and so does any channel where the
  // grey equals the colour under it.
  const int grey = (colour.Red() * 299 + colour.Green() * 587 + colour.Blue() * 114) / 1000;
  auto between = [grey](int value, int other) {
    return grey < other ? grey < value && value < other : other < value && value < grey;
  };
  return between(shown.Red(), under.Red()) && between(shown.Green(), under.Green()) &&
         between(shown.Blue(), under.Blue());
}

class WordButtonTest : public ControlsTest {
 protected:
  DhWordButton* MakeButton(const wxString& caption = "Start ", bool with_states = false) {
    auto* button = new DhWordButton();
    EXPECT_TRUE(button->Create(panel_, 4711, wxPoint(30, 40)));
    // The fourth picture is shown while hovering and the fifth while pressed: brightened by 40 and
    // by 20 respectively.
    button->SetBitmaps(ThreePartImage(), 8, 4, with_states ? ThreePartImage(false, 40) : wxBitmap(),
                       with_states ? ThreePartImage(false, 20) : wxBitmap());
    button->SetBackgroundBitmap(panel_->GetPicture(), DhWordButton::kBackgroundPicture);
    button->SetForegroundColour(kCaption);
    button->SetTextTop(4);
    button->SetText(caption, wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    // Each call binds one more handler on panel_, so every click is recorded once for each button
    // made so far.
    panel_->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
      clicks_.push_back(event.GetId());
    });
    return button;
  }

  // Ids of the wxEVT_BUTTON events that reached the panel, in arrival order.
  std::vector<int> clicks_;
};

TEST_F(WordButtonTest, IsAsWideAsItsCapsAndCaptionWithTheCaptionAfterTheLeftCap) {
  DhWordButton* button = MakeButton();
  const int caption_width = button->GetTextExtent("Start ").x;
  // Left cap 8, caption, right cap 60 - 12 = 48 (96 for a 40-pixel caption).
  EXPECT_EQ(button->GetSize(), wxSize(8 + caption_width + 48, 24));
  // The caption starts right after the 8-pixel left cap, at the height given by SetTextTop.
  EXPECT_EQ(button->GetTextOrigin(), wxPoint(8, 4));
  EXPECT_EQ(button->GetBestSize(), button->GetSize());

  const wxImage image = RenderToImage(button);
  // Between the left cap and this column the green middle part is tiled under the caption.
  const int right_start = 8 + caption_width;
  int caption_pixels = 0;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < image.GetWidth(); ++x) {
      const wxColour pixel = PixelAt(image, x, y);
      const bool is_part = pixel == kLeftCap || pixel == kMiddle || pixel == kRightCap;
      if (x < 8) {
        ASSERT_EQ(pixel, kLeftCap) << "left cap at " << x << "," << y;
      } else if (x >= right_start) {
        ASSERT_EQ(pixel, kRightCap) << "right cap at " << x << "," << y;
      } else if (!is_part) {
        ++caption_pixels;
      }
    }
  }
  EXPECT_GT(caption_pixels, 20) << "the caption is drawn over the tiled middle part";
}

TEST_F(WordButtonTest, EmptyCaptionOrMissingImageStillGivesAUsableButton) {
  DhWordButton* empty = MakeButton("");
  // With no caption the middle part gets no width: left cap 8 plus right cap 48.
  EXPECT_EQ(empty->GetSize(), wxSize(8 + 48, 24));
  auto* bare = new DhWordButton(panel_, wxID_ANY, wxPoint(0, 0));
  bare->SetBitmaps(wxBitmap(), 8, 4, wxBitmap(), wxBitmap());
  bare->SetText("Stop", *wxNORMAL_FONT);
  // Without a picture the size falls back to the caption's text extent alone.
  EXPECT_EQ(bare->GetSize(), bare->GetTextExtent("Stop"));
  ShowAndWait();  // painting both must not fail
}

TEST_F(WordButtonTest, SeeThroughPartsShowThePieceOfTheParentPictureUnderTheButton) {
  auto* button = new DhWordButton(panel_, wxID_ANY, wxPoint(30, 40));
  button->SetBitmaps(ThreePartImage(true), 8, 4, wxBitmap(), wxBitmap());
  button->SetBackgroundBitmap(panel_->GetPicture(), DhWordButton::kBackgroundPicture);
  button->SetText("Go", *wxNORMAL_FONT);
  // The see-through corner shows the parent's picture at the button's own position in the panel.
  EXPECT_EQ(PixelAt(RenderToImage(button), 0, 0), PositionColour(30, 40));
  EXPECT_EQ(button->GetBackgroundCutRect(), button->GetRect());

  // Moving the button moves the cut piece with it, so the corner then shows the colour at (50,
  // 70).
  button->Move(50, 70);
  EXPECT_EQ(PixelAt(RenderToImage(button), 0, 0), PositionColour(50, 70));
  EXPECT_EQ(button->GetBackgroundCutRect(), wxRect(wxPoint(50, 70), button->GetSize()));

  button->Disable();
  EXPECT_EQ(PixelAt(RenderToImage(button), 0, 0), PositionColour(50, 70))
      << "the disabled look keeps see-through parts";
  button->Enable();

  // Mode 2 fills with the window's colour instead.
  button->SetBackgroundColour(wxColour(1, 2, 3));
  EXPECT_EQ(button->GetBackgroundMode(), DhWordButton::kBackgroundColour);
  EXPECT_EQ(PixelAt(RenderToImage(button), 0, 0), wxColour(1, 2, 3));
}

TEST_F(WordButtonTest, PressAndReleaseOverTheButtonSendsOneClickWithItsId) {
  DhWordButton* button = MakeButton("Start ", true);
  ShowAndWait();
  // Half the button's width and half its 24-pixel height.
  const wxPoint centre(button->GetSize().x / 2, 12);
  MoveTo(button, centre);
  EXPECT_EQ(button->GetState(), DH_BUTTON_CURRENT);
  EXPECT_EQ(PixelAt(Capture(button), 2, 2), wxColour(240, 40, 40)) << "current picture";
  Press();
  EXPECT_EQ(button->GetState(), DH_BUTTON_PRESSED);
  EXPECT_EQ(PixelAt(Capture(button), 2, 2), wxColour(220, 20, 20)) << "pressed picture";
  Release();
  // Releasing over the button leaves it in the released state and sends exactly one click with its
  // id.
  EXPECT_EQ(button->GetState(), DH_BUTTON_RELEASED);
  EXPECT_EQ(clicks_, std::vector<int>{4711});
  MoveOutside(button);
  EXPECT_EQ(button->GetState(), DH_BUTTON_LEFT);
  EXPECT_EQ(PixelAt(Capture(button), 2, 2), kLeftCap) << "normal picture";
}

TEST_F(WordButtonTest, DoubleClickSendsOneClickPerRelease) {
  DhWordButton* button = MakeButton();
  ShowAndWait();
  MoveTo(button, wxPoint(10, 10));
  wxUIActionSimulator sim;
  sim.MouseDblClick();
  // Pump gives the toolkit time to deliver both presses and releases of the double click.
  Pump(200);
  EXPECT_EQ(clicks_.size(), 2u);
}

// Many controls changing together (a run starting) are painted together
// once the loop runs, not one by one on the spot; but every change still
// reaches the screen.
TEST_F(WordButtonTest, ChangesInARepaintBatchShowOnceTheLoopRuns) {
  DhWordButton* first = MakeButton();
  DhWordButton* second = MakeButton();
  second->Move(30, 80);
  ShowAndWait();
  const wxColour enabled = PixelAt(Capture(first), 2, 2);
  const wxColour second_enabled = PixelAt(Capture(second), 2, 2);
  int paints = 0;
  for (DhWordButton* button : {first, second}) {
    // Skip lets the button's own painting still run after counting.
    button->Bind(wxEVT_PAINT, [&paints](wxPaintEvent& event) {
      ++paints;
      event.Skip();
    });
  }
  first->Disable();
  EXPECT_GT(paints, 0) << "alone, a control repaints at once";
  // Waits for the disabled look to reach the screen, then for the enabled look to come back, so
  // the batch part starts from a clean picture.
  dialogtest::LoopUntil([&] { return PixelAt(Capture(first), 2, 2) != enabled; });
  first->Enable();
  dialogtest::LoopUntil([&] { return PixelAt(Capture(first), 2, 2) == enabled; });

  paints = 0;
  {
    // While the batch object lives, Disable paints nothing; the repaint comes once the batch ends
    // and the loop runs.
    DhRepaintBatch batch;
    first->Disable();
    second->Disable();
    EXPECT_EQ(paints, 0) << "inside a batch nothing is painted on the spot";
  }
  EXPECT_TRUE(dialogtest::LoopUntil([&] {
    return PixelAt(Capture(first), 2, 2) != enabled && PixelAt(Capture(second), 2, 2) != second_enabled;
  })) << "both buttons show their disabled look after the batch";
}

TEST_F(WordButtonTest, LeavingWhilePressedSendsNothingEvenWhenComingBack) {
  DhWordButton* button = MakeButton();
  ShowAndWait();
  MoveTo(button, wxPoint(10, 10));
  Press();
  MoveOutside(button);
  EXPECT_EQ(button->GetState(), DH_BUTTON_LEFT);
  MoveTo(button, wxPoint(12, 10));
  EXPECT_EQ(button->GetState(), DH_BUTTON_CURRENT);
  Release();
  // The press was lost by leaving, so releasing after coming back sends no click and the button
  // stays current.
  EXPECT_EQ(button->GetState(), DH_BUTTON_CURRENT);

  Press();
  MoveOutside(button);
  Release();
  EXPECT_TRUE(clicks_.empty());
}

TEST_F(WordButtonTest, DisabledButtonKeepsItsDisabledLookWhateverThePointerDoes) {
  DhWordButton* button = MakeButton();
  ShowAndWait();
  button->Disable();
  EXPECT_EQ(button->GetState(), DH_BUTTON_DISABLED);
  // Greyed and faded into the skin under it (at (30, 40) in the panel),
  // neither the picture as it was nor a solid grey block.
  const wxColour disabled = PixelAt(RenderToImage(button), 2, 2);
  // The button sits at (30, 40) in the panel, so its pixel (2, 2) lies over panel pixel (32, 42).
  EXPECT_TRUE(GreyedOver(disabled, kLeftCap, PositionColour(32, 42)))
      << disabled.GetAsString(wxC2S_CSS_SYNTAX);
  auto caption_pixels = [button] {
    const wxImage shown = RenderToImage(button);
    int count = 0;
    for (int y = 0; y < shown.GetHeight(); ++y)
      for (int x = 0; x < shown.GetWidth(); ++x) count += PixelAt(shown, x, y) == kCaption ? 1 : 0;
    return count;
  };
  // The caption colour is pure white; any such pixel would mean the caption was not greyed.
  EXPECT_EQ(caption_pixels(), 0) << "the caption is greyed too";
  MoveTo(button, wxPoint(10, 10));
  Press();
  MoveOutside(button);
  Release();
  EXPECT_EQ(button->GetState(), DH_BUTTON_DISABLED);
  EXPECT_TRUE(clicks_.empty());
  // Pressing, leaving and releasing do not swap in any state picture while disabled.
  EXPECT_EQ(PixelAt(Capture(button), 2, 2), disabled);
  button->Enable();
  // Enabling returns to the normal state, not current, since the pointer is outside.
  EXPECT_EQ(button->GetState(), DH_BUTTON_NORMAL);
  EXPECT_EQ(PixelAt(RenderToImage(button), 2, 2), kLeftCap);
  EXPECT_GT(caption_pixels(), 5);
}

TEST_F(WordButtonTest, LabelledBitmapCarriesTheCaption) {
  DhWordButton* button = MakeButton();
  const wxImage plain = RenderToImage(button);
  const wxImage labelled = button->GetLabelledBitmap().ConvertToImage();
  ASSERT_EQ(labelled.GetSize(), button->GetSize());
  // Only the RGB bytes are compared, three per pixel, so alpha differences are not checked.
  EXPECT_EQ(memcmp(plain.GetData(), labelled.GetData(), plain.GetWidth() * plain.GetHeight() * 3),
            0);
}

class BitmapButtonTest : public ControlsTest {
 protected:
  DhBitmapButton* MakeButton(bool with_current) {
    // 27 x 20 at (100, 50), with id 7 on its clicks.
    auto* button = new DhBitmapButton(panel_, 7, wxPoint(100, 50), wxSize(27, 20));
    // The trailing true gives the normal picture its see-through pixel at (0, 0); the setters
    // chain because each returns the button.
    button->SetNormalBitmap(new wxBitmap(SolidPicture(27, 20, wxColour(0, 0, 160), true)))
        ->SetPressedBitmap(new wxBitmap(SolidPicture(27, 20, wxColour(0, 160, 0))));
    if (with_current) button->SetCurrentBitmap(new wxBitmap(SolidPicture(27, 20, *wxWHITE)));
    // The background piece is the part of the panel's picture under the button's rectangle, so
    // see-through pixels show what lies under it.
    button->SetBackgroundBitmap(panel_->GetPicture().GetSubBitmap(button->GetRect()));
    panel_->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) { clicks_.push_back(event.GetId()); });
    return button;
  }
  std::vector<int> clicks_;
};

TEST_F(BitmapButtonTest, ShowsOnePicturePerStateOverItsBackgroundPiece) {
  DhBitmapButton* button = MakeButton(true);
  ShowAndWait();
  wxImage shot = Capture(button);
  EXPECT_EQ(PixelAt(shot, 0, 0), PositionColour(100, 50)) << "see-through pixel";
  EXPECT_EQ(PixelAt(shot, 5, 5), wxColour(0, 0, 160));
  MoveTo(button, wxPoint(10, 10));
  EXPECT_EQ(PixelAt(Capture(button), 5, 5), *wxWHITE);
  Press();
  EXPECT_EQ(PixelAt(Capture(button), 5, 5), wxColour(0, 160, 0));
  Release();
  EXPECT_EQ(clicks_, std::vector<int>{7});
  button->Disable();
  const wxColour disabled = PixelAt(Capture(button), 5, 5);
  // (105, 55) is the panel pixel under button pixel (5, 5).
  EXPECT_TRUE(GreyedOver(disabled, wxColour(0, 0, 160), PositionColour(105, 55)))
      << "no disabled picture given: the normal one greyed, not " << disabled.GetAsString(wxC2S_CSS_SYNTAX);
  MoveOutside(button);
  EXPECT_EQ(button->GetState(), DH_BUTTON_DISABLED);
}

TEST_F(BitmapButtonTest, HoverWithoutACurrentPictureDrawsARedFrame) {
  DhBitmapButton* button = MakeButton(false);
  ShowAndWait();
  MoveTo(button, wxPoint(10, 10));
  const wxImage shot = Capture(button);
  // The four corners and two edge midpoints of the 27 x 20 button, all on its outer frame.
  for (const wxPoint& p : {wxPoint(0, 0), wxPoint(26, 0), wxPoint(0, 19), wxPoint(26, 19),
                           wxPoint(13, 0), wxPoint(0, 10)}) {
    EXPECT_EQ(PixelAt(shot, p.x, p.y), *wxRED) << p.x << "," << p.y;
  }
  EXPECT_EQ(PixelAt(shot, 5, 5), wxColour(0, 0, 160));
  MoveOutside(button);
  // Once the pointer leaves, the frame is gone and the normal picture shows at the edge again.
  EXPECT_EQ(PixelAt(Capture(button), 13, 0), wxColour(0, 0, 160));
}

TEST_F(BitmapButtonTest, PressLeaveAndReleaseOutsideSendsNothing) {
  DhBitmapButton* button = MakeButton(true);
  ShowAndWait();
  MoveTo(button, wxPoint(10, 10));
  Press();
  MoveOutside(button);
  // Coming back before releasing does not restore the press, so no click follows.
  MoveTo(button, wxPoint(10, 10));
  Release();
  Press();
  MoveOutside(button);
  Release();
  EXPECT_TRUE(clicks_.empty());
}

}  // namespace
}  // namespace controls_test
