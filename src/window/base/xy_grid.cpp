/*
 * Extends wxGrid with row-level Ctrl selection and per-cell tool tips. Create binds two handlers
 * on the grid's cell window, because those mouse events reach that child window rather than the
 * grid itself. The event table catches cell clicks for Ctrl toggling. Motion asks tip_source_ for
 * the text of the cell under the pointer and caches it in shown_tip_, so the tool tip is only
 * touched when the text changes.
 */
#include "window/base/xy_grid.h"

wxIMPLEMENT_CLASS(XyGrid, wxGrid);

wxBEGIN_EVENT_TABLE(XyGrid, wxGrid)
  EVT_GRID_CELL_LEFT_CLICK(XyGrid::OnCellLeftClick)
wxEND_EVENT_TABLE()

XyGrid::XyGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
               long style, const wxString& name) {
  Create(parent, id, pos, size, style, name);
}

bool XyGrid::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                    long style, const wxString& name) {
  if (!wxGrid::Create(parent, id, pos, size, style, name)) return false;
  // The grid window exists only once wxGrid::Create has succeeded.
  GetGridWindow()->Bind(wxEVT_LEFT_DOWN, &XyGrid::OnGridWindowLeftDown, this);
  GetGridWindow()->Bind(wxEVT_MOTION, &XyGrid::OnGridWindowMotion, this);
  return true;
}

std::vector<int> XyGrid::GetSelectedRowsAll() const {
  std::vector<int> rows;
  for (int row : GetSelectedRows()) rows.push_back(row);
  const wxGridCellCoordsArray tops = GetSelectionBlockTopLeft();
  const wxGridCellCoordsArray bottoms = GetSelectionBlockBottomRight();
  // The top-left and bottom-right lists pair by index; the shorter one bounds the loop.
  for (size_t i = 0; i < tops.size() && i < bottoms.size(); ++i) {
    // The grid also reports whole selected rows as blocks across every
    // column; those are listed above already.
    if (tops[i].GetCol() == 0 && bottoms[i].GetCol() == GetNumberCols() - 1) continue;
    for (int row = tops[i].GetRow(); row <= bottoms[i].GetRow(); ++row) rows.push_back(row);
  }
  return rows;
}

void XyGrid::RefreshCell(int row, int column) {
  wxRect rect = CellToRect(row, column);
  // An empty rectangle, as for a hidden row or column, repaints nothing.
  if (rect.width < 1 || rect.height < 1) return;
  // CellToRect gives unscrolled coordinates, but the grid window paints in scrolled ones.
  rect.SetPosition(CalcScrolledPosition(rect.GetPosition()));
  GetGridWindow()->Refresh(true, &rect);
}

void XyGrid::OnCellLeftClick(wxGridEvent& event) {
  if (!event.ControlDown()) {
    event.Skip();
    return;
  }
  const int row = event.GetRow();
  // The event is not skipped here, so wxGrid's default click handling does not run. Outside the
  // selection the whole row is added and the rest is kept; inside it the row is removed and the
  // grid repainted.
  if (!IsInSelection(row, event.GetCol())) {
    SelectRow(row, true);
  } else {
    DeselectRow(row);
    ForceRefresh();
  }
}

void XyGrid::OnGridWindowLeftDown(wxMouseEvent& event) {
  // The cell area scrolls: look the row up from the unscrolled position.
  const int y = CalcUnscrolledPosition(event.GetPosition()).y;
  if (YToRow(y) == wxNOT_FOUND) ClearSelection();
  // Skipped, so wxGrid still handles the press normally.
  event.Skip();
}

void XyGrid::OnGridWindowMotion(wxMouseEvent& event) {
  event.Skip();
  if (!tip_source_) return;
  const wxGridCellCoords cell = XYToCell(CalcUnscrolledPosition(event.GetPosition()));
  // Outside any cell the tip is empty, which removes it.
  const wxString tip = cell.GetRow() >= 0 && cell.GetCol() >= 0 ? tip_source_(cell.GetRow(), cell.GetCol()) : wxString();
  if (tip == shown_tip_) return;
  shown_tip_ = tip;
  if (tip.empty())
    GetGridWindow()->UnsetToolTip();
  else
    GetGridWindow()->SetToolTip(tip);
}
