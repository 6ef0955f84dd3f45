// An output type cell drawn as the toolkit's drop-down control showing the
// cell's choice.  Every row looks like a real chooser, yet only the cell
// being edited has a real control (thousands of native ones would make
// the list slow to fill and to scroll).
#ifndef TARNLY_WINDOW_BASE_ZQ_GRID_CELL_CHOICE_RENDERER_H
#define TARNLY_WINDOW_BASE_ZQ_GRID_CELL_CHOICE_RENDERER_H

#include <wx/grid.h>

class ZqGridCellChoiceRenderer : public wxGridCellRenderer {
 public:
  // Gap between the cell's edge and the drawn control.
  static constexpr int kMargin = 2;

  void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
            bool is_selected) override;
  wxSize GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col) override;
  wxGridCellRenderer* Clone() const override { return new ZqGridCellChoiceRenderer; }

  // Where the control is drawn inside a cell of `cell` size.
  static wxRect ControlRect(const wxRect& cell);
};

#endif
