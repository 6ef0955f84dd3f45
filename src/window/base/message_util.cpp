#include "window/base/message_util.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

#include "common/app_util.h"
#include "window/base/gtk/stock_button_labels.h"

namespace {

// The window a box belongs to: the one given, else the main window while
// it is on the screen, so that the box opens over it and stays above it
// (a desktop places a box without one anywhere; on Wayland the program
// cannot place it itself).
wxWindow* OwnerFor(wxWindow* parent) {
  if (parent != nullptr) return parent;
  wxWindow* top = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
  return top != nullptr && top->IsShownOnScreen() ? top : nullptr;
}

// The toolkit's message box, with its buttons in the interface language;
// it carries the product's name and (DefaultIcon) its icon.
int ShowMessage(const wxString& text, wxWindow* parent, long style) {
  wxMessageDialog dialog(OwnerFor(parent), text, AppUtil::GetProductName(), style);
  StockButtonLabels::Translate(dialog);
  return dialog.ShowModal();
}

}  // namespace

void MessageUtil::Inform(const wxString& text, wxWindow* parent) {
  ShowMessage(text, parent, wxOK | wxICON_INFORMATION);
}

void MessageUtil::Note(const wxString& text, wxWindow* parent) {
  ShowMessage(text, parent, wxOK | wxCENTRE | wxICON_NONE);
}

bool MessageUtil::Confirm(const wxString& text, wxWindow* parent) {
  return ShowMessage(text, parent, wxOK | wxCANCEL | wxICON_INFORMATION) != wxID_CANCEL;
}
