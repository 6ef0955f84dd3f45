// The file grid: row selection with Ctrl-click and clicks below the rows,
// the full list of selected rows, single-cell repaints, the status cell's
// progress bar and the drawn output type chooser.
#include <wx/uiaction.h>

#include "gui/controls_fixture.h"
#include "gui/dialog_test_util.h"
#include "window/base/zq_grid_cell_choice_renderer.h"
#include "window/base/xy_grid.h"
#include "window/base/zq_grid_cell_renderer.h"

namespace controls_test {
namespace {

// A 6×3 grid at the panel's origin with no row labels and rows fixed at 24 pixels, so the rows
// span y 0 to 143. The grid window therefore has empty space below the last row.
class GridTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    grid_ = new XyGrid(panel_, wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
    grid_->CreateGrid(6, 3);
    grid_->SetRowLabelSize(0);
    grid_->SetDefaultRowSize(24, true);
    grid_->SetSelectionMode(wxGrid::wxGridSelectRows);
  }
  // Screen point of the middle of a cell, in cell area coordinates.
  wxPoint CellCentre(int row, int column) const {
    const wxRect rect = grid_->CellToRect(row, column);
    // Uses 12, half the 24-pixel row height, instead of the rect's own height.
    return grid_->CalcScrolledPosition(rect.GetPosition()) + wxPoint(rect.width / 2, 12);
  }
  // Ctrl goes down before the click and up after it, with input delivered in between, so the
  // display sees the key held when the click arrives. The click is always in column 1.
  void ClickCell(int row, bool with_ctrl) {
    MoveTo(grid_->GetGridWindow(), CellCentre(row, 1));
    wxUIActionSimulator sim;
    if (with_ctrl) sim.KeyDown(WXK_CONTROL);
    Pump();
    sim.MouseClick();
    dialogtest::DeliverInput();
    Pump();
    if (with_ctrl) sim.KeyUp(WXK_CONTROL);
    dialogtest::DeliverInput();
    Pump();
  }
  std::vector<int> Rows() const { return grid_->GetSelectedRowsAll(); }

  XyGrid* grid_ = nullptr;
};

// Runs in cell mode and expects the explicitly selected rows first, in the order they were
// selected, then each row the block covers, top to bottom.
TEST_F(GridTest, SelectedRowsComeFirstThenEveryRowOfEachBlock) {
  grid_->SetSelectionMode(wxGrid::wxGridSelectCells);
  grid_->SelectRow(2);
  grid_->SelectRow(5, true);
  grid_->SelectBlock(3, 0, 4, 1, true);
  EXPECT_EQ(Rows(), (std::vector<int>{2, 5, 3, 4}));
}

// Selection after each click: {1}, then {1, 3}, then {3}, then {4}.
TEST_F(GridTest, CtrlClickTogglesOneRowAndKeepsTheOthers) {
  ShowAndWait();
  ClickCell(1, false);
  EXPECT_EQ(Rows(), std::vector<int>{1});
  ClickCell(3, true);
  EXPECT_EQ(Rows(), (std::vector<int>{1, 3}));
  ClickCell(1, true);
  EXPECT_EQ(Rows(), std::vector<int>{3});
  ClickCell(4, false);
  EXPECT_EQ(Rows(), std::vector<int>{4}) << "a plain click selects as usual";
}

TEST_F(GridTest, ClickBelowTheLastRowClearsTheSelection) {
  ShowAndWait();
  ClickCell(2, false);
  ASSERT_EQ(Rows(), std::vector<int>{2});
  // 6 × 24 + 40 = 184, which is 40 pixels below the last row's bottom edge at 144.
  MoveTo(grid_->GetGridWindow(), wxPoint(100, 6 * 24 + 40));
  wxUIActionSimulator().MouseClick();
  dialogtest::DeliverInput();
  Pump();
  EXPECT_TRUE(Rows().empty());
}

// A paint handler records each update region's bounding box. Hiding column 2 (width 0) must make
// `RefreshCell` on it paint nothing, while a visible cell gets exactly one paint bounded by its
// own rect.
TEST_F(GridTest, RefreshCellRepaintsThatCellOnlyAndNothingForAHiddenColumn) {
  ShowAndWait();
  std::vector<wxRect> painted;
  grid_->GetGridWindow()->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
    painted.push_back(grid_->GetGridWindow()->GetUpdateRegion().GetBox());
    event.Skip();
  });
  grid_->SetColSize(2, 0);
  Pump(200);
  // Drops the paints caused by hiding the column, so only `RefreshCell`'s paints are counted.
  painted.clear();
  grid_->RefreshCell(3, 2);
  Pump(200);
  EXPECT_TRUE(painted.empty());

  grid_->RefreshCell(3, 1);
  ASSERT_TRUE(dialogtest::LoopUntil([&] { return !painted.empty(); })) << "no repaint";
  // The extra pump catches any second paint that would follow the first.
  Pump(200);
  ASSERT_EQ(painted.size(), 1u);
  EXPECT_EQ(painted[0], grid_->CellToRect(3, 1));
}

