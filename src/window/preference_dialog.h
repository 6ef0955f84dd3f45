// The preferences dialog: a notebook of setting pages and two buttons.
// Save announces NOTIFY_PREFS_APPLY (a page may refuse to let the dialog
// close), Reset announces NOTIFY_PREFS_RESET; the pages do the work.
// Closing it with the close box stores nothing.
#ifndef TARNLY_WINDOW_PREFERENCE_DIALOG_H
#define TARNLY_WINDOW_PREFERENCE_DIALOG_H

#include <wx/dialog.h>

#include "window/base/cjx_observer.h"
#include "window/base/cjx_subject.h"

class wxNotebook;

class PreferenceDialog : public wxDialog, public CjxObserver, public CjxSubject {
 public:
  static constexpr int kSaveId = 1;
  static constexpr int kResetId = 2;

  PreferenceDialog() = default;

  virtual bool Create(wxWindow* parent, wxWindowID id, const wxString& title,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = wxDEFAULT_DIALOG_STYLE);
  // Nothing notifies the dialog.
  void Update(CjxSubject* subject, void* payload) override;

  // Grows the dialog (never shrinks it) so that every page added fits.
  void FitToPages();
  // Adds `page` (a child of the page container) with no image.
  bool AddPage(wxWindow* page, const wxString& title, bool select);
  wxNotebook* GetPageContainer() const { return notebook_; }

  // The "Preference" command of the main window: builds the dialog with its
  // proxy page, runs it modally and destroys it.  Every call starts from the
  // stored settings.
  static void ShowPreferences();

 private:
  void OnSave(wxCommandEvent& event);
  void OnReset(wxCommandEvent& event);

  wxNotebook* notebook_ = nullptr;

  wxDECLARE_DYNAMIC_CLASS(PreferenceDialog);
  wxDECLARE_EVENT_TABLE();
};

#endif
