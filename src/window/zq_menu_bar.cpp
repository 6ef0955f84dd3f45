/*
 * A drawn menu bar panel: it paints a background bitmap and hosts a ZLMenuBar title control that
 * opens the File, Edit and Help menus built here. Create binds each command ID, mapped through
 * MenuItemId::FromCommand, and each language code to DhMenuBarBase handlers, then builds the
 * menus. Relabel throws the menus away and builds them again so they pick up new texts, and
 * EnableCommands greys out the list commands and the languages while the list is busy. The panel
 * deletes the menus and the background bitmap in its destructor, after its child windows.
 */
#include "window/zq_menu_bar.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/intl.h>
#include <wx/menu.h>

#include "common/image_util.h"
#include "common/language_util.h"
#include "window/about_dialog.h"
#include "window/base/face_style.h"
#include "window/base/gtk/menu_item_id.h"
#include "window/base/zl_menu_bar.h"

namespace {

// The languages in the order the menu lists them.
const int kLanguageOrder[] = {LanguageUtil::kChineseSimplified, LanguageUtil::kChineseTraditional,
                              LanguageUtil::kGerman,            LanguageUtil::kEnglish,
                              LanguageUtil::kFrench,            LanguageUtil::kItalian,
                              LanguageUtil::kJapanese};

// Commands that change the file list, greyed out while it is busy.
const int kListCommands[] = {DhMenuBarBase::kAddFilesId,  DhMenuBarBase::kAddFolderId,
                             DhMenuBarBase::kDeleteId,    DhMenuBarBase::kClearAllId,
                             DhMenuBarBase::kSelectAllId, DhMenuBarBase::kSelectInvertId,
                             DhMenuBarBase::kPreferenceId};

// The about box's size and shape come from this picture; a theme without
// it still gets a plain box of the usual size.
wxBitmap* AboutBackground() {
  // A theme picture is returned as it is.
  if (wxBitmap* picture = ImageUtil::NewThemeBitmap("image/base/background.png")) return picture;
  // The fallback is 420 by 300 pixels: white, with a 28-pixel band across the top and a one-pixel
  // outline.
  auto* plain = new wxBitmap(420, 300);
  wxMemoryDC dc(*plain);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(wxColour(40, 59, 95)));
  dc.DrawRectangle(0, 0, 420, 28);
  dc.SetPen(wxPen(wxColour(125, 136, 156)));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawRectangle(0, 0, 420, 300);
  // Deselecting the bitmap finishes the drawing so that the bitmap can be used elsewhere.
  dc.SelectObject(wxNullBitmap);
  return plain;
}

// The item gets the same mapped ID that BindCommands binds, so a click reaches its handler.
void Append(wxMenu* menu, int command, const wxString& text) {
  menu->Append(MenuItemId::FromCommand(command), text);
}

}  // namespace

ZqMenuBar::~ZqMenuBar() {
  // The titles borrow the menus and the picture: they go first.
  DestroyChildren();
  // The menus are deleted before the background, which the title control also held.
  DeleteMenus();
  delete background_;
}

bool ZqMenuBar::Create(wxBitmap* background, wxWindow* parent, wxWindowID id, const wxPoint& pos, long style) {
  // The panel takes the bitmap's logical size; without a bitmap, the default size is used.
  const wxSize size = background != nullptr ? ImageUtil::LogicalSize(*background) : wxDefaultSize;
  if (!wxPanel::Create(parent, id, pos, size, style, wxASCII_STR(wxPanelNameStr))) return false;
  // The paint handler draws the whole surface, which wxBufferedPaintDC needs to avoid flicker.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  background_ = background;
  Bind(wxEVT_PAINT, &ZqMenuBar::OnPaint, this);
  // The title control sits at the panel's origin and draws from the same background.
  title_control_ = new ZLMenuBar;
  title_control_->Create(background_, this, wxID_ANY, wxPoint(0, 0));
  // The bindings are on IDs rather than on menu items, so they still hold after Relabel rebuilds
  // the menus.
  BindCommands();
  BuildMenus();
  return true;
}

void ZqMenuBar::BindCommands() {
  using Handler = void (DhMenuBarBase::*)(wxCommandEvent&);
  struct Route {
    int command;
    Handler handler;
  };
  const Route routes[] = {
      {kAddFilesId, &DhMenuBarBase::OnAddFiles},     {kAddFolderId, &DhMenuBarBase::OnAddFolder},
      {kOpenLogFolderId, &DhMenuBarBase::OnOpenLogFolder}, {kExitId, &DhMenuBarBase::OnExitCommand},
      {kDeleteId, &DhMenuBarBase::OnDelete},         {kClearAllId, &DhMenuBarBase::OnClearAll},
      {kSelectAllId, &DhMenuBarBase::OnSelectAll},   {kSelectInvertId, &DhMenuBarBase::OnSelectInvert},
      {kPreferenceId, &DhMenuBarBase::OnPreference}, {kHelpId, &DhMenuBarBase::OnHelp},
      {kSupportId, &DhMenuBarBase::OnSupport},       {kCheckUpdateId, &DhMenuBarBase::OnCheckUpdate},
      {kAboutId, &DhMenuBarBase::OnAbout}};
  DhMenuBarBase* commands = this;
  for (const Route& route : routes) Bind(wxEVT_MENU, route.handler, commands, MenuItemId::FromCommand(route.command));
  // Language items use their raw codes as IDs, matching AppendCheckItem in BuildHelpMenu, and all
  // share one handler.
  for (int code : kLanguageOrder) Bind(wxEVT_MENU, &DhMenuBarBase::OnLanguage, commands, code);
}

