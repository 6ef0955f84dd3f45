#include "window/base/gtk/menu_item_id.h"

#include <wx/defs.h>

namespace {

// Above every id the toolkit reserves (wxID_LOWEST to wxID_HIGHEST).
constexpr int kShift = 20000;

bool IsToolkitId(int id) { return id >= wxID_LOWEST && id <= wxID_HIGHEST; }

}  // namespace

int MenuItemId::FromCommand(int command) { return IsToolkitId(command) ? command + kShift : command; }

int MenuItemId::ToCommand(int item_id) { return IsToolkitId(item_id - kShift) ? item_id - kShift : item_id; }
