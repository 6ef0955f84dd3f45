// The toolkit's dialogs (a text entry, a message box) make their OK and
// Cancel buttons from GTK's stock items, which GTK labels in the language of
// the C library's locale, not in the language the user chose in the
// program.  These helpers give such buttons the toolkit's own translated
// labels instead.
#ifndef TARNLY_WINDOW_BASE_GTK_STOCK_BUTTON_LABELS_H
#define TARNLY_WINDOW_BASE_GTK_STOCK_BUTTON_LABELS_H

#include <wx/window.h>

class wxMessageDialog;

class StockButtonLabels {
 public:
  virtual ~StockButtonLabels() = default;

  // Relabels the stock buttons (OK, Cancel, Yes, No...) below `dialog` in
  // the interface language and fits the dialog to them again.
  static void Translate(wxWindow* dialog);
  // Gives a message box translated labels for the buttons its style asks
  // for (OK, or OK and Cancel).
  static void Translate(wxMessageDialog& dialog);
};

#endif
