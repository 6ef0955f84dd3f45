// The main window's menus: a strip of the skin under the title bar holding
// the File, Edit and Help titles (ZLMenuBar), each opening its pop-up menu.
// The commands themselves are DhMenuBarBase's; this builds the menus in
// the current language, greys the list commands out while the list is
// busy, and shows the about box.
#ifndef TARNLY_WINDOW_ZQ_MENU_BAR_H
#define TARNLY_WINDOW_ZQ_MENU_BAR_H

#include <wx/bitmap.h>
#include <wx/panel.h>

#include "window/dh_menu_bar_base.h"

class wxMenu;
class ZLMenuBar;

class ZqMenuBar : public wxPanel, public DhMenuBarBase {
 public:
  // Ids of the three titles.
  enum TitleId { kFileTitleId = 5110, kEditTitleId = 5111, kHelpTitleId = 5112 };

  ZqMenuBar() = default;
  ~ZqMenuBar() override;

  // `background` is a heap bitmap the bar owns from now on.
  bool Create(wxBitmap* background, wxWindow* parent, wxWindowID id, const wxPoint& pos,
              long style = wxTAB_TRAVERSAL | wxNO_BORDER);

  using wxPanel::Update;
  using DhMenuBarBase::Update;
  // The window's own help event handler is not the help command.
  using DhMenuBarBase::OnHelp;
  void Relabel() override;
  void EnableCommands(bool enable) override;
  void OnAbout(wxCommandEvent& event) override;

  // Opens the menu of a title as a press on it would (keyboard access).
  void OpenTitle(int title_id);

  ZLMenuBar* GetTitleControl() const { return title_control_; }
  wxMenu* GetFileMenu() const { return file_menu_; }
  wxMenu* GetEditMenu() const { return edit_menu_; }
  wxMenu* GetHelpMenu() const { return help_menu_; }
  wxMenu* GetLanguageMenu() const { return language_menu_; }
  const wxBitmap* GetBackground() const { return background_; }
  // The menus open with Alt and a letter; Tab passes the bar by.
  bool AcceptsFocus() const override { return false; }
  bool AcceptsFocusFromKeyboard() const override { return false; }

 private:
  void BindCommands();
  void BuildMenus();
  wxMenu* BuildFileMenu();
  wxMenu* BuildEditMenu();
  wxMenu* BuildHelpMenu();
  void DeleteMenus();
  void OnPaint(wxPaintEvent& event);

  wxBitmap* background_ = nullptr;  // owned
  ZLMenuBar* title_control_ = nullptr;
  // The menus of the current build (the language menu belongs to the help
  // menu).
  wxMenu* file_menu_ = nullptr;
  wxMenu* edit_menu_ = nullptr;
  wxMenu* help_menu_ = nullptr;
  wxMenu* language_menu_ = nullptr;
};

#endif
