// The about box: where its button, icon, texts and link go, its rounded
// outline, ending it, dragging it, and its review picture.
#include <gtest/gtest.h>

#include <cstdio>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/uiaction.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "common/app_util.h"
#include "common/image_util.h"
#include "common/string_util.h"
#include "domain/domain_option.h"
#include "gui/controls_fixture.h"
#include "gui/dialog_test_util.h"
#include "gui/screen_capture.h"
#include "support/temp_home.h"
#include "window/about_dialog.h"
#include "window/base/dh_bitmap_button.h"
#include "window/base/dh_hyper_link_ctrl.h"
#include "window/base/dh_static_bitmap.h"
#include "window/base/dh_static_text.h"

namespace {

// What the main window shows behind the box in these tests.
const wxColour kBehind(96, 104, 120);

// Stands for the main window: a solid frame behind the box.
class MainWindowStandIn : public wxFrame {
 public:
  MainWindowStandIn() : wxFrame(nullptr, wxID_ANY, "main", wxPoint(0, 0), wxGetDisplaySize(), wxBORDER_NONE) {
    SetBackgroundColour(kBehind);
  }
};

wxColour PixelAt(const wxImage& image, int x, int y) {
  return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

wxBitmap* SolidBackground(int width, int height, const wxColour& colour) {
  wxImage image(width, height);
  image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
  return new wxBitmap(image);
}

class AboutDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    main_ = new MainWindowStandIn;
    wxTheApp->SetTopWindow(main_);
    main_->Show();
    ASSERT_TRUE(dialogtest::LoopUntil([this] { return main_->IsShownOnScreen(); }));
    const std::string options = testsupport::MakeScratchDir("about-options") + "/option.cfg";
    testsupport::WriteWholeFile(options, "<setting><url><product>http://127.0.0.1:9/tarnly/</product></url></setting>");
    ASSERT_TRUE(DomainOption().Load(wxString::FromUTF8(options)));
  }
  void TearDown() override {
    delete about_;
    main_->Destroy();
    dialogtest::LoopUntil([] { return wxTopLevelWindows.IsEmpty(); });
  }
  // The box as the Help menu builds it, on the staged theme's picture.
  void CreateFromTheme() {
    wxBitmap* background = ImageUtil::NewThemeBitmap("image/base/background.png");
    ASSERT_NE(background, nullptr);
    about_ = new AboutDialog;
    ASSERT_TRUE(about_->Create(background, nullptr, wxID_ANY, "About", wxDefaultPosition, background->GetSize(),
                               wxBORDER_NONE | wxFRAME_SHAPED));
  }
  // For StepRunner::When: the box is on the screen.
  std::function<bool()> Shown() const {
    return [this] { return about_->IsShownOnScreen(); };
  }
  // Runs the box modally while `steps` act on it; its result.
  int RunModally(dialogtest::StepRunner& steps) {
    steps.Start();
    return about_->ShowModal();
  }
  MainWindowStandIn* main_ = nullptr;
  AboutDialog* about_ = nullptr;
};

