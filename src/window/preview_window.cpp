#include "window/preview_window.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <wx/dcbuffer.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include "common/image_util.h"
#include "domain/domain_events.h"
#include "domain/domain_page_renderer.h"
#include "domain/domain_rendered_page.h"
#include "domain/file_cell_info.h"
#include "window/base/dh_bitmap_button.h"
#include "window/base/dh_static_text.h"
#include "window/base/face_config.h"
#include "window/base/message_util.h"
#include "window/base/text_measure.h"

wxBEGIN_EVENT_TABLE(PreviewWindow, ZqPieceWindow)
  EVT_PAINT(PreviewWindow::OnPaint)
  EVT_BUTTON(PreviewWindow::kFirstPageId, PreviewWindow::OnFirstPage)
  EVT_BUTTON(PreviewWindow::kLastPageId, PreviewWindow::OnLastPage)
  EVT_BUTTON(PreviewWindow::kPreviousPageId, PreviewWindow::OnPreviousPage)
  EVT_BUTTON(PreviewWindow::kNextPageId, PreviewWindow::OnNextPage)
  EVT_TEXT_ENTER(PreviewWindow::kPageFieldId, PreviewWindow::OnPageEntered)
wxEND_EVENT_TABLE()

namespace {

constexpr int kFieldWidth = 40;
constexpr int kFieldHeight = 20;
const char kNoPageCount[] = "----";
// The page count label keeps room for this many pages, so a long count
// never runs under the next page button.
const char kWidestPageCount[] = "/99999";
// Room kept between a page and the card's edges.
constexpr int kCardMargin = 8;
// The placeholder's dark mat reaches this far around the preview area.
constexpr int kPlaceholderMat = 3;

}  // namespace

PreviewWindow::PreviewWindow() = default;

PreviewWindow::~PreviewWindow() {
  // Waits for the worker; no picture reaches this window afterwards.
  if (renderer_) renderer_->DetachOwner();
  renderer_.reset();
}

bool PreviewWindow::Create(wxBitmap* background, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                           const wxSize& size, long style) {
  if (!ZqPieceWindow::Create(parent, background, id, pos, size, style, wxASCII_STR(wxPanelNameStr))) return false;
  const FaceRect& area = GetFaceRect("/face/preview-window/preview");
  preview_area_ = wxRect(area.x, area.y, area.width, area.height);
  PreparePageBox();
  const FaceRect& controls = GetFaceRect("/face/preview-window/control-region");
  const int gap = controls.width;
  const int row_y = controls.y;

  first_button_ = MakeButton(kFirstPageId, "firstpage");
  previous_button_ = MakeButton(kPreviousPageId, "prev");
  next_button_ = MakeButton(kNextPageId, "nextpage");
  last_button_ = MakeButton(kLastPageId, "lastpage");
  PlaceButton(first_button_, wxPoint(controls.x, row_y));
  PlaceButton(previous_button_, wxPoint(first_button_->GetRect().GetRight() + 1 + gap, row_y));

  page_field_ = new wxTextCtrl(this, kPageFieldId, "1", wxPoint(previous_button_->GetRect().GetRight() + 1 + gap, row_y),
                               wxSize(kFieldWidth, kFieldHeight), wxTE_PROCESS_ENTER);
  Relabel();
  page_count_label_ = new DhStaticText(this, wxID_ANY, wxString(), wxPoint(page_field_->GetPosition().x + 41, row_y));
  wxFont light = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  light.SetWeight(wxFONTWEIGHT_LIGHT);
  page_count_label_->SetFont(light);
  page_count_label_->SetBackground(GetBackground());
  SetPageCountText("/----");
  // On the line of the number in the field.
  page_count_label_->Move(page_count_label_->GetPosition().x,
                          row_y + std::max(0, (kFieldHeight - page_count_label_->GetSize().y) / 2));
  const int label_room = std::max(page_count_label_->GetSize().x, page_count_label_->GetTextExtent(kWidestPageCount).x);

  PlaceButton(next_button_, wxPoint(page_count_label_->GetPosition().x + label_room + gap, row_y));
  const int pane_width = GetBackground() != nullptr ? ImageUtil::LogicalSize(*GetBackground()).x : size.x;
  PlaceButton(last_button_, wxPoint(pane_width - gap - last_button_->GetSize().x, row_y));

  SetForegroundColour(*wxWHITE);
  renderer_ = std::make_unique<DomainPageRenderer>();
  renderer_->SetOwner(this, GetId());
  Bind(wxEventTypeTag<wxThreadEvent>(EVT_PAGE_RENDERED), &PreviewWindow::OnPageRendered, this);
  EnableControls(false);
  return true;
}

