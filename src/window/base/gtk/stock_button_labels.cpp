#include "window/base/gtk/stock_button_labels.h"

#include <gtk/gtk.h>

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stockitem.h>

namespace {

// "&Cancel" -> "_Cancel": GTK marks the key with "_" and takes "__" for a "_".
wxString ToGtkMnemonics(const wxString& label) {
  wxString converted;
  for (size_t i = 0; i < label.length(); ++i) {
    const wxUniChar c = label[i];
    if (c == '&' && i + 1 < label.length() && label[i + 1] == '&') {
      converted += '&';
      ++i;
    } else if (c == '&') {
      converted += '_';
    } else if (c == '_') {
      converted += "__";
    } else {
      converted += c;
    }
  }
  return converted;
}

void RelabelButtons(wxWindow* parent) {
  for (wxWindow* child : parent->GetChildren()) {
    RelabelButtons(child);
    auto* button = dynamic_cast<wxButton*>(child);
    if (button == nullptr || !wxIsStockID(button->GetId())) continue;
    // A label equal to the stock one would make the toolkit use the stock
    // item again, so it is set on the GTK button itself.
    const wxString label = ToGtkMnemonics(wxGetStockLabel(button->GetId()));
    GtkButton* widget = GTK_BUTTON(button->GetHandle());
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_button_set_use_stock(widget, FALSE);
    G_GNUC_END_IGNORE_DEPRECATIONS
    gtk_button_set_use_underline(widget, TRUE);
    gtk_button_set_label(widget, label.utf8_str().data());
    button->InvalidateBestSize();
  }
}

}  // namespace

void StockButtonLabels::Translate(wxWindow* dialog) {
  RelabelButtons(dialog);
  if (wxSizer* sizer = dialog->GetSizer()) {
    sizer->SetSizeHints(dialog);
    dialog->Layout();
  }
}

void StockButtonLabels::Translate(wxMessageDialog& dialog) {
  // Text labels, not stock ids: the toolkit passes those on to GTK as they are.
  const wxString ok = wxGetStockLabel(wxID_OK);
  if (dialog.GetMessageDialogStyle() & wxCANCEL)
    dialog.SetOKCancelLabels(ok, wxGetStockLabel(wxID_CANCEL));
  else
    dialog.SetOKLabel(ok);
}
