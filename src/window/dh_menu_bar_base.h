// The command side of the main window's menus, free of any window: it
// hears the file list's busy notices (and greys the list commands out while
// files load or convert) and carries out the menu commands.  Most commands
// only announce a notification that the file list or the main frame acts
// on; the others open the log folder, a web page, the update check or the
// about box, ask the main window to close, or report a language choice to
// the main frame.
#ifndef TARNLY_WINDOW_DH_MENU_BAR_BASE_H
#define TARNLY_WINDOW_DH_MENU_BAR_BASE_H

#include <wx/event.h>
#include <wx/weakref.h>

#include "window/base/cjx_observer.h"
#include "window/base/cjx_subject.h"

class CjxProgressDialog;

class DhMenuBarBase : public CjxObserver, public CjxSubject {
 public:
  // Command numbers of the menu items (toolkit's exit, preferences and
  // about ids among them).
  enum CommandId {
    kExitId = 5006,
    kAboutId = 5014,
    kPreferenceId = 5022,
    kHelpId = 5100,
    kSupportId = 5103,
    kCheckUpdateId = 5104,
    kDeleteId = 5105,
    kClearAllId = 5106,
    kSelectAllId = 5107,
    kSelectInvertId = 5108,
    kAddFilesId = 5113,
    kAddFolderId = 5114,
    kOpenLogFolderId = 5115
  };

  // Creates the hidden update dialog under the top window of the moment.
  DhMenuBarBase();
  ~DhMenuBarBase() override;

  // Busy notices of the file list switch the list commands.
  void Update(CjxSubject* subject, void* payload) override;

  // Rebuilds the menus in the current language.
  virtual void Relabel() {}
  // Enables or disables the commands that change the file list.
  virtual void EnableCommands(bool) {}
  virtual void OnAbout(wxCommandEvent&) {}
  virtual void OnLanguage(wxCommandEvent& event);
  virtual void OnAddFiles(wxCommandEvent& event);
  virtual void OnAddFolder(wxCommandEvent& event);
  virtual void OnOpenLogFolder(wxCommandEvent& event);
  virtual void OnExitCommand(wxCommandEvent& event);
  virtual void OnDelete(wxCommandEvent& event);
  virtual void OnClearAll(wxCommandEvent& event);
  virtual void OnSelectAll(wxCommandEvent& event);
  virtual void OnSelectInvert(wxCommandEvent& event);
  virtual void OnPreference(wxCommandEvent& event);
  virtual void OnHelp(wxCommandEvent& event);
  virtual void OnSupport(wxCommandEvent& event);
  virtual void OnCheckUpdate(wxCommandEvent& event);

  // The language whose item carries the check mark (a language file code).
  int GetLanguage() const { return language_; }
  void SetLanguage(int code) { language_ = code; }
  CjxProgressDialog* GetUpdateDialog() const { return update_dialog_.get(); }
  // The update dialog in the current language (it may be open meanwhile).
  void RelabelUpdateDialog();

 private:
  // Opens the URL table's address under `key` in the browser.
  static void OpenPage(const wxString& key);

  int language_ = 58;
  // Made here; the frame, its parent, may also destroy it on the way out.
  wxWeakRef<CjxProgressDialog> update_dialog_;
};

#endif
