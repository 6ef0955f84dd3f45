// The main window at the display scale it runs at: every caption the skin
// draws itself fits its control, and the panes draw their pictures with
// as many pixels as the display shows.  The test suite runs this file at
// scale 1 with the others; ctest runs it again at GDK_SCALE=2 and at
// GDK_DPI_SCALE=1.25 (see tests/CMakeLists.txt), where text is hinted to
// other pixels and the pictures come from the theme's 2x set.
// Review picture: scale-2.png (TARNLY_WRITE_DOCS=1 writes it into docs/;
// at scale 2 the X screen must hold 1800 x 1280 pixels).
#include "gui/main_frame_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include "common/image_util.h"
#include "gui/dialog_test_util.h"
#include "gui/screen_capture.h"
#include "support/test_pdf.h"
#include "window/base/dh_bitmap_button.h"
#include "window/base/dh_radio_button.h"
#include "window/base/dh_static_text.h"
#include "window/base/dh_word_button.h"
#include "window/base/title_window.h"
#include "window/base/xy_grid.h"
#include "window/base/zl_menu_bar.h"
#include "window/base/zl_menu_button.h"
#include "window/main_frame_raz2odavo.h"
#include "window/output_window.h"
#include "window/preview_window.h"
#include "window/select_window.h"
#include "window/zq_menu_bar.h"

