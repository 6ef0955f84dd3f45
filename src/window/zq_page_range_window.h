// The small pane where the user picks which pages of the selected files to
// convert: all of them, the page the preview shows, or a typed range such
// as "1,3,4,5-10".  It changes no row itself: it tells the main frame,
// which checks the choice against each selected file and writes its
// "Selected Page" cell.  It follows the preview's current page and is
// enabled only while a file is chosen and no conversion runs.  Its choice
// shows what the clicked row holds: All for the whole file, Current for
// the page the preview shows, Range with the row's pages otherwise.
#ifndef TARNLY_WINDOW_ZQ_PAGE_RANGE_WINDOW_H
#define TARNLY_WINDOW_ZQ_PAGE_RANGE_WINDOW_H

#include "window/base/dh_radio_group.h"
#include "window/base/zq_piece_window.h"

class DhRadioButton;
class DhStaticText;
class DhWordButton;
class wxTextCtrl;

class ZqPageRangeWindow : public ZqPieceWindow {
 public:
  enum ControlId { kAllId = 1, kCurrentId = 2, kRangeId = 3, kRangeFieldId = 4, kOkId = 5100 };

  ZqPageRangeWindow() = default;

  // `background` is a heap bitmap the pane takes over on success.
  virtual bool Create(wxWindow* parent, wxBitmap* background, wxWindowID id, const wxPoint& pos,
                      const wxSize& size);

  // Sets every text and font in the current language and lays them out.
  void SetTexts();
  // SetTexts and repaint (after a language change).
  void Relabel();
  // The three choices; the range field and Ok only while "Range" is chosen.
  void EnableControls(bool enable);
  // Which row texts hold the row's pages and its page count.
  void SetRowTextIndices(int pages_index, int page_count_index);

  using ZqPieceWindow::Update;
  void Update(CjxSubject* subject, void* payload) override;
  void Draw(wxDC& dc) override;

  // The page "Current" applies: the one the preview showed last.
  int GetCurrentPage() const { return current_page_; }
  DhRadioButton* GetAllRadio() const { return all_radio_; }
  DhRadioButton* GetCurrentRadio() const { return current_radio_; }
  DhRadioButton* GetRangeRadio() const { return range_radio_; }
  wxTextCtrl* GetRangeField() const { return range_field_; }
  DhWordButton* GetOkButton() const { return ok_button_; }
  DhStaticText* GetTitle() const { return title_; }
  DhStaticText* GetDescription() const { return description_; }

 private:
  void OnAllChosen(wxCommandEvent& event);
  void OnCurrentChosen(wxCommandEvent& event);
  void OnRangeChosen(wxCommandEvent& event);
  void OnRangeConfirmed(wxCommandEvent& event);

  DhRadioButton* MakeRadio(wxWindowID id, const wxBitmap& unselected, const wxBitmap& selected);
  DhWordButton* MakeOkButton();
  void EnableRangeInput(bool enable);
  // Shows the choice that describes the pages `pages` of a file of
  // `page_count` pages, without applying anything.
  void FollowRow(const wxString& pages, int page_count);
  void OnRowsRemoved(int row);
  // Sets a label's text and font and sizes it to them.
  static void SetLabelText(DhStaticText* label, const wxString& text, const wxFont& font);
  // Makes the label's type smaller until its text fits `room`.
  static void ShrinkToFit(DhStaticText* label, const wxSize& room);

  DhStaticText* title_ = nullptr;
  DhRadioButton* all_radio_ = nullptr;
  DhRadioButton* current_radio_ = nullptr;
  DhRadioButton* range_radio_ = nullptr;
  DhRadioGroup radio_group_;
  wxTextCtrl* range_field_ = nullptr;
  DhWordButton* ok_button_ = nullptr;
  DhStaticText* description_ = nullptr;
  int current_page_ = 1;
  // The row the choice describes (-1 for none) and its page count.
  int shown_row_ = -1;
  int shown_page_count_ = 0;
  size_t pages_index_ = 4;
  size_t page_count_index_ = 2;
  // A row was clicked since the last removal: the end of a conversion
  // gives the controls back only then.
  bool file_chosen_ = false;

  wxDECLARE_EVENT_TABLE();
};

#endif
