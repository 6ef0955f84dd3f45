#include "window/base/dh_grid_cell_choice_editor.h"

#include <wx/combobox.h>

void DhGridCellChoiceEditor::BeginEdit(int row, int col, wxGrid* grid) {
  wxGridCellChoiceEditor::BeginEdit(row, col, grid);
  // Once the control is on the screen, or the list would open nowhere.
  wxComboBox* combo = Combo();
  combo->CallAfter([combo] {
    if (combo->IsShownOnScreen()) combo->Popup();
  });
}