void PreviewWindow::PreparePageBox() {
  const wxSize pane = GetBackground() != nullptr ? ImageUtil::LogicalSize(*GetBackground()) : GetClientSize();
  // Across the card, as high as the placeholder; never narrower than it.
  const int width = std::max(preview_area_.width, pane.x - 2 * kCardMargin);
  page_box_ = wxRect((pane.x - width) / 2, preview_area_.y, width, preview_area_.height);

  // The card's shading runs from top to bottom only: one column of it just
  // left of the placeholder, stretched across, is the card without it.
  plain_card_ = wxNullBitmap;
  const wxRect under = PlaceholderRect();
  const int column = under.x - 4;
  if (GetBackground() == nullptr || column < 0) return;
  const wxBitmap strip = ImageUtil::CropBitmap(*GetBackground(), column, under.y, 1, under.height);
  const double scale = strip.GetScaleFactor();
  const wxImage stretched = strip.ConvertToImage().Scale(static_cast<int>(std::lround(under.width * scale)),
                                                         strip.GetHeight(), wxIMAGE_QUALITY_NORMAL);
  plain_card_ = ImageUtil::ScaledBitmap(stretched, scale);
}

wxRect PreviewWindow::PlaceholderRect() const { return wxRect(preview_area_).Inflate(kPlaceholderMat); }

DhBitmapButton* PreviewWindow::MakeButton(wxWindowID id, const wxString& name) {
  const wxString prefix = "image/preview/" + name;
  auto* normal = new wxBitmap(ImageUtil::LoadThemeBitmap(prefix + "-normal.png"));
  auto* pressed = new wxBitmap(ImageUtil::LoadThemeBitmap(prefix + "-pressed.png"));
  auto* current = new wxBitmap(ImageUtil::LoadThemeBitmap(prefix + "-current.png"));
  const wxSize size = ImageUtil::LogicalSize(*normal);
  auto* button = new DhBitmapButton(this, id, wxDefaultPosition, size, wxBORDER_NONE);
  button->SetNormalBitmap(normal)->SetPressedBitmap(pressed);
  button->SetCurrentBitmap(current);
  // Disabled (no row shown, or a run going on), the button shows its
  // picture greyed, so it does not look as if it could be pressed.
  return button;
}

void PreviewWindow::PlaceButton(DhBitmapButton* button, const wxPoint& pos) {
  button->Move(pos);
  const wxSize size = button->GetSize();
  // The button shows the piece of the pane under it around its picture.
  if (GetBackground() != nullptr && size.x > 0 && size.y > 0) {
    button->SetBackgroundBitmap(ImageUtil::CropBitmap(*GetBackground(), pos.x, pos.y, size.x, size.y));
  }
}

void PreviewWindow::Relabel() { page_field_->SetToolTip(_("Press Enter to confirm ")); }

void PreviewWindow::SetRowTextIndices(int path_index, int page_count_index, int password_index) {
  path_index_ = static_cast<size_t>(std::max(0, path_index));
  page_count_index_ = static_cast<size_t>(std::max(0, page_count_index));
  password_index_ = password_index;
}

void PreviewWindow::EnableControls(bool enable) {
  for (DhBitmapButton* button : {first_button_, previous_button_, next_button_, last_button_}) button->Enable(enable);
  page_field_->Enable(enable);
}

void PreviewWindow::SetPageCountText(const wxString& text) {
  page_count_label_->SetLabel(text);
  page_count_label_->InvalidateBestSize();
  page_count_label_->SetSize(page_count_label_->GetBestSize());
  page_count_label_->Refresh();
}

void PreviewWindow::Update(CjxSubject* subject, void* payload) {
  switch (subject->GetCode()) {
    case NOTIFY_CONVERT_LOCK:
      EnableControls(false);
      break;
    case NOTIFY_CONVERT_UNLOCK:
      // An empty preview has nothing to move through.
      EnableControls(current_row_ >= 0);
      break;
    case NOTIFY_ROW_CLICKED: {
      const auto* clicked = static_cast<const FileCellInfo*>(payload);
      if (clicked->GetRow() != current_row_) ShowRow(*clicked);
      break;
    }
    case NOTIFY_ROWS_REMOVED: {
      const int row = static_cast<const FileCellInfo*>(payload)->GetRow();
      if (row == current_row_ || row == FileCellInfo::kAllRows) {
        ClearRow();
      } else if (row < current_row_) {
        // The shown file moved up one row; a click on it stays a click on
        // the file already shown.
        --current_row_;
      }
      break;
    }
    default:
      break;
  }
}

void PreviewWindow::ShowRow(const FileCellInfo& clicked) {
  EnableControls(true);
  current_row_ = clicked.GetRow();
  row_texts_ = clicked.GetRowTexts();
  ++file_serial_;
  // Until the new file's page arrives the area stays empty: a picture of
  // the file shown before must not stand under this file's page count.
  if (page_picture_) {
    page_picture_.reset();
    Refresh(false);
  }
  page_count_ = page_count_index_ < row_texts_.GetCount() ? wxAtoi(row_texts_[page_count_index_]) : 0;
  SetPageCountText(wxString::Format("/%d", page_count_));
  ShowPage(1);
}

