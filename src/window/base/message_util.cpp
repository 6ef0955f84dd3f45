#include "window/base/message_util.h"

#include <wx/msgdlg.h>

#include "common/app_util.h"
#include "window/base/gtk/stock_button_labels.h"

namespace {

// The toolkit's message box, with its buttons in the interface language.
int ShowMessage(const wxString& text, wxWindow* parent, long style) {
  wxMessageDialog dialog(parent, text, AppUtil::GetProductName(), style);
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