namespace mainframetest {
namespace {

std::string Utf8(const wxString& text) { return text.utf8_string(); }

// The display scale the test was started for (GDK_SCALE, 1 without it).
double ExpectedScale() {
  const char* scale = std::getenv("GDK_SCALE");
  return scale != nullptr && std::atoi(scale) > 1 ? std::atoi(scale) : 1.0;
}

// How wide `text` draws where the skin draws its own captions: into
// buffers of the window's scale.  Measured here on such a buffer, the way
// the toolkit lays text out there (glyph widths are hinted to its pixels).
int DrawnWidth(const wxWindow* window, const wxString& text, const wxFont& font) {
  wxBitmap buffer;
  buffer.CreateWithDIPSize(8, 8, window->GetContentScaleFactor());
  wxMemoryDC dc(buffer);
  dc.SetFont(font);
  return dc.GetTextExtent(text).x;
}

// Every window of class T below `top`.
template <typename T>
void Collect(wxWindow* top, std::vector<T*>& found) {
  for (wxWindow* child : top->GetChildren()) {
    if (auto* control = dynamic_cast<T*>(child)) found.push_back(control);
    Collect(child, found);
  }
}

class MainFrameScaleTest : public MainFrameTest {
 protected:
  // Captions of the skin's own controls that their control cuts.
  std::vector<std::string> CutCaptions();
};

std::vector<std::string> MainFrameScaleTest::CutCaptions() {
  std::vector<std::string> cut;
  auto check = [&cut](const wxString& caption, int right, int room) {
    if (right > room) cut.push_back("\"" + Utf8(caption) + "\" needs " + std::to_string(right) + ", has " + std::to_string(room));
  };
  std::vector<DhRadioButton*> radios;
  Collect(frame_, radios);
  for (DhRadioButton* radio : radios)
    check(radio->GetLabel(), radio->GetCaptionOrigin().x + DrawnWidth(radio, radio->GetLabel(), radio->GetFont()),
          radio->GetSize().x);
  std::vector<DhWordButton*> buttons;
  Collect(frame_, buttons);
  for (DhWordButton* button : buttons)
    check(button->GetText(), button->GetTextOrigin().x + DrawnWidth(button, button->GetText(), button->GetFont()),
          button->GetSize().x);
  // Menu titles are pictures of their text, made at the strip's scale.
  for (ZlMenuButton* title : frame_->GetMenuBarPane()->GetTitleControl()->GetButtons())
    check(title->GetTitle(), DrawnWidth(title, title->GetTitle(), ZlMenuButton::TitleFont()), title->GetSize().x);
  // The title bar's name ends before the minimise button.
  TitleWindow* bar = frame_->GetTitleWindow();
  const wxString name = frame_->GetTitle();
  check(name, bar->GetTitleOrigin(0).x + DrawnWidth(bar, name, TitleWindow::TitleFont()),
        bar->GetMinimizeButton()->GetPosition().x);
  // Labels the toolkit draws itself are laid out on their own window.
  std::vector<DhStaticText*> labels;
  Collect(frame_, labels);
  for (DhStaticText* label : labels) {
    if (!label->IsShown()) continue;
    wxClientDC dc(label);
    dc.SetFont(label->GetFont());
    wxCoord width = 0;
    wxCoord height = 0;
    dc.GetMultiLineTextExtent(label->GetLabel(), &width, &height);
    check(label->GetLabel(), width, label->GetSize().x);
    if (height > label->GetSize().y) cut.push_back("\"" + Utf8(label->GetLabel()) + "\" loses its last line");
  }
  // Column titles within their columns, where the header keeps 5 pixels
  // on either side (it shortens a title with "..." that has less), and the
  // columns within the list: nothing to scroll sideways to.
  XyGrid* grid = list_->GetGrid();
  wxClientDC header(grid);
  header.SetFont(grid->GetLabelFont());
  int columns_width = 0;
  for (int column = 0; column < 6; ++column) {
    check(grid->GetColLabelValue(column), header.GetTextExtent(grid->GetColLabelValue(column)).x + 10,
          grid->GetColSize(column));
    columns_width += grid->GetColSize(column);
  }
  check("(all columns)", columns_width, grid->GetClientSize().x - grid->GetRowLabelSize());
  return cut;
}

TEST_F(MainFrameScaleTest, EveryCaptionFitsItsControlInEveryLanguage) {
  ASSERT_EQ(frame_->GetContentScaleFactor(), ExpectedScale()) << "the display's scale did not reach the window";
  ASSERT_TRUE(DropAndWait({testsupport::MakePdfInDir(source_dir_, "brochure.pdf", 3)}));
  for (int code : {58, 89, 80, 110, 112, 46, 47}) {
    SCOPED_TRACE(code);
    ChooseLanguage(code);
    for (const std::string& problem : CutCaptions()) ADD_FAILURE() << problem;
    for (const std::string& problem : dialogtest::LayoutProblems(frame_)) ADD_FAILURE() << problem;
  }
}

// Pictures with the pixels of the display: the screen picture, every
// piece cut from it and the preview's page have the window's scale.
TEST_F(MainFrameScaleTest, PicturesAndThePageHaveThePixelsOfTheDisplay) {
  const double scale = frame_->GetContentScaleFactor();
  const double theme_scale = scale >= 1.5 ? 2.0 : 1.0;
  EXPECT_EQ(frame_->GetBackground()->GetScaleFactor(), theme_scale);
  EXPECT_EQ(ImageUtil::LogicalSize(*frame_->GetBackground()), frame_->GetClientSize());
  for (ZqPieceWindow* pane : {static_cast<ZqPieceWindow*>(frame_->GetTitleWindow()),
                              static_cast<ZqPieceWindow*>(frame_->GetPreviewWindow()),
                              static_cast<ZqPieceWindow*>(frame_->GetOutputWindow())}) {
    EXPECT_EQ(pane->GetBackground()->GetScaleFactor(), theme_scale) << pane->GetClassInfo()->GetClassName();
    EXPECT_EQ(ImageUtil::LogicalSize(*pane->GetBackground()), pane->GetSize());
  }
  ASSERT_TRUE(DropAndWait({testsupport::MakePdfInDir(source_dir_, "report.pdf", 2)}));
  ClickCell(0, 0);
  PreviewWindow* preview = frame_->GetPreviewWindow();
  ASSERT_TRUE(dialogtest::LoopUntil([preview] { return preview->GetPaintedPage() == 1; }));
  const wxBitmap* page = preview->GetPagePicture();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetScaleFactor(), scale);
  // Rendered for the device's pixels: one picture pixel per screen pixel.
  EXPECT_NEAR(page->GetWidth(), preview->GetPictureRect().width * scale, 1.0);
  EXPECT_NEAR(page->GetHeight(), preview->GetPictureRect().height * scale, 1.0);
}

// The whole window with rows, a page and the File menu open; the window
// must lie on the X screen.
TEST_F(MainFrameScaleTest, ReviewPictureWithRowsAPageAndAMenu) {
  ASSERT_TRUE(DropAndWait({testsupport::MakePdfInDir(source_dir_, "brochure.pdf", 3),
                           testsupport::MakePdfInDir(source_dir_, "slides.pdf", 12)}));
  ClickCell(1, 0);
  PreviewWindow* preview = frame_->GetPreviewWindow();
  ASSERT_TRUE(dialogtest::LoopUntil([preview] { return preview->GetPaintedPage() == 1; }));
  const double scale = frame_->GetContentScaleFactor();
  const std::string name = scale >= 2 ? "scale-2.png" : "scale-1.png";
  ZlMenuButton* file = frame_->GetMenuBarPane()->GetTitleControl()->GetButtons().front();
  dialogtest::StepRunner steps(400);
  steps.Then([&] {
    dialogtest::Settle(300);
    std::printf("[ PICTURE  ] %s\n",
                dialogtest::SaveReviewPicture(screencap::CaptureScreen(frame_->GetScreenRect()), name).c_str());
  }).Then([] { wxUIActionSimulator().Char(WXK_ESCAPE); });
  const wxRect title = file->GetScreenRect();
  wxUIActionSimulator pointer;
  pointer.MouseMove(title.GetPosition() + wxPoint(title.width / 2, title.height / 2));
  dialogtest::Settle(100);
  steps.Start();
  pointer.MouseClick();
  EXPECT_TRUE(dialogtest::LoopUntil([&] { return steps.Done() && ZLMenuBar::GetOpenTitle() == ZLMenuBar::kOpenNothing; },
                                    15000));
}

}  // namespace
}  // namespace mainframetest
