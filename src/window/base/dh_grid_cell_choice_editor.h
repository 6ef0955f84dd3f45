// The output type chooser of a file list cell.  Editing opens its list at
// once, so that one click on a drawn chooser behaves like a click on a
// real one; picking an entry ends the edit.
#ifndef TARNLY_WINDOW_BASE_DH_GRID_CELL_CHOICE_EDITOR_H
#define TARNLY_WINDOW_BASE_DH_GRID_CELL_CHOICE_EDITOR_H

#include <wx/grid.h>

class DhGridCellChoiceEditor : public wxGridCellChoiceEditor {
 public:
  explicit DhGridCellChoiceEditor(const wxArrayString& choices) : wxGridCellChoiceEditor(choices, false) {}
  DhGridCellChoiceEditor(const DhGridCellChoiceEditor& other) = default;

  void BeginEdit(int row, int col, wxGrid* grid) override;
  wxGridCellEditor* Clone() const override { return new DhGridCellChoiceEditor(*this); }
};

#endif