// A theme whose close picture is 16 pixels wide, with a 32-pixel logo: on a
// 400 x 260 box the close button goes to (380, 2) and the 80-pixel icon to
// (160, 36); a modal box has no minimise button.
TEST_F(AboutDialogTest, ButtonsIconTextsLinkAndOkSitWhereTheBoxSizeSays) {
  const std::string install = testsupport::MakeScratchDir("small-buttons-theme");
  wxFileName::Mkdir(wxString::FromUTF8(install + "/Themes"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  {
    wxFFileOutputStream file(wxString::FromUTF8(install + "/Themes/default.zip"));
    wxZipOutputStream zip(file);
    for (const char* name : {"image/base/close", "image/titlebar/minimize"}) {
      for (const char* state : {"-normal.png", "-current.png", "-pressed.png"}) {
        zip.PutNextEntry(wxString(name) + state);
        wxImage(16, 12).SaveFile(zip, wxBITMAP_TYPE_PNG);
      }
    }
    zip.PutNextEntry("application/application.png");
    wxImage(32, 32).SaveFile(zip, wxBITMAP_TYPE_PNG);
  }
  const wxString staged = AppUtil::GetExecutablePath();
  AppUtil::SetExecutablePath(wxString::FromUTF8(install + "/bin/tarnly"));
  about_ = new AboutDialog;
  const bool created = about_->Create(SolidBackground(400, 260, *wxWHITE), nullptr, wxID_ANY, "About",
                                      wxDefaultPosition, wxSize(400, 260), wxBORDER_NONE | wxFRAME_SHAPED);
  AppUtil::SetExecutablePath(staged);
  ASSERT_TRUE(created);

  EXPECT_EQ(about_->GetClientSize(), wxSize(400, 260));
  EXPECT_EQ(about_->GetCloseButton()->GetRect(), wxRect(380, 2, 16, 12));
  EXPECT_EQ(about_->GetCloseButton()->GetId(), 2);
  std::vector<DhBitmapButton*> window_buttons;
  for (wxWindow* child : about_->GetChildren())
    if (auto* button = dynamic_cast<DhBitmapButton*>(child)) window_buttons.push_back(button);
  EXPECT_EQ(window_buttons, std::vector<DhBitmapButton*>{about_->GetCloseButton()}) << "no minimise button";
  EXPECT_EQ(about_->GetIconControl()->GetRect(), wxRect(160, 36, 80, 80));
  EXPECT_EQ(about_->GetIconControl()->GetBitmap().GetSize(), wxSize(80, 80)) << "the 32-pixel logo scaled";

  const auto expect_centred = [&](wxWindow* control, int y) {
    EXPECT_EQ(control->GetPosition(), wxPoint((400 - control->GetTextExtent(control->GetLabel()).x) / 2, y))
        << control->GetLabel();
  };
  EXPECT_EQ(about_->GetVersionText()->GetLabel(), AppUtil::GetProductName() + " 2.1.8");
  expect_centred(about_->GetVersionText(), 120);
  EXPECT_EQ(about_->GetVersionText()->GetForegroundColour(), *wxBLACK);
  const wxString copyright = wxString::FromUTF8("Copyright \xC2\xA9 ") + StringUtil::GetBuildYear() + " Corvane";
  EXPECT_EQ(about_->GetCopyrightText()->GetLabel(), copyright);
  expect_centred(about_->GetCopyrightText(), 150);
  EXPECT_EQ(about_->GetCopyrightText()->GetFont(), about_->GetVersionText()->GetFont());

  DhHyperLinkCtrl* link = about_->GetProductLink();
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->GetURL(), "http://127.0.0.1:9/tarnly/");
  EXPECT_EQ(link->GetLabel(), "http://127.0.0.1:9/tarnly/");
  EXPECT_EQ(link->GetPosition(), wxPoint((400 - link->GetSize().x) / 2, 190));
  EXPECT_TRUE(link->GetFont().GetUnderlined());

  wxButton* ok = about_->GetOkButton();
  EXPECT_EQ(ok->GetId(), 5100);
  EXPECT_EQ(ok->GetLabel(), "Ok");
  EXPECT_TRUE(ok->GetFont().GetWeight() == wxFONTWEIGHT_BOLD && ok->GetFont().GetPointSize() == 10);
  const wxSize ok_size = ok->GetTextExtent("Ok") + wxSize(16, 8);
  // As far from the bottom as from the right: no empty band under it.
  EXPECT_EQ(ok->GetRect(), wxRect(400 - ok_size.x - 20, 260 - ok_size.y - 20, ok_size.x, ok_size.y));
}

TEST_F(AboutDialogTest, OkCloseButtonAndTheCloseCommandEndTheBoxWithZero) {
  CreateFromTheme();
  for (int way = 0; way < 4; ++way) {
    SCOPED_TRACE(way);
    dialogtest::StepRunner steps;
    steps.When(Shown(), [&] {
      switch (way) {
        case 0: dialogtest::Click(about_->GetOkButton()); break;
        case 1: dialogtest::Click(about_->GetCloseButton()); break;
        case 2: {
          wxCommandEvent close(wxEVT_BUTTON, wxID_CLOSE);
          about_->ProcessWindowEvent(close);
          break;
        }
        default:
          wxUIActionSimulator().Char(WXK_ESCAPE);
          dialogtest::DeliverInput();
          break;
      }
    });
    EXPECT_EQ(RunModally(steps), 0);
    EXPECT_FALSE(about_->IsShown());
  }
}

TEST_F(AboutDialogTest, DraggingTheBackgroundMovesTheBox) {
  CreateFromTheme();
  wxPoint before;
  wxPoint after;
  wxPoint after_release;
  wxPoint grab;
  dialogtest::StepRunner steps;
  // (40, 90): plain background, left of the icon.
  steps.When(Shown(),
             [&] {
               before = about_->GetPosition();
               grab = about_->ClientToScreen(wxPoint(40, 90));
               wxUIActionSimulator().MouseMove(grab);
             })
      .Then([] { wxUIActionSimulator().MouseDown(); })
      .Then([&] { wxUIActionSimulator().MouseMove(grab + wxPoint(30, 20)); })
      .Then([&] { wxUIActionSimulator().MouseMove(grab + wxPoint(60, 40)); })
      // Moved as far as the pointer went, once the toolkit got that far.
      .When([&] { return about_->GetPosition() == before + wxPoint(60, 40); },
            [&] {
              after = about_->GetPosition();
              wxUIActionSimulator().MouseUp();
            })
      .Then([&] { wxUIActionSimulator().MouseMove(about_->GetScreenPosition() + wxPoint(150, 150)); })
      .Then([&] {
        after_release = about_->GetPosition();
        about_->EndModal(0);
      });
  RunModally(steps);
  EXPECT_EQ(after, before + wxPoint(60, 40));
  EXPECT_EQ(after_release, after) << "released: the box stays";
}

TEST_F(AboutDialogTest, CornersOutsideTheRoundingShowWhatLiesBehindAndTheReviewPicture) {
  CreateFromTheme();
  wxImage shot;
  std::vector<std::string> problems;
  const wxImage background = about_->GetBackground()->ConvertToImage();
  const wxSize box = about_->GetSize();
  const std::vector<wxPoint> corners = {wxPoint(0, 0), wxPoint(box.x - 1, 0), wxPoint(0, box.y - 1),
                                        wxPoint(box.x - 1, box.y - 1)};
  // A little of the main window around the box.
  const auto capture = [&] { shot = screencap::CaptureScreen(about_->GetScreenRect().Inflate(12)); };
  dialogtest::StepRunner steps;
  // Taken once the box has painted and the main window has repainted what
  // the rounding uncovered: both come some time after the box is shown.
  steps.When(
           [&] {
             if (!about_->IsShownOnScreen()) return false;
             capture();
             bool behind = true;
             for (const wxPoint& corner : corners) behind = behind && PixelAt(shot, 12 + corner.x, 12 + corner.y) == kBehind;
             return behind && PixelAt(shot, 12 + 10, 12 + 100) == PixelAt(background, 10, 100);
           },
           [&] {
             capture();
             problems = dialogtest::LayoutProblems(about_);
           })
      .Then([&] { about_->EndModal(0); });
  RunModally(steps);
  ASSERT_TRUE(shot.IsOk());
  EXPECT_TRUE(problems.empty()) << problems.front();
  for (const wxPoint& corner : corners)
    EXPECT_EQ(PixelAt(shot, 12 + corner.x, 12 + corner.y), kBehind) << corner.x << "," << corner.y;
  // Inside the rounding: the box's own picture (left of the Ok button).
  EXPECT_EQ(PixelAt(shot, 12 + 10, 12 + box.y - 10), PixelAt(background, 10, box.y - 10));
  EXPECT_EQ(PixelAt(shot, 12 + 10, 12 + 100), PixelAt(background, 10, 100));
  // The title is painted in white on the header.
  int white = 0;
  for (int y = 6; y < 24; ++y)
    for (int x = 20; x < 80; ++x) white += PixelAt(shot, 12 + x, 12 + y) == *wxWHITE ? 1 : 0;
  EXPECT_GT(white, 10);
  std::printf("[ PICTURE  ] %s\n", dialogtest::SaveReviewPicture(shot, "about.png").c_str());
}

}  // namespace
