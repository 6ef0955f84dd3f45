// The skinned menu strip: a panel that paints its picture and lays out one
// title (ZlMenuButton) per menu from left to right.  Pressing a title drops
// its menu below it.  While a menu is open, moving the pointer onto another
// title closes it and opens that title's menu, as on a system menu bar, and
// so do Left and Right (wrapping round at the ends); a press on the open
// menu's own title only closes it.
#ifndef TARNLY_WINDOW_BASE_ZL_MENU_BAR_H
#define TARNLY_WINDOW_BASE_ZL_MENU_BAR_H

#include <vector>

#include <wx/bitmap.h>
#include <wx/panel.h>

#include "window/base/dh_toolkit_defaults.h"

class wxMenu;
class ZlMenuButton;

class ZLMenuBar : public wxPanel {
 public:
  // Looked up once for all skinned windows: see DhToolkitDefaults.
  wxVisualAttributes GetDefaultAttributes() const override { return DhToolkitDefaults<wxPanel>(*this); }
  // Next title ids with a meaning of their own.
  enum { kOpenNothing = -1, kBackOnOpenTitle = -2 };

  ZLMenuBar() = default;

  // `background` is borrowed: the owner keeps it alive as long as the bar.
  bool Create(const wxBitmap* background, wxWindow* parent, wxWindowID id,
              const wxPoint& pos = wxDefaultPosition);

  // Adds a title for `menu` (borrowed) after the last one and widens the
  // bar to hold it.
  void AddMenu(wxWindowID id, wxMenu* menu, const wxString& title, const wxColour& normal_colour,
               const wxColour& current_colour);
  // Removes every title (before the owner rebuilds its menus).
  void Clear();
  // Opens the menu of title `id` from the keyboard: as a press on the title
  // would, with its first item highlighted.
  void OpenMenu(wxWindowID id);

  const std::vector<ZlMenuButton*>& GetButtons() const { return buttons_; }
  ZlMenuButton* FindButton(wxWindowID id) const;
  // 0: the next title press opens a menu; 1: it only resets this to 0.
  int GetMenuMode() const { return menu_mode_; }
  // The title whose menu is open (on any bar), or kOpenNothing.
  static int GetOpenTitle();
  // Reached with Alt and a letter, not with Tab.
  bool AcceptsFocus() const override { return false; }
  bool AcceptsFocusFromKeyboard() const override { return false; }

 protected:
  wxSize DoGetBestSize() const override { return GetSize(); }

 private:
  void OnPaint(wxPaintEvent& event);
  void OnMenuButton(wxCommandEvent& event);
  // Opens the menu of title `id` and then whichever the pointer or the
  // arrow keys move to; `from_keyboard` highlights the first item.
  void ShowMenus(int id, bool from_keyboard);
  // The title under a screen point, or kOpenNothing.
  int TitleAt(const wxPoint& screen) const;
  // The pointer moved while a menu was open: decides the next title and
  // whether the open menu must close for it.
  bool OnPointerMoved(const wxPoint& screen);
  // Left (-1) or Right (+1) in the open menu: the neighbouring title is
  // next.  False when there is no other title.
  bool OnArrowKey(int step);
  void DeliverSwallowedPress();

  std::vector<ZlMenuButton*> buttons_;
  const wxBitmap* background_ = nullptr;
  int menu_mode_ = 0;
  wxPoint next_position_;
  // The title a press closed the menu on, still to be handed to it.
  int swallowed_press_ = kOpenNothing;

  wxDECLARE_DYNAMIC_CLASS_NO_COPY(ZLMenuBar);
  wxDECLARE_EVENT_TABLE();
};

#endif
