/*
 * Hands every drop straight to the owning list, whose answer becomes the drop's result.
 */
#include "window/dnd_file.h"

#include "window/select_window.h"

bool DnDFile::OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) { return owner_->AddDroppedNames(names); }