void PreviewWindow::ClearRow() {
  current_row_ = -1;
  row_texts_.Clear();
  page_picture_.reset();
  ++file_serial_;
  // Whatever is still being rendered is of no use any more, and the file
  // is let go.
  ++request_serial_;
  renderer_->Forget();
  shown_page_ = 1;
  page_field_->ChangeValue("1");
  SetPageCountText(kNoPageCount);
  EnableControls(false);
  Refresh(false);
}

void PreviewWindow::ShowPage(int page) {
  if (row_texts_.IsEmpty()) return;
  // The field follows at once, so quick clicks count on from the last page
  // asked for, not from the last one painted.
  AnnouncePage(page);
  const wxString path = path_index_ < row_texts_.GetCount() ? row_texts_[path_index_] : wxString();
  const bool has_password = password_index_ >= 0 && static_cast<size_t>(password_index_) < row_texts_.GetCount();
  // With as many pixels as the display shows for the box.
  const double scale = TextMeasure::ScaleOf(this);
  renderer_->Request(path, page, static_cast<int>(std::lround(page_box_.width * scale)),
                     static_cast<int>(std::lround(page_box_.height * scale)), ++request_serial_,
                     has_password ? row_texts_[password_index_] : wxString());
}

void PreviewWindow::AnnouncePage(int page) {
  shown_page_ = page;
  Send(NOTIFY_PREVIEW_PAGE, &page);
  page_field_->ChangeValue(wxString::Format("%d", page));
}

void PreviewWindow::StopRendering() {
  ++request_serial_;
  renderer_->Abandon();
}

void PreviewWindow::OnPageRendered(wxThreadEvent& event) {
  const DomainRenderedPagePtr page = event.GetPayload<DomainRenderedPagePtr>();
  // Answers to earlier requests are dropped; the renderer usually has.
  if (!page || page->GetSerial() != request_serial_) return;
  if (!page->HasPixels()) {
    // A page that cannot be rendered keeps the picture of its own file, and
    // the field and the current page go back to the page it shows.
    if (page_picture_ && picture_file_serial_ == file_serial_) AnnouncePage(picture_page_);
    return;
  }
  const wxImage image(page->GetWidth(), page->GetHeight(), page->TakePixels(), false);
  // The pixels were asked for at the window's scale: drawn one to one.
  page_picture_ = std::make_unique<wxBitmap>(ImageUtil::ScaledBitmap(image, TextMeasure::ScaleOf(this)));
  picture_page_ = page->GetPage();
  picture_path_ = path_index_ < row_texts_.GetCount() ? row_texts_[path_index_] : wxString();
  picture_file_serial_ = file_serial_;
  Refresh(false);
  // On screen now rather than at the next frame.
  Update();
}

wxRect PreviewWindow::GetPictureRect() const {
  if (!page_picture_ || !page_picture_->IsOk()) return wxRect();
  const wxSize size = ImageUtil::LogicalSize(*page_picture_);
  // Centred in the box; the rest of it shows the card.
  return wxRect(page_box_.x + (page_box_.width - size.x) / 2, page_box_.y + (page_box_.height - size.y) / 2,
                size.x, size.y);
}

void PreviewWindow::Draw(wxDC& dc) {
  ZqPieceWindow::Draw(dc);
  const wxRect picture = GetPictureRect();
  if (picture.IsEmpty()) return;
  // The placeholder stands for a page that is not there; a page replaces it.
  if (plain_card_.IsOk()) dc.DrawBitmap(plain_card_, PlaceholderRect().GetPosition(), false);
  dc.DrawBitmap(*page_picture_, picture.GetPosition(), false);
}

void PreviewWindow::OnPaint(wxPaintEvent&) {
  {
    wxBufferedPaintDC dc(this);
    if (GetBackground() == nullptr) {
      dc.SetBackground(wxBrush(GetBackgroundColour()));
      dc.Clear();
    }
    Draw(dc);
  }
  painted_page_ = GetPicturePage();
}

void PreviewWindow::OnFirstPage(wxCommandEvent&) { ShowPage(1); }

void PreviewWindow::OnLastPage(wxCommandEvent&) { ShowPage(page_count_); }

// The buttons count from the page shown, whatever was typed in the field
// and never confirmed.
void PreviewWindow::OnPreviousPage(wxCommandEvent&) {
  if (shown_page_ <= 1 || shown_page_ - 1 > page_count_) return;
  ShowPage(shown_page_ - 1);
}

void PreviewWindow::OnNextPage(wxCommandEvent&) {
  if (shown_page_ < 0 || shown_page_ == INT_MAX || shown_page_ + 1 > page_count_) return;
  ShowPage(shown_page_ + 1);
}

void PreviewWindow::OnPageEntered(wxCommandEvent&) {
  long page = 0;
  if (!page_field_->GetValue().ToLong(&page) || page <= 0 || page > page_count_) {
    MessageUtil::Inform(_("Invalid format or out of range!"), this);
    // The field shows the page the picture shows again.
    page_field_->ChangeValue(wxString::Format("%d", shown_page_));
    return;
  }
  ShowPage(static_cast<int>(page));
}
