// The page range pane on the real main window: All, Current and a typed
// range applied by the frame to the selected rows, checked against each
// file's pages; the range field and Ok follow the choice; the pane follows
// clicks, removals and conversions.
#include "gui/main_frame_fixture.h"

#include <string>
#include <vector>

#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "gui/dialog_test_util.h"
#include "support/test_pdf.h"
#include "window/base/dh_radio_button.h"
#include "window/base/dh_word_button.h"
#include "window/main_frame_raz2odavo.h"
#include "window/preview_window.h"
#include "window/select_window.h"
#include "window/zq_page_range_window.h"

namespace mainframetest {
namespace {

// The range texts the pane sends, as the frame receives them.
class RangeTextRecorder : public CjxObserver {
 public:
  void Update(CjxSubject* subject, void* payload) override {
    if (subject->GetCode() == NOTIFY_RANGE_TEXT) texts.push_back(static_cast<wxString*>(payload)->utf8_string());
    codes.push_back(subject->GetCode());
  }
  std::vector<std::string> texts;
  std::vector<int> codes;
};

class MainFramePageRangeTest : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    if (HasFatalFailure()) return;
    range_ = frame_->GetPageRangeWindow();
    preview_ = frame_->GetPreviewWindow();
    range_->Attach(&sent_);
  }

  std::vector<std::string> SelectedPages() {
    std::vector<std::string> pages;
    for (int row = 0; row < list_->GetRowCount(); ++row) pages.push_back(list_->GetCellValue(row, 4).utf8_string());
    return pages;
  }
  void SetSelectedPages(const std::vector<std::string>& pages) {
    for (size_t row = 0; row < pages.size(); ++row) list_->SetCellValue(static_cast<int>(row), 4, pages[row]);
  }
  // Clicks a row and waits for the preview to show its first page.
  void ShowRow(int row) {
    ClickCell(row, 0);
    dialogtest::LoopUntil([this] { return preview_->GetPaintedPage() == 1; });
  }
  void TypeRange(const std::string& text) {
    wxTextCtrl* field = range_->GetRangeField();
    dialogtest::Click(field);
    field->SelectAll();
    dialogtest::Settle(60);
    wxUIActionSimulator().Text(text.c_str());
    dialogtest::Settle(100);
  }
  void PressEnter() {
    wxUIActionSimulator().Char(WXK_RETURN);
    dialogtest::Settle(150);
  }
  bool RadiosEnabled() const {
    return range_->GetAllRadio()->IsEnabled() && range_->GetCurrentRadio()->IsEnabled() &&
           range_->GetRangeRadio()->IsEnabled();
  }
  bool RangeInputEnabled() const { return range_->GetRangeField()->IsEnabled() && range_->GetOkButton()->IsEnabled(); }
  bool RangeInputDisabled() const {
    return !range_->GetRangeField()->IsEnabled() && !range_->GetOkButton()->IsEnabled();
  }

  ZqPageRangeWindow* range_ = nullptr;
  PreviewWindow* preview_ = nullptr;
  RangeTextRecorder sent_;
};

TEST_F(MainFramePageRangeTest, AllAndCurrentWriteTheSelectedRowsThatCanTakeThem) {
  ASSERT_TRUE(DropAndWait({testsupport::MakePdfInDir(source_dir_, "twelve.pdf", 12),
                           testsupport::MakePdfInDir(source_dir_, "three.pdf", 3),
                           testsupport::MakePdfInDir(source_dir_, "five.pdf", 5)}));
  ShowRow(0);
  // "Current" applies the page the preview shows: 5 after typing it there.
  wxTextCtrl* page_field = preview_->GetPageField();
  dialogtest::Click(page_field);
  page_field->SelectAll();
  wxUIActionSimulator().Text("5");
  PressEnter();
  ASSERT_TRUE(dialogtest::LoopUntil([this] { return preview_->GetPaintedPage() == 5; }));
  EXPECT_EQ(range_->GetCurrentPage(), 5);

  SetSelectedPages({"2", "2", "1-5"});
  SelectRows({0, 1});
  dialogtest::Click(range_->GetCurrentRadio());
  EXPECT_EQ(SelectedPages(), (std::vector<std::string>{"5", "2", "1-5"})) << "the 3-page file keeps its pages";
  EXPECT_TRUE(dialogs_.Messages().empty());

  dialogtest::Click(range_->GetAllRadio());
  EXPECT_EQ(SelectedPages(), (std::vector<std::string>{"1-12", "1-3", "1-5"}));
  EXPECT_TRUE(dialogs_.Messages().empty());
  EXPECT_EQ(sent_.codes, (std::vector<int>{NOTIFY_RANGE_CURRENT, NOTIFY_RANGE_ALL}));
}