// The status cell drawn into a bitmap: which columns of its lowest pixel row
// the bar covers.
int BarWidth(XyGrid* grid, ZqGridCellRenderer& renderer, int percent) {
  renderer.SetPercent(percent);
  wxBitmap bitmap(100, 30);
  wxMemoryDC dc(bitmap);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  const wxRect cell(5, 0, 81, 30);
  wxGridCellAttr* attr = grid->GetOrCreateCellAttr(0, 0);
  renderer.Draw(*grid, *attr, dc, cell, 0, 0, false);
  attr->DecRef();
  dc.SelectObject(wxNullBitmap);
  const wxImage image = bitmap.ConvertToImage();
  int width = 0;
  for (int x = 0; x < 100; ++x) {
    const wxColour pixel = PixelAt(image, x, 28);
    if (pixel == wxColour(252, 156, 0) || pixel == *wxBLACK) ++width;
  }
  return width;
}

TEST_F(GridTest, ProgressBarCoversItsShareOfTheCell) {
  ZqGridCellRenderer renderer;
  renderer.SetColour(wxColour(252, 156, 0));
  renderer.SetText("50%");
  struct Case { int percent; int width; };
  // Widths truncate: 50% of 81 is 40.5, giving 40; 1% is 0.81, giving 0; 100% fills all 81
  // columns.
  for (const Case& c : {Case{50, 40}, Case{100, 81}, Case{0, 0}, Case{1, 0}}) {
    EXPECT_EQ(BarWidth(grid_, renderer, c.percent), c.width) << c.percent << "%";
  }
}

TEST_F(GridTest, StatusTextIsDrawnInsideItsCell) {
  ZqGridCellRenderer renderer;
  renderer.SetText("Failed");
  wxBitmap bitmap(120, 30);
  wxMemoryDC dc(bitmap);
  dc.SetBackground(*wxBLUE_BRUSH);
  dc.Clear();
  wxGridCellAttr* attr = grid_->GetOrCreateCellAttr(0, 0);
  renderer.Draw(*grid_, *attr, dc, wxRect(10, 5, 100, 24), 0, 0, false);
  attr->DecRef();
  dc.SelectObject(wxNullBitmap);
  const wxImage image = bitmap.ConvertToImage();
  int dark = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 120; ++x) {
      const bool inside = wxRect(10, 5, 100, 24).Contains(x, y);
      if (PixelAt(image, x, y).Red() < 80) {
        if (inside) ++dark;
      }
    }
  }
  EXPECT_GT(dark, 10) << "black status text inside the cell";
  // (5, 2) lies left of and above the cell at (10, 5, 100, 24), and (115, 10) lies right of its
  // last column, 109. Both must keep the blue background.
  EXPECT_EQ(PixelAt(image, 5, 2), *wxBLUE) << "nothing drawn outside the cell";
  EXPECT_EQ(PixelAt(image, 115, 10), *wxBLUE);
}

// The choice renderer's control rect is derived from the cell. Dark pixels must appear in the left
// half (the value's text) and in a strip near the right end (the arrow glyph). Three points
// outside the 90×30 cell at (10, 5) must stay blue.
TEST_F(GridTest, ChooserCellIsDrawnAsADropDownWithItsChoiceInsideTheCell) {
  ZqGridCellChoiceRenderer renderer;
  grid_->SetCellValue(0, 0, "PNG");
  wxBitmap bitmap(120, 40);
  wxMemoryDC dc(bitmap);
  dc.SetBackground(*wxBLUE_BRUSH);
  dc.Clear();
  const wxRect cell(10, 5, 90, 30);
  wxGridCellAttr* attr = grid_->GetOrCreateCellAttr(0, 0);
  renderer.Draw(*grid_, *attr, dc, cell, 0, 0, false);
  attr->DecRef();
  dc.SelectObject(wxNullBitmap);
  const wxImage image = bitmap.ConvertToImage();

  const wxRect control = ZqGridCellChoiceRenderer::ControlRect(cell);
  // Text in the left half, the arrow button's glyph in the right quarter.
  auto dark_in = [&](int from_x, int to_x) {
    int dark = 0;
    // Leaves out the control's top two rows and bottom edge, so its frame lines are not counted as
    // text.
    for (int y = control.y + 2; y < control.GetBottom() - 1; ++y)
      for (int x = from_x; x < to_x; ++x) dark += PixelAt(image, x, y).Red() < 120;
    return dark;
  };
  EXPECT_GT(dark_in(control.x, control.x + control.width / 2), 15) << "the choice's text";
  EXPECT_GT(dark_in(control.GetRight() - control.height + 4, control.GetRight() - 3), 3) << "the arrow";
  // Left of and above the cell, right of its last column (99), and below its last row (34).
  for (const wxPoint outside : {wxPoint(5, 2), wxPoint(105, 20), wxPoint(50, 37)})
    EXPECT_EQ(PixelAt(image, outside.x, outside.y), *wxBLUE) << "nothing drawn outside the cell";
}

}  // namespace
}  // namespace controls_test
