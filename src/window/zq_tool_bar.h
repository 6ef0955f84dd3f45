// The strip of four big captioned picture buttons under the menus: Add
// File, Add Folder, Delete and Clear All.  The buttons only announce what
// the file list then does; while the list loads or converts, all four are
// greyed out.
#ifndef TARNLY_WINDOW_ZQ_TOOL_BAR_H
#define TARNLY_WINDOW_ZQ_TOOL_BAR_H

#include "window/base/zq_piece_window.h"

class DhWordButton;

class ZqToolBar : public ZqPieceWindow {
 public:
  enum ButtonId { kAddFileId = 1, kAddFolderId = 2, kDeleteId = 3, kClearAllId = 4 };

  ZqToolBar() = default;
  // `background` is a heap bitmap the tool bar owns once created.
  ZqToolBar(wxBitmap* background, wxWindow* parent, wxWindowID id, const wxPoint& pos,
            const wxSize& size, long style = wxTAB_TRAVERSAL | wxNO_BORDER);

  virtual bool Create(wxBitmap* background, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                      const wxSize& size, long style = wxTAB_TRAVERSAL | wxNO_BORDER);

  // Captions in the current language, buttons laid out again, repainted.
  void Relabel();

  using ZqPieceWindow::Update;
  void Update(CjxSubject* subject, void* payload) override;

  DhWordButton* GetButton(int id) const;
  // Puts the buttons side by side, keeping their sizes, from the face
  // description's layout entry.
  void PlaceButtons();

 private:
  DhWordButton* MakeButton(int id, const wxString& name);
  void SetLabels();
  void EnableButtons(bool enable);

  void OnAddFile(wxCommandEvent& event);
  void OnAddFolder(wxCommandEvent& event);
  void OnDelete(wxCommandEvent& event);
  void OnClearAll(wxCommandEvent& event);

  DhWordButton* add_file_button_ = nullptr;
  DhWordButton* add_folder_button_ = nullptr;
  DhWordButton* delete_button_ = nullptr;
  DhWordButton* clear_all_button_ = nullptr;

  wxDECLARE_EVENT_TABLE();
};

#endif
