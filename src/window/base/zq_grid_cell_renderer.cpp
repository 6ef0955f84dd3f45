/*
 * Paints the status cell in layers, each over the last: the plain string rendering, an optional
 * full-cell tint, a black-outlined bar over the clamped share of the width, then the status text.
 * SetMessage keeps the English original so that Retranslate can redo the text later.
 */
#include "window/base/zq_grid_cell_renderer.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/settings.h>
#include <wx/translation.h>

void ZqGridCellRenderer::SetMessage(const wxString& message) {
  message_ = message;
  text_ = wxGetTranslation(message);
  tip_ = nullptr;
}

void ZqGridCellRenderer::Retranslate() {
  // An empty message means the text came through SetText, so it is left as it is.
  if (!message_.empty()) text_ = wxGetTranslation(message_);
}

void ZqGridCellRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect,
                              int row, int col, bool is_selected) {
  wxDCClipper clip(dc, rect);
  wxGridCellStringRenderer::Draw(grid, attr, dc, rect, row, col, is_selected);
  if (cell_colour_.IsOk()) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(cell_colour_));
    dc.DrawRectangle(rect);
  }
  dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(colour_.IsOk() ? wxBrush(colour_) : *wxTRANSPARENT_BRUSH);
  // Out-of-range shares are kept inside the cell.
  const int percent = std::clamp(percent_, 0, 100);
  // With percent 40 and a 250-pixel cell the bar is 100 pixels wide; at 0 nothing is drawn, so no
  // outline shows.
  if (percent != 0) dc.DrawRectangle(rect.x, rect.y, percent * rect.width / 100, rect.height);
  dc.SetTextForeground(text_colour_);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  // Left, and centred in height like the other cells of the row.
  const int text_height = dc.GetTextExtent(text_.empty() ? wxString(" ") : text_).y;
  dc.DrawText(text_, rect.x + kTextIndent, rect.y + (rect.height - text_height) / 2);
}
