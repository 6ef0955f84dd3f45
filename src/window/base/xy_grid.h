// The file grid: Ctrl-click toggles whole rows, a click below the last row
// clears the selection, every selected row can be listed however it was
// selected, single cells can be repainted, and cells can have tool tips.
#ifndef TARNLY_WINDOW_BASE_XY_GRID_H
#define TARNLY_WINDOW_BASE_XY_GRID_H

#include <functional>
#include <vector>

#include <wx/grid.h>

class XyGrid : public wxGrid {
 public:
  XyGrid() = default;
  XyGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
         const wxSize& size = wxDefaultSize, long style = wxWANTS_CHARS,
         const wxString& name = wxASCII_STR(wxGridNameStr));

  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxWANTS_CHARS,
              const wxString& name = wxASCII_STR(wxGridNameStr));

  // Rows selected as whole rows (in the grid's order), then every row of
  // each selected block, top to bottom.  A row may appear more than once.
  std::vector<int> GetSelectedRowsAll() const;
  // Repaints exactly one cell; a hidden row or column repaints nothing.
  void RefreshCell(int row, int column);
  // The tool tip of the cell under the pointer is what `source` gives for
  // it (empty text: none).  Asked again whenever the pointer moves, so it
  // follows the cell's state and the interface language.
  using CellToolTipSource = std::function<wxString(int row, int column)>;
  void SetCellToolTipSource(CellToolTipSource source) { tip_source_ = std::move(source); }
  // The tool tip shown now over the cell area (empty when none).
  const wxString& GetShownCellToolTip() const { return shown_tip_; }

 private:
  void OnGridWindowMotion(wxMouseEvent& event);
  void OnCellLeftClick(wxGridEvent& event);
  void OnGridWindowLeftDown(wxMouseEvent& event);

  CellToolTipSource tip_source_;
  wxString shown_tip_;

  wxDECLARE_CLASS(XyGrid);
  wxDECLARE_EVENT_TABLE();
};

#endif
