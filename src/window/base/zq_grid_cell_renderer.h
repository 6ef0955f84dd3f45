// The status cell: the cell drawn as text (tinted in the cell colour when
// one is set), then a progress bar over `percent` of its width and a short
// status text at its left in the text colour (black unless set), centred
// in height.
#ifndef TARNLY_WINDOW_BASE_ZQ_GRID_CELL_RENDERER_H
#define TARNLY_WINDOW_BASE_ZQ_GRID_CELL_RENDERER_H

#include <functional>

#include <wx/grid.h>

class ZqGridCellRenderer : public wxGridCellStringRenderer {
 public:
  // Gap between the cell's left edge and the status text.
  static constexpr int kTextIndent = 2;

  ZqGridCellRenderer() = default;

  void SetColour(const wxColour& colour) { colour_ = colour; }
  // The whole cell's ground under the bar; invalid for the list's own.
  void SetCellColour(const wxColour& colour) { cell_colour_ = colour; }
  void SetTextColour(const wxColour& colour) { text_colour_ = colour; }
  const wxColour& GetColour() const { return colour_; }
  const wxColour& GetCellColour() const { return cell_colour_; }
  // Every new text (or message) drops the tool tip of the one before.
  void SetText(const wxString& text) {
    text_ = text;
    message_.clear();
    tip_ = nullptr;
  }
  // A text of the catalogs, given in English: shown translated, and again
  // in the new language after Retranslate.
  void SetMessage(const wxString& message);
  void Retranslate();
  // Where the cell's tool tip comes from (asked each time it is shown, so
  // it can speak the language of the moment).
  void SetToolTipSource(std::function<wxString()> tip) { tip_ = std::move(tip); }
  wxString GetToolTipText() const { return tip_ ? tip_() : wxString(); }
  void SetPercent(int percent) { percent_ = percent; }
  int GetPercent() const { return percent_; }
  const wxString& GetText() const { return text_; }

  void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
            bool is_selected) override;
  wxGridCellRenderer* Clone() const override { return new ZqGridCellRenderer(*this); }

 private:
  int percent_ = 0;  // share of the cell width under the bar, 0 to 100
  wxString text_;
  wxString message_;  // English original of text_, when it is one
  std::function<wxString()> tip_;
  wxColour colour_;
  wxColour cell_colour_;
  wxColour text_colour_ = *wxBLACK;
};

#endif