TEST_F(MainFramePageRangeTest, TypedRangeIsCheckedAgainstEachRowAndEnterAndOkSendTheSameText) {
  ASSERT_TRUE(DropAndWait({testsupport::MakePdfInDir(source_dir_, "twelve.pdf", 12),
                           testsupport::MakePdfInDir(source_dir_, "thirty.pdf", 30)}));
  ShowRow(0);
  SelectRows({0, 1});
  dialogtest::Click(range_->GetRangeRadio());
  EXPECT_TRUE(sent_.codes.empty()) << "choosing Range applies nothing yet";

  TypeRange("2-20");
  PressEnter();
  EXPECT_EQ(dialogs_.Messages(),
            std::vector<std::string>{"Invalid format or out of range!\nfor example: 1,3,4,5-10\ntwelve.pdf"});
  EXPECT_EQ(SelectedPages(), (std::vector<std::string>{"1-12", "2-20"}));
  dialogs_.Clear();
  dialogtest::Click(range_->GetOkButton());
  EXPECT_EQ(sent_.texts, (std::vector<std::string>{"2-20", "2-20"}));
  EXPECT_EQ(dialogs_.Messages().size(), 1u);

  // The accepted part of a sloppy text is stored; a text no row takes is
  // refused once per row.
  const struct {
    const char* typed;
    std::vector<std::string> pages;
    size_t messages;
  } cases[] = {
      {"  3-5x", {"3-5", "3-5"}, 0},
      {"1,3,4,5-10", {"1,3,4,5-10", "1,3,4,5-10"}, 0},
      {"0", {"1,3,4,5-10", "1,3,4,5-10"}, 2},
      {"12-3", {"1,3,4,5-10", "1,3,4,5-10"}, 2},
  };
  for (const auto& c : cases) {
    dialogs_.Clear();
    range_->GetRangeField()->ChangeValue(wxString::FromUTF8(c.typed));
    dialogtest::Click(range_->GetOkButton());
    EXPECT_EQ(SelectedPages(), c.pages) << c.typed;
    EXPECT_EQ(dialogs_.Messages().size(), c.messages) << c.typed;
  }
  EXPECT_EQ(dialogs_.Messages().back(), "Invalid format or out of range!\nfor example: 1,3,4,5-10\nthirty.pdf");
}

TEST_F(MainFramePageRangeTest, WithoutASelectedRowEachChoiceSaysSoAndChangesNothing) {
  ASSERT_TRUE(DropAndWait({testsupport::MakePdfInDir(source_dir_, "twelve.pdf", 12)}));
  ShowRow(0);
  list_->SetCellValue(0, 4, "3");
  SelectRows({});
  dialogtest::Click(range_->GetCurrentRadio());
  dialogtest::Click(range_->GetRangeRadio());
  range_->GetRangeField()->ChangeValue("2");
  dialogtest::Click(range_->GetOkButton());
  dialogtest::Click(range_->GetAllRadio());
  EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>(3, "No selected file!"));
  EXPECT_EQ(list_->GetCellValue(0, 4), "3");
}

TEST_F(MainFramePageRangeTest, RangeInputFollowsTheChoiceAndThePaneFollowsTheRows) {
  EXPECT_FALSE(RadiosEnabled());
  EXPECT_TRUE(RangeInputDisabled());
  EXPECT_TRUE(range_->GetAllRadio()->GetValue());
  ASSERT_TRUE(DropAndWait({testsupport::MakePdfInDir(source_dir_, "a.pdf", 4),
                           testsupport::MakePdfInDir(source_dir_, "b.pdf", 6)}));
  EXPECT_FALSE(RadiosEnabled()) << "nothing is chosen before a row is clicked";

  ShowRow(0);
  EXPECT_TRUE(RadiosEnabled());
  EXPECT_TRUE(RangeInputDisabled());
  const struct {
    DhRadioButton* radio;
    bool input;
  } choices[] = {{range_->GetRangeRadio(), true},   {range_->GetAllRadio(), false},
                 {range_->GetRangeRadio(), true},   {range_->GetCurrentRadio(), false},
                 {range_->GetRangeRadio(), true}};
  for (const auto& choice : choices) {
    dialogtest::Click(choice.radio);
    EXPECT_TRUE(choice.radio->GetValue()) << choice.radio->GetLabel();
    EXPECT_EQ(RangeInputEnabled(), choice.input) << choice.radio->GetLabel();
    EXPECT_EQ(RangeInputDisabled(), !choice.input) << choice.radio->GetLabel();
  }

  // A conversion locks the pane and gives it back as it was.
  list_->Send(NOTIFY_CONVERT_LOCK);
  EXPECT_FALSE(RadiosEnabled());
  EXPECT_TRUE(RangeInputDisabled());
  list_->Send(NOTIFY_CONVERT_UNLOCK);
  EXPECT_TRUE(RadiosEnabled());
  EXPECT_TRUE(RangeInputEnabled());

  // Every row gone: disabled, Range or not, and the end of a conversion
  // does not enable a pane without a file.
  list_->ClearAll();
  dialogtest::Settle(100);
  EXPECT_FALSE(RadiosEnabled());
  EXPECT_TRUE(RangeInputDisabled());
  list_->Send(NOTIFY_CONVERT_UNLOCK);
  EXPECT_FALSE(RadiosEnabled());

  ASSERT_TRUE(DropAndWait({source_dir_ + "/a.pdf"}));
  ShowRow(0);
  EXPECT_TRUE(RadiosEnabled());
  EXPECT_TRUE(range_->GetRangeRadio()->GetValue());
  EXPECT_TRUE(RangeInputEnabled());
}

}  // namespace
}  // namespace mainframetest
