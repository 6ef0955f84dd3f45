// Colours and fonts named by face description entries: the interface side
// of the face table, shared by every pane that paints from it.
#ifndef TARNLY_WINDOW_BASE_FACE_STYLE_H
#define TARNLY_WINDOW_BASE_FACE_STYLE_H

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>

class FaceStyle {
 public:
  virtual ~FaceStyle() = default;

  // The entry's x, y and width as red, green and blue (low 8 bits each).
  static wxColour Colour(const wxString& key);
  // The system's default interface font at the entry's height in points
  // (the toolkit's default size when the entry gives none), bold or not.
  static wxFont Font(const wxString& key, bool bold);
};

#endif
