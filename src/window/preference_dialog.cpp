/*
 * Builds the preferences dialog as a panel that holds a notebook above a right-aligned row of Save
 * and Reset. ShowPreferences creates the setting pages as notebook children, attaches them as
 * observers, adds them as tabs, grows the dialog to fit and runs it modally. Save and Reset only
 * broadcast to the attached pages, and Save closes the dialog unless a page set the refuse
 * counter.
 */
#include "window/preference_dialog.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "window/report_util.h"
#include "window/setting_output.h"
#include "window/setting_proxy.h"

wxIMPLEMENT_DYNAMIC_CLASS(PreferenceDialog, wxDialog);

wxBEGIN_EVENT_TABLE(PreferenceDialog, wxDialog)
  EVT_BUTTON(PreferenceDialog::kSaveId, PreferenceDialog::OnSave)
  EVT_BUTTON(PreferenceDialog::kResetId, PreferenceDialog::OnReset)
wxEND_EVENT_TABLE()

bool PreferenceDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                              const wxSize& size, long style) {
  if (!wxDialog::Create(parent, id, title, pos, size, style)) return false;
  auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
  notebook_ = new wxNotebook(panel, wxID_ANY);
  auto* save = new wxButton(panel, kSaveId, _("Save"));
  auto* reset = new wxButton(panel, kResetId, _("Reset"));

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer(1);
  buttons->Add(save, 0, wxALIGN_BOTTOM, 0);
  buttons->AddSpacer(4);
  buttons->Add(reset, 0, wxALIGN_BOTTOM, 0);
  buttons->AddSpacer(4);

  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(notebook_, 1, wxEXPAND | wxALL, 0);
  column->AddSpacer(2);
  // The buttons take only their own height: the pages get the rest of the
  // dialog rather than half of it above an empty band.
  column->Add(buttons, 0, wxEXPAND | wxALL, 0);
  column->AddSpacer(6);
  // The panel is sized to the column's minimum with an empty notebook; FitToPages grows the dialog
  // once the pages exist.
  panel->SetSizerAndFit(column);
  return true;
}

void PreferenceDialog::Update(CjxSubject*, void*) {}

bool PreferenceDialog::AddPage(wxWindow* page, const wxString& title, bool select) {
  return notebook_->AddPage(page, title, select);
}

void PreferenceDialog::FitToPages() {
  wxWindow* panel = notebook_->GetParent();
  // Best sizes are cached, so they are invalidated to make pages added after Create count. For
  // example, a 400x440 dialog that needs 420x400 becomes 420x440.
  panel->InvalidateBestSize();
  notebook_->InvalidateBestSize();
  const wxSize needed = ClientToWindowSize(panel->GetSizer()->GetMinSize());
  wxSize size = GetSize();
  size.IncTo(needed);
  SetSize(size);
  panel->Layout();
}

void PreferenceDialog::OnSave(wxCommandEvent&) {
  int refuse = 0;
  // Observers answer through the payload: any page that sets refuse to a nonzero value keeps the
  // dialog open.
  Send(NOTIFY_PREFS_APPLY, &refuse);
  if (refuse != 0) return;
  // Settings that could not be written are worth a word (once).
  ReportUtil::TellSettingsProblems();
  EndModal(0);
}

void PreferenceDialog::OnReset(wxCommandEvent&) { Send(NOTIFY_PREFS_RESET, nullptr); }

void PreferenceDialog::ShowPreferences() {
  // A stack object, so the dialog and its pages are destroyed when this returns.
  PreferenceDialog dialog;
  if (!dialog.Create(nullptr, wxID_ANY, _("Preference"), wxDefaultPosition, wxSize(400, 440),
                     wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER))
    return;
  auto* page = new SettingProxy;
  page->Create(dialog.GetPageContainer(), wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
  auto* output = new SettingOutput;
  output->Create(dialog.GetPageContainer(), wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
  // The output page checks its fields first: a refused Save stores nothing.
  dialog.Attach(output);
  dialog.Attach(page);
  dialog.AddPage(page, _("Proxy Setting"), false);
  dialog.AddPage(output, _("Output"), false);
  dialog.FitToPages();
  dialog.ShowModal();
}
