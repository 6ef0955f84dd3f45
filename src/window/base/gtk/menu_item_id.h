// Ids of the toolkit's menu items for the program's menu commands.  Some
// command numbers are also the toolkit's stock ids (5100 is wxID_OK, 5103
// wxID_YES, 5006 wxID_EXIT, ...), and GTK dresses a menu item with such an
// id as a stock item: its stock icon and, for Exit, its stock accelerator.
// The menus therefore give their GTK items ids moved out of the stock range
// and turn them back into command numbers when a command arrives; the
// command numbers themselves stay what the program stores and compares.
#ifndef TARNLY_WINDOW_BASE_GTK_MENU_ITEM_ID_H
#define TARNLY_WINDOW_BASE_GTK_MENU_ITEM_ID_H

class MenuItemId {
 public:
  virtual ~MenuItemId() = default;

  // The id for the toolkit's menu item of `command`.
  static int FromCommand(int command);
  // The command of a toolkit menu item id (the inverse of FromCommand).
  static int ToCommand(int item_id);
};

#endif
