// The output type chooser of a file list cell: a read-only drop-down that
// its list can open at once, so that one click on a drawn chooser behaves
// like a click on a real one.
#ifndef TARNLY_WINDOW_BASE_DH_GRID_CELL_CHOICE_EDITOR_H
#define TARNLY_WINDOW_BASE_DH_GRID_CELL_CHOICE_EDITOR_H

#include <wx/grid.h>

class DhGridCellChoiceEditor : public wxGridCellChoiceEditor {
 public:
  explicit DhGridCellChoiceEditor(const wxArrayString& choices) : wxGridCellChoiceEditor(choices, false) {}
  DhGridCellChoiceEditor(const DhGridCellChoiceEditor& other) = default;

  // Opens the list of the control being edited; picking an entry ends the
  // edit.  Call while the toolkit handles the user's input (a click), so
  // the list knows which event opened it.
  void OpenList();
  wxGridCellEditor* Clone() const override { return new DhGridCellChoiceEditor(*this); }
};

#endif
