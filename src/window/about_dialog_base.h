// The about box: a borderless window with rounded corners cut from its own
// background picture, its title painted in the top left corner, its own
// close button, the program icon, the product name with its version, the
// copyright line, a link to the product page and an Ok button in the
// footer.  It can be dragged by any point of its background and runs
// modally.  (A modal box has nothing to minimise: it has no minimise
// button.)
#ifndef TARNLY_WINDOW_ABOUT_DIALOG_BASE_H
#define TARNLY_WINDOW_ABOUT_DIALOG_BASE_H

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/font.h>

class wxButton;
class DhBitmapButton;
class DhHyperLinkCtrl;
class DhStaticBitmap;
class DhStaticText;

class AboutDialogBase : public wxDialog {
 public:
  enum ControlId { kCloseButtonId = 2, kOkButtonId = 5100 };
  // Room between the Ok button and the box's right and bottom edges.
  static constexpr int kOkMargin = 20;

  AboutDialogBase() = default;
  ~AboutDialogBase() override;

  // `background` is a heap bitmap the box owns from now on; its picture is
  // the whole box.
  virtual bool Create(wxBitmap* background, wxWindow* parent, wxWindowID id, const wxString& title,
                      const wxPoint& pos, const wxSize& size, long style);

  DhBitmapButton* GetCloseButton() const { return close_button_; }
  DhStaticBitmap* GetIconControl() const { return icon_control_; }
  DhStaticText* GetVersionText() const { return version_text_; }
  DhStaticText* GetCopyrightText() const { return copyright_text_; }
  // Null when the URL table has no product address.
  DhHyperLinkCtrl* GetProductLink() const { return product_link_; }
  wxButton* GetOkButton() const { return ok_button_; }
  const wxBitmap* GetBackground() const { return background_; }
  // What a paint shows: the background and the title.
  void Render(wxDC& dc);

 protected:
  virtual void OnPaint(wxPaintEvent& event);
  virtual void DrawTitle(wxDC& dc);
  virtual void PaintBackground(wxDC& dc);
  virtual void CreateOkButton();
  virtual void CreateContent();
  virtual void CreateWindowButtons();
  virtual void OnLeftDown(wxMouseEvent& event);
  virtual void OnMotion(wxMouseEvent& event);
  virtual void OnLeftUp(wxMouseEvent& event);
  virtual void SetRoundShape(int width, int height);

 private:
  void OnFinish(wxCommandEvent& event);
  // A button of the three "-normal", "-current", "-pressed" pictures.
  DhBitmapButton* MakeWindowButton(wxWindowID id, const wxString& picture_prefix, int right);
  DhStaticText* MakeCentredText(const wxString& text, int y, const wxFont& font = wxNullFont);
  void LoadIcon();

  wxBitmap* icon_ = nullptr;        // owned
  wxBitmap* background_ = nullptr;  // owned
  wxPoint drag_offset_;
  wxButton* ok_button_ = nullptr;
  DhBitmapButton* close_button_ = nullptr;
  DhStaticBitmap* icon_control_ = nullptr;
  DhStaticText* version_text_ = nullptr;
  DhStaticText* copyright_text_ = nullptr;
  DhHyperLinkCtrl* product_link_ = nullptr;

  wxDECLARE_DYNAMIC_CLASS_NO_COPY(AboutDialogBase);
  wxDECLARE_EVENT_TABLE();
};

#endif
