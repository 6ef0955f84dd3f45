#include "window/base/message_util.h"

#include <wx/msgdlg.h>

#include "common/app_util.h"

void MessageUtil::Inform(const wxString& text, wxWindow* parent) {
  wxMessageBox(text, AppUtil::GetProductName(), wxOK | wxICON_INFORMATION, parent);
}

void MessageUtil::Note(const wxString& text, wxWindow* parent) {
  wxMessageBox(text, AppUtil::GetProductName(), wxOK | wxCENTRE | wxICON_NONE, parent);
}

bool MessageUtil::Confirm(const wxString& text, wxWindow* parent) {
  wxMessageDialog dialog(parent, text, AppUtil::GetProductName(), wxOK | wxCANCEL | wxICON_INFORMATION);
  return dialog.ShowModal() != wxID_CANCEL;
}
