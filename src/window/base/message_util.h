// The program's message boxes: the toolkit's plain box with the product
// name as caption.  Every text passed here is already translated.
#ifndef TARNLY_WINDOW_BASE_MESSAGE_UTIL_H
#define TARNLY_WINDOW_BASE_MESSAGE_UTIL_H

#include <wx/string.h>

class wxWindow;

class MessageUtil {
 public:
  virtual ~MessageUtil() = default;

  // One OK button and the information icon.
  static void Inform(const wxString& text, wxWindow* parent = nullptr);
  // One OK button, centred, no icon.
  static void Note(const wxString& text, wxWindow* parent = nullptr);
  // OK and Cancel with the information icon; true unless the answer is
  // Cancel.
  static bool Confirm(const wxString& text, wxWindow* parent = nullptr);
};

#endif
