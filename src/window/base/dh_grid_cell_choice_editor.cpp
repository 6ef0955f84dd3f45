/*
 * Opens the drop-down list of a chooser cell that is being edited.
 */
#include "window/base/dh_grid_cell_choice_editor.h"

#include <wx/combobox.h>

void DhGridCellChoiceEditor::OpenList() {
  if (IsCreated() && Combo()->IsShownOnScreen()) Combo()->Popup();
}
