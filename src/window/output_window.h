// The bottom strip of the main window: where converted files go (beside
// each source, or into one chosen folder with Browse and Open) and the big
// Start and Stop buttons, one of which shows at a time.  Its choices live in
// the option value table, where the conversion reads them; Start, Stop and
// opening the source folder leave as notifications.  The folder field also
// takes a typed folder (Enter or leaving the field) on Browse's terms.
#ifndef TARNLY_WINDOW_OUTPUT_WINDOW_H
#define TARNLY_WINDOW_OUTPUT_WINDOW_H

#include <wx/textctrl.h>

#include "window/base/dh_radio_group.h"
#include "window/base/zq_piece_window.h"

class DhRadioButton;
class DhWordButton;

class OutputWindow : public ZqPieceWindow {
 public:
  enum ControlId {
    kStartId = 1,
    kStopId = 2,
    kBrowseId = 3,
    kOpenId = 4,
    kFolderFieldId = 5,
    kCustomFolderId = 6,
    kSourceFolderId = 7
  };

  OutputWindow() = default;

  // `background` is a heap bitmap the pane takes over on success.
  virtual bool Create(wxBitmap* background, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                      const wxSize& size);

  // Sets every caption in the current language and lays the strip out.
  void SetTexts();
  // SetTexts and repaint (after a language change).
  void Relabel();
  // The Start button's picture with its caption, for the guide's icon.
  wxBitmap GetStartBitmap() const;

  void Draw(wxDC& dc) override;
  using ZqPieceWindow::Update;
  void Update(CjxSubject* subject, void* payload) override;

  DhWordButton* GetStartButton() const { return start_button_; }
  DhWordButton* GetStopButton() const { return stop_button_; }
  DhWordButton* GetBrowseButton() const { return browse_button_; }
  DhWordButton* GetOpenButton() const { return open_button_; }
  DhRadioButton* GetSourceFolderRadio() const { return source_folder_radio_; }
  DhRadioButton* GetCustomFolderRadio() const { return custom_folder_radio_; }
  wxTextCtrl* GetFolderField() const { return folder_field_; }
  // The strip's title and where it is drawn.
  const wxString& GetCaption() const { return caption_; }
  wxPoint GetCaptionPosition() const { return caption_position_; }

  // What Browse does once the folder dialog gave `path`: an existing,
  // writable folder becomes the output folder; anything else is refused
  // with a message and the field shows the old folder again.  True when
  // taken.
  bool TakeChosenFolder(const wxString& path);
  // A folder typed into the field and not yet confirmed is taken (or
  // refused) now, as leaving the field would.  False when it was refused;
  // true when it was taken or nothing was typed.
  bool TakeTypedFolder();

 private:
  void OnStart(wxCommandEvent& event);
  void OnStop(wxCommandEvent& event);
  void OnBrowse(wxCommandEvent& event);
  void OnOpen(wxCommandEvent& event);
  void OnSourceFolderChosen(wxCommandEvent& event);
  void OnCustomFolderChosen(wxCommandEvent& event);
  void OnFolderTyped(wxCommandEvent& event);
  void OnFolderFieldLeft(wxFocusEvent& event);

  DhRadioButton* MakeRadio(wxWindowID id);
  // A word button from "<picture_prefix>-normal/current/pressed.png", cut
  // by the slices of the face entry `crop_key`.
  DhWordButton* MakeWordButton(wxWindowID id, const wxString& picture_prefix, const wxString& crop_key);
  void LayOutControls();
  bool IsCustomFolderMode() const;
  void EnableOptions(bool enable);
  // The folder field and Browse, usable only in the custom folder mode.
  void EnableFolderChoice(bool enable);

  wxString caption_;
  wxPoint caption_position_;
  wxTextCtrl* folder_field_ = nullptr;
  DhRadioGroup radio_group_;
  DhRadioButton* source_folder_radio_ = nullptr;
  DhRadioButton* custom_folder_radio_ = nullptr;
  DhWordButton* browse_button_ = nullptr;
  DhWordButton* open_button_ = nullptr;
  DhWordButton* start_button_ = nullptr;
  DhWordButton* stop_button_ = nullptr;
  bool folder_typed_ = false;  // the field's text changed since the last folder taken
  bool taking_typed_folder_ = false;

  wxDECLARE_DYNAMIC_CLASS(OutputWindow);
  wxDECLARE_EVENT_TABLE();
};

#endif
