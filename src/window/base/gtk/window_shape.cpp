#include "window/base/gtk/window_shape.h"

#include <wx/graphics.h>

long WindowShape::SkinnedFrameStyle() {
  // Without wxCAPTION, GTK asks the window manager for no decorations.
  return wxFRAME_SHAPED | wxBORDER_NONE | wxMINIMIZE_BOX | wxCLOSE_BOX | wxSYSTEM_MENU;
}

bool WindowShape::SetRoundedRect(wxTopLevelWindow* window, double radius) {
  return SetRoundedRect(window, window->GetSize(), radius);
}

bool WindowShape::SetRoundedRect(wxTopLevelWindow* window, const wxSize& size, double radius) {
  wxGraphicsPath path = wxGraphicsRenderer::GetDefaultRenderer()->CreatePath();
  path.AddRoundedRectangle(0, 0, size.x, size.y, radius);
  return window->SetShape(path);
}
