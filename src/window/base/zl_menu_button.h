// One title of the skinned menu strip: the title text drawn on its piece of
// the strip's picture, in one colour at rest and another while the pointer
// is over it or its menu is open.  A left button press announces a click at
// once (a menu opens on the press, as on a system menu bar).
#ifndef TARNLY_WINDOW_BASE_ZL_MENU_BUTTON_H
#define TARNLY_WINDOW_BASE_ZL_MENU_BUTTON_H

#include <wx/bitmap.h>
#include <wx/control.h>

#include "window/base/dh_toolkit_defaults.h"

class wxMenu;

class ZlMenuButton : public wxControl {
 public:
  // Looked up once for all skinned windows: see DhToolkitDefaults.
  wxVisualAttributes GetDefaultAttributes() const override { return DhToolkitDefaults<wxControl>(*this); }
  enum State { kNormal = 0, kCurrent = 1 };

  ZlMenuButton() = default;
  // `bar_background` is the whole strip's picture; the button cuts the
  // piece under `pos` from it.  The menu is borrowed.
  ZlMenuButton(wxMenu* menu, const wxString& title, const wxBitmap& bar_background, wxWindow* parent,
               wxWindowID id, const wxColour& normal_colour, const wxColour& current_colour,
               const wxPoint& pos = wxDefaultPosition, long style = wxBORDER_NONE,
               const wxValidator& validator = wxDefaultValidator);

  void SetCurrent();
  void SetNormal();
  void SetHoverTracking(bool track) { hover_tracking_ = track; }
  bool IsHoverTracking() const { return hover_tracking_; }
  int GetState() const { return state_; }
  wxMenu* GetMenu() const { return menu_; }
  const wxString& GetTitle() const { return title_; }

  bool Enable(bool enable = true) override;
  // Titles are reached with Alt and a letter: a press leaves the focus
  // where it was, and Tab passes them by.
  bool AcceptsFocus() const override { return false; }

  // The system's default interface font at 10 points.
  static wxFont TitleFont();
  // What a paint shows.
  void Render(wxDC& dc) const;

 protected:
  wxSize DoGetBestSize() const override;

 private:
  void MakePictures(const wxBitmap& bar_background, const wxPoint& pos, const wxColour& normal_colour,
                    const wxColour& current_colour);
  void OnPaint(wxPaintEvent& event);
  void OnEnterWindow(wxMouseEvent& event);
  void OnLeaveWindow(wxMouseEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void SetState(int state);

  int state_ = kNormal;
  bool hover_tracking_ = true;
  wxBitmap pictures_[3];  // normal, current, disabled (none in this program)
  wxMenu* menu_ = nullptr;
  wxString title_;

  wxDECLARE_DYNAMIC_CLASS_NO_COPY(ZlMenuButton);
  wxDECLARE_EVENT_TABLE();
};

#endif
