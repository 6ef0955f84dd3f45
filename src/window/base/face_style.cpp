/*
 * Turns face table entries, looked up by key through GetFaceRect, into colours and fonts by
 * reading the entry's four numbers as colour channels or a point size.
 */
#include "window/base/face_style.h"

#include <wx/settings.h>

#include "window/base/face_config.h"

wxColour FaceStyle::Colour(const wxString& key) {
  const FaceRect& entry = GetFaceRect(key);
  // Only the low 8 bits of each field count, so an x of 0x1FF gives red 255.
  return wxColour(entry.x & 0xff, entry.y & 0xff, entry.width & 0xff);
}

wxFont FaceStyle::Font(const wxString& key, bool bold) {
  wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  const int points = GetFaceRect(key).height;
  // A height of zero or less keeps the system font's own size.
  if (points > 0) font.SetPointSize(points);
  font.SetWeight(bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
  return font;
}
