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
  EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{
                                     "Invalid format or out of range!\nfor example: 1,3,4,5-10\ntwelve.pdf\nTotal pages: 12"});
  EXPECT_EQ(SelectedPages(), (std::vector<std::string>{"1-12", "2-20"}));
  dialogs_.Clear();
  dialogtest::Click(range_->GetOkButton());
  EXPECT_EQ(sent_.texts, (std::vector<std::string>{"2-20", "2-20"}));
  EXPECT_EQ(dialogs_.Messages().size(), 1u);

  // A text no row takes is refused once per row.
  const struct {
    const char* typed;
    std::vector<std::string> pages;
    size_t messages;
  } cases[] = {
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
  EXPECT_EQ(dialogs_.Messages().back(),
            "Invalid format or out of range!\nfor example: 1,3,4,5-10\nthirty.pdf\nTotal pages: 30");
}

// What a typed range turns into: blanks around the numbers are dropped, and
// a text of which only a part could be read is refused as a whole, with the
// file's page count in the message; the row then keeps its pages.  The same
// for the range field and for the "Selected Page" cell.
TEST_F(MainFramePageRangeTest, TypedRangesAreTakenWholeOrRefusedNeverCut) {
  ASSERT_TRUE(DropAndWait({testsupport::MakePdfInDir(source_dir_, "twelve.pdf", 12)}));
  ShowRow(0);
  SelectRows({0});
  dialogtest::Click(range_->GetRangeRadio());
  const std::string refused = "Invalid format or out of range!\nfor example: 1,3,4,5-10\ntwelve.pdf\nTotal pages: 12";
  const struct {
    const char* typed;
    const char* stored;  // null: refused
  } cases[] = {
      {"2, 4-6", "2,4-6"},
      {"  3 - 5 ", "3-5"},
      {"1,2-3,4,5-6", "1,2-3,4,5-6"},
      {"7\t,8", "7,8"},
      {"1,,3", nullptr},
      {"2-", nullptr},
      {"1,x", nullptr},
      {"3-5x", nullptr},
      {"2 4", nullptr},
      {",5", nullptr},
      {"5,", nullptr},
      {"1-2-3", nullptr},
      {"0", nullptr},
      {"13", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string expected = c.stored != nullptr ? c.stored : "9-10";
    const std::vector<std::string> messages =
        c.stored != nullptr ? std::vector<std::string>{} : std::vector<std::string>{refused};

    list_->SetCellValue(0, 4, "9-10");
    dialogs_.Clear();
    range_->GetRangeField()->ChangeValue(wxString::FromUTF8(c.typed));
    dialogtest::Click(range_->GetOkButton());
    EXPECT_EQ(list_->GetCellValue(0, 4).utf8_string(), expected) << "range field";
    EXPECT_EQ(dialogs_.Messages(), messages) << "range field";

    list_->SetCellValue(0, 4, "9-10");
    dialogs_.Clear();
    ASSERT_TRUE(EditCell(0, 4, c.typed));
    EXPECT_EQ(list_->GetCellValue(0, 4).utf8_string(), expected) << "cell";
    EXPECT_EQ(dialogs_.Messages(), messages) << "cell";
  }
}

// Clicking a row sets the choices to what the row holds: All for the whole
// file, Current for the page the preview shows, Range with the row's text
// for anything else.
TEST_F(MainFramePageRangeTest, ChoicesFollowTheClickedRow) {
  ASSERT_TRUE(DropAndWait({testsupport::MakePdfInDir(source_dir_, "a.pdf", 12),
                           testsupport::MakePdfInDir(source_dir_, "b.pdf", 12),
                           testsupport::MakePdfInDir(source_dir_, "c.pdf", 12),
                           testsupport::MakePdfInDir(source_dir_, "d.pdf", 3),
                           testsupport::MakePdfInDir(source_dir_, "e.pdf", 1)}));
  SetSelectedPages({"1-12", "2-5,7", "1", "1,2,3", "1"});
  enum Choice { kAll, kCurrent, kRange };
  const struct {
    int row;
    Choice choice;
    const char* field;
  } clicks[] = {
      {1, kRange, "2-5,7"}, {0, kAll, "1-12"},  {2, kCurrent, "1"}, {1, kRange, "2-5,7"},
      {3, kAll, "1,2,3"},   {4, kAll, "1"},     {2, kCurrent, "1"},
  };
  for (const auto& click : clicks) {
    SCOPED_TRACE(click.row);
    // Each click shows another file: the preview starts at its page 1.
    ShowRow(click.row);
    EXPECT_EQ(range_->GetAllRadio()->GetValue(), click.choice == kAll);
    EXPECT_EQ(range_->GetCurrentRadio()->GetValue(), click.choice == kCurrent);
    EXPECT_EQ(range_->GetRangeRadio()->GetValue(), click.choice == kRange);
    EXPECT_EQ(range_->GetRangeField()->GetValue().utf8_string(), click.field);
    EXPECT_EQ(RangeInputEnabled(), click.choice == kRange);
  }

  // Clicked again after the preview moved to page 5: "1" is no longer the
  // page shown, "5" is.
  dialogtest::Type(preview_->GetPageField(), "5");
  PressEnter();
  ASSERT_TRUE(dialogtest::LoopUntil([this] { return preview_->GetPaintedPage() == 5; }));
  ClickCell(2, 1);
  EXPECT_TRUE(range_->GetRangeRadio()->GetValue());
  list_->SetCellValue(2, 4, "5");
  ClickCell(2, 2);
  EXPECT_TRUE(range_->GetCurrentRadio()->GetValue());
  // An edit of the row's cell moves the choice too.
  ASSERT_TRUE(EditCell(2, 4, "1-12"));
  EXPECT_TRUE(range_->GetAllRadio()->GetValue());
  EXPECT_TRUE(sent_.codes.empty()) << "following a row applies nothing";
  EXPECT_TRUE(dialogs_.Messages().empty());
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

  // A row of a part of its file: clicked, it shows Range with its pages,
  // and the field and Ok can take a new range at once.
  ASSERT_TRUE(DropAndWait({source_dir_ + "/a.pdf"}));
  list_->SetCellValue(0, 4, "2-3");
  ShowRow(0);
  EXPECT_TRUE(RadiosEnabled());
  EXPECT_TRUE(range_->GetRangeRadio()->GetValue());
  EXPECT_TRUE(RangeInputEnabled());
}

}  // namespace
}  // namespace mainframetest
