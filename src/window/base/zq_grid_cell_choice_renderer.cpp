#include "window/base/zq_grid_cell_choice_renderer.h"

#include <wx/dc.h>
#include <wx/renderer.h>
#include <wx/settings.h>

wxRect ZqGridCellChoiceRenderer::ControlRect(const wxRect& cell) {
  wxRect control = cell;
  return control.Deflate(kMargin);
}

void ZqGridCellChoiceRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row,
                                    int col, bool is_selected) {
  // The cell's own background first, selection colour included.
  wxGridCellRenderer::Draw(grid, attr, dc, rect, row, col, is_selected);
  wxDCClipper clip(dc, rect);
  const wxRect control = ControlRect(rect);
  wxRendererNative& renderer = wxRendererNative::Get();
  const int flags = grid.IsEnabled() ? 0 : static_cast<int>(wxCONTROL_DISABLED);
  // A read-only drop-down: a field with its arrow button at the right end,
  // as the real control that opens on a click looks.
  renderer.DrawTextCtrl(grid.GetGridWindow(), dc, control, flags);
  const int button = control.height;
  renderer.DrawComboBoxDropButton(grid.GetGridWindow(), dc,
                                  wxRect(control.GetRight() - button + 1, control.y, button, control.height), flags);

  // The choice text where the real control puts it: left, centred in height.
  dc.SetFont(attr.GetFont());
  dc.SetTextForeground(wxSystemSettings::GetColour(grid.IsEnabled() ? wxSYS_COLOUR_BTNTEXT : wxSYS_COLOUR_GRAYTEXT));
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  const wxString text = grid.GetCellValue(row, col);
  const wxSize extent = dc.GetTextExtent(text);
  dc.DrawText(text, control.x + 8, control.y + (control.height - extent.y) / 2);
}

wxSize ZqGridCellChoiceRenderer::GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col) {
  dc.SetFont(attr.GetFont());
  const wxSize text = dc.GetTextExtent(grid.GetCellValue(row, col));
  // Text, its padding and the square arrow button.
  const int height = text.y + 12;
  return wxSize(text.x + 8 + height + 2 * kMargin, height + 2 * kMargin);
}
