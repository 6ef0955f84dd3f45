// What the rows of the file list say: the state of a row a run has not
// reached yet, row numbers that fit their column, the whole path of a
// file and the whole text of a cut cell under the pointer.
#include "gui/main_frame_fixture.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <wx/dcclient.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>

#include "gui/dialog_test_util.h"
#include "support/temp_home.h"
#include "support/test_pdf.h"
#include "domain/domain_convert_pdf.h"
#include "window/base/xy_grid.h"
#include "window/base/zq_grid_cell_renderer.h"
#include "window/main_frame_raz2odavo.h"
#include "window/select_window.h"

namespace mainframetest {
namespace {

class MainFrameRowsTest : public MainFrameTest {
 protected:
  std::vector<std::string> States() {
    std::vector<std::string> states;
    for (int row = 0; row < list_->GetRowCount(); ++row) {
      ZqGridCellRenderer* status = StatusOf(row);
      states.push_back(status != nullptr ? status->GetText().utf8_string() + "/" + std::to_string(status->GetPercent())
                                         : "?");
    }
    return states;
  }
  // The tool tip the list shows with the pointer over a cell, near its
  // left end (a wide cell may reach past the list's right edge).
  wxString ToolTipOver(int row, int column) {
    XyGrid* grid = list_->GetGrid();
    const wxRect rect = grid->CellToRect(row, column);
    const wxPoint middle =
        grid->CalcScrolledPosition(rect.GetPosition()) + wxPoint(std::min(rect.width / 2, 10), rect.height / 2);
    // The list has seen the pointer there once the motion arrived (this
    // handler, bound later, runs first and passes the event on).
    bool arrived = false;
    auto note = [&](wxMouseEvent& event) {
      arrived = arrived || event.GetPosition() == middle;
      event.Skip();
    };
    // From a step aside, so the pointer moves even when it was there.
    wxUIActionSimulator pointer;
    pointer.MouseMove(grid->GetGridWindow()->ClientToScreen(middle + wxPoint(3, 0)));
    dialogtest::DeliverInput();
    grid->GetGridWindow()->Bind(wxEVT_MOTION, note);
    pointer.MouseMove(grid->GetGridWindow()->ClientToScreen(middle));
    EXPECT_TRUE(dialogtest::LoopUntil([&] { return arrived; }));
    grid->GetGridWindow()->Unbind(wxEVT_MOTION, note);
    wxToolTip* tip = grid->GetGridWindow()->GetToolTip();
    return tip != nullptr ? tip->GetTip() : wxString();
  }
};

// Rows taking part in a run show that they wait until the run reaches
// them; rows left out keep what they showed.
TEST_F(MainFrameRowsTest, RowsOfARunWaitUntilItReachesThemAndTheOthersKeepTheirState) {
  ASSERT_TRUE(DropAndWait({testsupport::MakePdfInDir(source_dir_, "a.pdf", 2),
                           testsupport::MakePdfInDir(source_dir_, "b.pdf", 2),
                           testsupport::MakePdfInDir(source_dir_, "c.pdf", 2)}));
  EXPECT_EQ(States(), std::vector<std::string>(3, "Not Converted/0"));
  list_->ConvertAll();
  ASSERT_TRUE(WaitUntilIdle());
  ASSERT_EQ(States(), std::vector<std::string>(3, "100%/100"));

  // Right after the start, before the run reported anything.
  list_->ConvertRows({0, 2});
  EXPECT_EQ(States(), (std::vector<std::string>{"Not Converted/0", "100%/100", "Not Converted/0"}));
  ASSERT_TRUE(WaitUntilIdle());
  EXPECT_EQ(States(), std::vector<std::string>(3, "100%/100"));
}

// Row numbers of every length fit the column they are drawn in, which
// grows and shrinks with the list.
TEST_F(MainFrameRowsTest, RowNumbersFitTheirColumn) {
  ASSERT_TRUE(DropAndWait({testsupport::MakePdfInDir(source_dir_, "a.pdf", 1)}));
  XyGrid* grid = list_->GetGrid();
  const wxArrayString texts = list_->GetRowTexts(0);
  wxClientDC dc(grid->GetGridRowLabelWindow());
  dc.SetFont(grid->GetLabelFont());
  const int one_digit = grid->GetRowLabelSize();
  for (int rows : {9, 10, 100, 1000, 1200}) {
    SCOPED_TRACE(rows);
    while (list_->GetRowCount() < rows) list_->AddRow(texts);
    const int widest = dc.GetTextExtent(wxString::Format("%d", rows)).x;
    EXPECT_GE(grid->GetRowLabelSize(), widest + 6);
  }
  // Room the numbers do not need goes back to the columns.
  list_->ClearAll();
  ASSERT_TRUE(DropAndWait({source_dir_ + "/a.pdf"}));
  EXPECT_EQ(grid->GetRowLabelSize(), one_digit);
}

// The file name cell tells the whole path under the pointer, so two files
// of one name from different folders can be told apart.
TEST_F(MainFrameRowsTest, FileNameCellsShowTheirWholePathAsToolTip) {
  const std::string first = testsupport::MakePdfInDir(testsupport::MakeScratchDir("one"), "same.pdf", 1);
  const std::string second = testsupport::MakePdfInDir(testsupport::MakeScratchDir("two"), "same.pdf", 2);
  ASSERT_TRUE(DropAndWait({first, second}));
  ASSERT_EQ(list_->GetCellValue(0, 0), list_->GetCellValue(1, 0));
  const struct {
    int row;
    int column;
    std::string tip;
  } hovers[] = {{0, 0, first}, {1, 0, second}, {1, 2, ""}, {0, 0, first}};
  for (const auto& hover : hovers) {
    EXPECT_EQ(ToolTipOver(hover.row, hover.column).utf8_string(), hover.tip) << hover.row << "," << hover.column;
  }
}

// A page count, a typed range or a state that its cell cuts (a long
// language, larger text) shows whole under the pointer; with room for it
// the cell shows no tool tip.  A failed row's reason stays in its tip.
TEST_F(MainFrameRowsTest, CutCellsShowTheirWholeTextUnderThePointer) {
  const std::string gone = testsupport::MakePdfInDir(source_dir_, "gone.pdf", 1);
  ASSERT_TRUE(DropAndWait({testsupport::MakePdfInDir(source_dir_, "a.pdf", 12), gone}));
  ASSERT_TRUE(EditCell(0, DomainConvertPDF::kColumnSelectedPage, "1,3,5,7-9,11"));
  std::remove(gone.c_str());
  list_->ConvertAll();
  ASSERT_TRUE(WaitUntilIdle());
  const std::string reason = StatusOf(1)->GetToolTipText().utf8_string();
  ASSERT_FALSE(reason.empty()) << "the failed row says why";

  const struct {
    int row;
    int column;
    std::string cut_tip;   // with a cell far narrower than its text
    std::string wide_tip;  // with room for the text
  } cells[] = {
      {0, DomainConvertPDF::kColumnTotalPages, "12", ""},
      {0, DomainConvertPDF::kColumnSelectedPage, list_->GetCellValue(0, DomainConvertPDF::kColumnSelectedPage).utf8_string(), ""},
      {0, DomainConvertPDF::kColumnStatus, "100%", ""},
      {1, DomainConvertPDF::kColumnStatus, "Failed\n" + reason, reason},
  };
  XyGrid* grid = list_->GetGrid();
  // The grid refuses narrower columns than this.
  grid->SetColMinimalAcceptableWidth(1);
  for (const auto& cell : cells) {
    SCOPED_TRACE(std::to_string(cell.row) + "," + std::to_string(cell.column));
    const int width = grid->GetColSize(cell.column);
    grid->SetColSize(cell.column, 8);
    EXPECT_EQ(ToolTipOver(cell.row, cell.column).utf8_string(), cell.cut_tip);
    grid->SetColSize(cell.column, 400);
    EXPECT_EQ(ToolTipOver(cell.row, cell.column).utf8_string(), cell.wide_tip);
    grid->SetColSize(cell.column, width);
  }
}

}  // namespace
}  // namespace mainframetest
