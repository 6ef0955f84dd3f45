// Shows one page of the file last clicked in the file list, fitted with its
// proportions kept into the page box: as high as the preview area (the
// portrait placeholder of the skin) and as wide as the card around it, so
// a landscape page uses the card's width; while a page shows, the
// placeholder is not drawn.  The page is rendered with as many pixels as
// the display shows (twice as many at scale 2).  The controls move through
// its pages: first, previous, a page number field, the page count, next
// and last.  Pages are rendered on a worker at the size shown; the window
// asks for the page and paints it when it arrives, so it never waits for
// a heavy page, and pages asked for quickly in a row end on the last one.
// Every page asked for is announced to the page range window, whose
// "Current" choice applies it.
#ifndef TARNLY_WINDOW_PREVIEW_WINDOW_H
#define TARNLY_WINDOW_PREVIEW_WINDOW_H

#include <memory>

#include <wx/arrstr.h>

#include "window/base/zq_piece_window.h"

class DhBitmapButton;
class DhStaticText;
class DomainPageRenderer;
class FileCellInfo;
class wxTextCtrl;
class wxThreadEvent;

class PreviewWindow : public ZqPieceWindow {
 public:
  enum ControlId { kFirstPageId = 5, kLastPageId = 6, kPreviousPageId = 7, kNextPageId = 8, kPageFieldId = 9 };

  PreviewWindow();
  // Stops the render worker and waits for it before the window goes.
  ~PreviewWindow() override;

  // `background` is a heap bitmap the pane takes over on success.
  virtual bool Create(wxBitmap* background, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                      const wxSize& size, long style);
  // Which row texts hold the file's path and its page count.
  void SetRowTextIndices(int path_index, int page_count_index, int password_index = -1);
  // The four buttons and the page number field.
  void EnableControls(bool enable);
  // Sets the page field's tool tip in the current language.
  void Relabel();
  // Shows page `page` (from 1) of the current file: announces it, puts it
  // in the field and asks for its picture.  Nothing without a file.
  void ShowPage(int page);
  // Abandons a render under way (the program is closing).
  void StopRendering();

  using ZqPieceWindow::Update;
  void Update(CjxSubject* subject, void* payload) override;
  void Draw(wxDC& dc) override;

  const wxRect& GetPreviewArea() const { return preview_area_; }
  // Where pages are fitted: across the card, as high as the preview area.
  const wxRect& GetPageBox() const { return page_box_; }
  // Where the page picture is drawn; empty without one.
  wxRect GetPictureRect() const;
  const wxBitmap* GetPagePicture() const { return page_picture_.get(); }
  // The page the picture shows, and the one the last paint put on screen
  // (0 for none).
  int GetPicturePage() const { return page_picture_ ? picture_page_ : 0; }
  int GetPaintedPage() const { return painted_page_; }
  // The file the picture is a page of; empty without a picture.
  wxString GetPicturePath() const { return page_picture_ ? picture_path_ : wxString(); }
  int GetPageCount() const { return page_count_; }
  int GetCurrentRow() const { return current_row_; }
  wxTextCtrl* GetPageField() const { return page_field_; }
  DhStaticText* GetPageCountLabel() const { return page_count_label_; }
  DhBitmapButton* GetFirstButton() const { return first_button_; }
  DhBitmapButton* GetPreviousButton() const { return previous_button_; }
  DhBitmapButton* GetNextButton() const { return next_button_; }
  DhBitmapButton* GetLastButton() const { return last_button_; }
  DomainPageRenderer* GetRenderer() const { return renderer_.get(); }

 protected:
  virtual void OnPaint(wxPaintEvent& event);

 private:
  void OnFirstPage(wxCommandEvent& event);
  void OnLastPage(wxCommandEvent& event);
  void OnPreviousPage(wxCommandEvent& event);
  void OnNextPage(wxCommandEvent& event);
  void OnPageEntered(wxCommandEvent& event);
  void OnPageRendered(wxThreadEvent& event);

  DhBitmapButton* MakeButton(wxWindowID id, const wxString& name);
  void PlaceButton(DhBitmapButton* button, const wxPoint& pos);
  void ShowRow(const FileCellInfo& clicked);
  void ClearRow();
  void SetPageCountText(const wxString& text);
  // The page box and the card under the placeholder without it.
  void PreparePageBox();
  // The skin's placeholder for a page, with its mat.
  wxRect PlaceholderRect() const;
  // Puts `page` in the field and tells the page range window.
  void AnnouncePage(int page);

  wxRect preview_area_;
  wxRect page_box_;
  // Drawn over the placeholder while a page shows: the plain card.
  wxBitmap plain_card_;
  std::unique_ptr<wxBitmap> page_picture_;
  int picture_page_ = 0;
  // The page asked for last, which the field shows.
  int shown_page_ = 1;
  wxString picture_path_;
  int painted_page_ = 0;
  int page_count_ = 0;
  int current_row_ = -1;
  wxArrayString row_texts_;
  size_t path_index_ = 6;
  size_t page_count_index_ = 2;
  int password_index_ = -1;  // none
  DhBitmapButton* first_button_ = nullptr;
  DhBitmapButton* previous_button_ = nullptr;
  DhBitmapButton* next_button_ = nullptr;
  DhBitmapButton* last_button_ = nullptr;
  wxTextCtrl* page_field_ = nullptr;
  DhStaticText* page_count_label_ = nullptr;

  std::unique_ptr<DomainPageRenderer> renderer_;
  // Numbers the render requests; only the answer to the last one counts.
  int request_serial_ = 0;
  // Counts the files shown, so a picture of an earlier file is told apart.
  int file_serial_ = 0;
  int picture_file_serial_ = 0;

  wxDECLARE_EVENT_TABLE();
};

#endif