void ZqMenuBar::BuildMenus() {
  // The colours are read on every build, so Relabel also picks up the current style.
  const wxColour normal = FaceStyle::Colour("/face/menu/text-normal-colour");
  const wxColour current = FaceStyle::Colour("/face/menu/text-current-colour");
  file_menu_ = BuildFileMenu();
  title_control_->AddMenu(kFileTitleId, file_menu_, _("File"), normal, current);
  edit_menu_ = BuildEditMenu();
  title_control_->AddMenu(kEditTitleId, edit_menu_, _("Edit"), normal, current);
  help_menu_ = BuildHelpMenu();
  title_control_->AddMenu(kHelpTitleId, help_menu_, _("Help"), normal, current);
}

// The keys after the tab are the main window's shortcuts, shown as a
// reminder; the window itself answers them.
wxMenu* ZqMenuBar::BuildFileMenu() {
  auto* menu = new wxMenu;
  Append(menu, kAddFilesId, _("Add File(s)...") + "\tCtrl+O");
  Append(menu, kAddFolderId, _("Add Folder...") + "\tCtrl+Shift+O");
  menu->AppendSeparator();
  Append(menu, kOpenLogFolderId, _("Open log file directory"));
  menu->AppendSeparator();
  Append(menu, kExitId, _("Exit") + "\tCtrl+Q");
  return menu;
}

wxMenu* ZqMenuBar::BuildEditMenu() {
  auto* menu = new wxMenu;
  Append(menu, kDeleteId, _("Delete"));
  Append(menu, kClearAllId, _("Clear All"));
  menu->AppendSeparator();
  Append(menu, kSelectAllId, _("Select All"));
  Append(menu, kSelectInvertId, _("Select Invert"));
  menu->AppendSeparator();
  Append(menu, kPreferenceId, _("Preference"));
  return menu;
}

wxMenu* ZqMenuBar::BuildHelpMenu() {
  auto* menu = new wxMenu;
  Append(menu, kHelpId, _("Help") + "\tF1");
  language_menu_ = new wxMenu;
  // These are check items, so the current language can show a tick.
  for (int code : kLanguageOrder) language_menu_->AppendCheckItem(code, LanguageUtil::MenuText(code));
  // No item is checked when the language is not one of the menu's.
  if (language_menu_->FindItem(GetLanguage()) != nullptr) language_menu_->Check(GetLanguage(), true);
  menu->AppendSubMenu(language_menu_, _("Language"));
  menu->AppendSeparator();
  Append(menu, kSupportId, _("Support"));
  menu->AppendSeparator();
  Append(menu, kCheckUpdateId, _("Check for Update"));
  menu->AppendSeparator();
  Append(menu, kAboutId, _("About"));
  return menu;
}

void ZqMenuBar::DeleteMenus() {
  delete file_menu_;
  delete edit_menu_;
  // Deleting a menu also deletes its submenus, so language_menu_ only needs to be nulled.
  delete help_menu_;  // and the language menu in it
  file_menu_ = edit_menu_ = help_menu_ = language_menu_ = nullptr;
}

void ZqMenuBar::Relabel() {
  // The title control lets go of the menus before they are deleted.
  title_control_->Clear();
  // Nothing shows the old menus any more.
  DeleteMenus();
  BuildMenus();
  Refresh(false);
  RelabelUpdateDialog();
}

void ZqMenuBar::EnableCommands(bool enable) {
  for (int command : kListCommands) {
    // Only the two add commands are in the File menu; all the others, Preference included, are in
    // the Edit menu.
    wxMenu* menu = command == kAddFilesId || command == kAddFolderId ? file_menu_ : edit_menu_;
    menu->Enable(MenuItemId::FromCommand(command), enable);
  }
  // The language items are greyed out along with the list commands.
  for (int code : kLanguageOrder) language_menu_->Enable(code, enable);
}

void ZqMenuBar::OpenTitle(int title_id) { title_control_->OpenMenu(title_id); }

// The dialog lives on the stack and is destroyed when ShowModal returns.
void ZqMenuBar::OnAbout(wxCommandEvent&) {
  wxBitmap* background = AboutBackground();
  const wxSize size = ImageUtil::LogicalSize(*background);
  AboutDialog about;
  // Belongs to the main window: opened over it and kept above it, also on
  // Wayland, where a program cannot place its windows itself.
  if (about.Create(background, wxGetTopLevelParent(this), wxID_ANY, _("About"), wxDefaultPosition, size,
                   wxBORDER_NONE | wxFRAME_SHAPED)) {
    about.ShowModal();
  }
}

void ZqMenuBar::OnPaint(wxPaintEvent&) {
  wxBufferedPaintDC dc(this);
  // Passing true draws through the bitmap's mask, if it has one.
  if (background_ != nullptr) dc.DrawBitmap(*background_, 0, 0, true);
}
