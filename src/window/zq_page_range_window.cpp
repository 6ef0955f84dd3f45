/*
 * Builds the page-range pane's controls on the skin, lays them out from the current language's
 * texts, and keeps its three choices in step with the file list and the preview. Update takes the
 * list's and preview's notifications, FollowRow turns a row's pages text into the choice that
 * describes it, and the radio and Ok handlers pass the user's choice on with Send. The range field
 * and Ok follow the Range choice through EnableRangeInput, while EnableControls governs all of
 * them: a conversion lock greys everything, and an unlock gives the controls back only as far as
 * file_chosen_ allows. SetTexts must run after every control exists, since it measures each
 * control to place the next.
 */
#include "window/zq_page_range_window.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/pen.h>
#include <wx/textctrl.h>

#include "common/image_util.h"
#include "domain/file_cell_info.h"
#include "domain/page_range.h"
#include "window/base/dh_radio_button.h"
#include "window/base/dh_static_text.h"
#include "window/base/dh_word_button.h"
#include "window/base/face_config.h"
#include "window/base/face_style.h"

// Enter in the range field and a press on Ok both end in OnRangeConfirmed; Enter raises the
// text-enter event only because the field is made with wxTE_PROCESS_ENTER.
wxBEGIN_EVENT_TABLE(ZqPageRangeWindow, ZqPieceWindow)
  EVT_DH_RADIO_SELECTED(ZqPageRangeWindow::kAllId, ZqPageRangeWindow::OnAllChosen)
  EVT_DH_RADIO_SELECTED(ZqPageRangeWindow::kCurrentId, ZqPageRangeWindow::OnCurrentChosen)
  EVT_DH_RADIO_SELECTED(ZqPageRangeWindow::kRangeId, ZqPageRangeWindow::OnRangeChosen)
  EVT_TEXT_ENTER(ZqPageRangeWindow::kRangeFieldId, ZqPageRangeWindow::OnRangeConfirmed)
  EVT_BUTTON(ZqPageRangeWindow::kOkId, ZqPageRangeWindow::OnRangeConfirmed)
wxEND_EVENT_TABLE()

namespace {

// Face description entries read through FaceStyle and GetFaceRect; the small-button entry also
// names the Ok caption's colour, with "/textcolour" appended.
const char kTitleFontKey[] = "/face/pagerange-window/title-font";
const char kRadioFontKey[] = "/face/pagerange-window/radio-font";
const char kDescriptionFontKey[] = "/face/pagerange-window/description-font";
const char kSmallButtonKey[] = "/face/base-button/small-button-crop";
// Height in pixels of the range field, whose row also holds the Range radio and the Ok button at
// the same top.
constexpr int kFieldHeight = 22;
// Gap in pixels kept between the pane's right edge and both the Ok button and the description.
constexpr int kRightMargin = 4;

}  // namespace

bool ZqPageRangeWindow::Create(wxWindow* parent, wxBitmap* background, wxWindowID id, const wxPoint& pos,
                               const wxSize& size) {
  // On failure no child control is made and the background is not taken over.
  if (!ZqPieceWindow::Create(parent, background, id, pos, size, wxTAB_TRAVERSAL | wxNO_BORDER,
                             wxASCII_STR(wxPanelNameStr))) {
    return false;
  }
  // Until the preview reports a page, Current means page 1.
  current_page_ = 1;
  // One pair of radio pictures is made here and given to all three buttons.
  const wxBitmap unselected = ImageUtil::MakeRadioBitmap(this, false);
  const wxBitmap selected = ImageUtil::MakeRadioBitmap(this, true);
  all_radio_ = MakeRadio(kAllId, unselected, selected);
  // All starts selected, which is why the field and Ok start disabled below.
  all_radio_->SetValue(true);
  range_radio_ = MakeRadio(kRangeId, unselected, selected);
  current_radio_ = MakeRadio(kCurrentId, unselected, selected);
  // The group is built only after All was set, and InitSelection runs once all three buttons are
  // in it.
  radio_group_.Add(all_radio_).Add(range_radio_).Add(current_radio_);
  radio_group_.InitSelection();

  range_field_ = new wxTextCtrl(this, kRangeFieldId, wxString(), wxDefaultPosition, wxDefaultSize,
                                wxTE_PROCESS_ENTER);
  range_field_->SetBackgroundColour(*wxWHITE);
  range_field_->Disable();
  ok_button_ = MakeOkButton();
  ok_button_->Disable();

  // Both labels get their text, font and size later, in SetTexts; they draw on the pane's own
  // background.
  title_ = new DhStaticText(this, wxID_ANY, wxString());
  title_->SetBackground(GetBackground());
  description_ = new DhStaticText(this, wxID_ANY, wxString());
  description_->SetBackground(GetBackground());
  // Every control exists by now, which SetTexts needs because it sizes and places each control
  // from the others.
  SetTexts();
  return true;
}

DhRadioButton* ZqPageRangeWindow::MakeRadio(wxWindowID id, const wxBitmap& unselected, const wxBitmap& selected) {
  auto* radio = new DhRadioButton();
  // Without a pane background, an empty wxBitmap is passed as the radio's background.
  const wxBitmap background = GetBackground() != nullptr ? *GetBackground() : wxBitmap();
  radio->Create(this, id, unselected, selected, background, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
  return radio;
}

// A skinned button like the other small ones of the window: a native push
// button cannot show its caption at the row's height of 22 pixels.
DhWordButton* ZqPageRangeWindow::MakeOkButton() {
  // The entry's x and width go to SetBitmaps along with the three pictures, and its y becomes the
  // caption's top.
  const FaceRect& slices = GetFaceRect(kSmallButtonKey);
  auto* button = new DhWordButton(this, kOkId, wxDefaultPosition);
  button->SetBitmaps(ImageUtil::LoadThemeBitmap("image/base/small-normal.png"), slices.x, slices.width,
                     ImageUtil::LoadThemeBitmap("image/base/small-current.png"),
                     ImageUtil::LoadThemeBitmap("image/base/small-pressed.png"));
  // The button is drawn over the pane's skin only when the pane has one.
  if (GetBackground() != nullptr) button->SetBackgroundBitmap(*GetBackground(), DhWordButton::kBackgroundPicture);
  button->SetForegroundColour(FaceStyle::Colour(wxString(kSmallButtonKey) + "/textcolour"));
  button->SetTextTop(slices.y);
  return button;
}

void ZqPageRangeWindow::SetLabelText(DhStaticText* label, const wxString& text, const wxFont& font) {
  label->SetFont(font);
  label->SetForegroundColour(*wxBLACK);
  label->SetLabel(text);
  // Drops the cached best size, so that GetBestSize measures the new text and font rather than
  // returning the label's old size.
  label->InvalidateBestSize();
  label->SetSize(label->GetBestSize());
}

// Places everything from the top down, each row from the measured sizes of the row above: the
// title at (20, 0), the radios 4 pixels under it, the Range row 4 below those and the description
// 4 below the field. For example, a title 16 high and radios 18 high put the radios at y 20, the
// Range row at 42 and the description at 68.
void ZqPageRangeWindow::SetTexts() {
  const wxSize pane = GetClientSize();
  SetLabelText(title_, _("Page Range"), FaceStyle::Font(kTitleFontKey, false));
  title_->Move(20, 0);

  const wxFont radio_font = FaceStyle::Font(kRadioFontKey, false);
  // The fonts are set before the captions so that each caption is sized in the font it is shown
  // in.
  for (DhRadioButton* radio : {all_radio_, current_radio_, range_radio_}) radio->SetFont(radio_font);
  all_radio_->SetCaption(_("All"), false);
  current_radio_->SetCaption(_("Current"), false);
  range_radio_->SetCaption(_("Range"), false);
  const int radio_y = title_->GetSize().y + 4;
  all_radio_->Move(14, radio_y);
  // Current's x is All's width plus 34, so with All at x 14 the two keep a 20-pixel gap.
  current_radio_->Move(all_radio_->GetSize().x + 34, radio_y);
  const int range_y = radio_y + all_radio_->GetSize().y + 4;
  range_radio_->Move(14, range_y);

  ok_button_->SetText(_("Ok"), FaceStyle::Font(kRadioFontKey, true));
  // Right-aligned: this needs Ok's width, which is known only after SetText has sized it.
  ok_button_->Move(pane.x - kRightMargin - ok_button_->GetSize().x, range_y);

  const int field_x = range_radio_->GetPosition().x + range_radio_->GetSize().x + 20;
  // The field fills the space from 20 pixels past the Range caption to 4 pixels before Ok, and
  // std::max keeps its width at 0 in a narrow pane. For example, field_x 90 with Ok at x 200 gives
  // a width of 106.
  range_field_->SetSize(field_x, range_y, std::max(0, ok_button_->GetPosition().x - 4 - field_x), kFieldHeight);
  range_field_->SetToolTip(_("Press Enter to confirm "));

  const int description_y = range_y + range_field_->GetSize().y + 4;
  SetLabelText(description_,
               _("Enter page numbers and/or page ranges\nseparated by commas, for example:\n1,3,4,5-10."),
               FaceStyle::Font(kDescriptionFontKey, false));
  // Kept inside the pane, clear of the frame's bottom lines.
  const wxSize room(std::max(0, pane.x - 14 - kRightMargin), std::max(0, pane.y - 2 - description_y));
  // For example, a 240 by 150 pane with the description at y 68 gives a room of 222 by 80.
  description_->SetSize(14, description_y, room.x, room.y);
  ShrinkToFit(description_, room);
}

void ZqPageRangeWindow::ShrinkToFit(DhStaticText* label, const wxSize& room) {
  // Large desktop text (a text scale above 1) may not fit the skin's box:
  // smaller type rather than a lost last line.
  constexpr double kSmallestPoints = 6.0;
  // Measures the label's multi-line text on a client DC and takes off half a point per pass until
  // it fits the room in both width and height. It stops at 6 points even if the text still does
  // not fit, and the font is applied only once, at the end. For example, 9-point text that first
  // fits at 7.5 points takes three passes.
  wxFont font = label->GetFont();
  for (;;) {
    wxClientDC dc(label);
    dc.SetFont(font);
    wxCoord width = 0;
    wxCoord height = 0;
    dc.GetMultiLineTextExtent(label->GetLabel(), &width, &height);
    if ((width <= room.x && height <= room.y) || font.GetFractionalPointSize() <= kSmallestPoints) break;
    font.SetFractionalPointSize(font.GetFractionalPointSize() - 0.5);
  }
  label->SetFont(font);
}

void ZqPageRangeWindow::Relabel() {
  SetTexts();
  // Refresh(false) repaints without erasing the background first.
  Refresh(false);
}

void ZqPageRangeWindow::EnableControls(bool enable) {
  for (DhRadioButton* radio : {all_radio_, current_radio_, range_radio_}) radio->Enable(enable);
  // The field and Ok come on only when enabling with Range chosen, so any disable greys them too.
  EnableRangeInput(enable && range_radio_->GetValue());
}

void ZqPageRangeWindow::EnableRangeInput(bool enable) {
  range_field_->Enable(enable);
  ok_button_->Enable(enable);
}

void ZqPageRangeWindow::SetRowTextIndices(int pages_index, int page_count_index) {
  // Negative indices clamp to 0; an index past a row's texts reads as an empty pages text or a
  // page count of 0 in Update.
  pages_index_ = static_cast<size_t>(std::max(0, pages_index));
  page_count_index_ = static_cast<size_t>(std::max(0, page_count_index));
}

void ZqPageRangeWindow::Update(CjxSubject* subject, void* payload) {
  // The payload's type depends on the code: a FileCellInfo for removal, click and cell change, an
  // int for the preview page; lock and unlock use no payload.
  switch (subject->GetCode()) {
    case NOTIFY_ROWS_REMOVED:
      OnRowsRemoved(static_cast<const FileCellInfo*>(payload)->GetRow());
      break;
    case NOTIFY_CONVERT_LOCK:
      EnableControls(false);
      break;
    case NOTIFY_ROW_CLICKED: {
      const auto* clicked = static_cast<const FileCellInfo*>(payload);
      const wxArrayString& texts = clicked->GetRowTexts();
      file_chosen_ = true;
      shown_row_ = clicked->GetRow();
      // The page count is 0 when the index is past the row's texts, and wxAtoi also gives 0 for
      // non-numeric text.
      shown_page_count_ = page_count_index_ < texts.GetCount() ? wxAtoi(texts[page_count_index_]) : 0;
      EnableControls(true);
      FollowRow(pages_index_ < texts.GetCount() ? texts[pages_index_] : wxString(), shown_page_count_);
      break;
    }
    case NOTIFY_CELL_CHANGING: {
      // Called after the frame checked the edit: an accepted one is final.
      const auto* change = static_cast<const FileCellInfo*>(payload);
      // Only an accepted edit of the shown row's pages column moves the choice, and it reuses the
      // page count kept from the click.
      if (change->GetAllow() && change->GetRow() == shown_row_ &&
          change->GetColumn() == static_cast<int>(pages_index_)) {
        FollowRow(change->GetText(), shown_page_count_);
      }
      break;
    }
    case NOTIFY_CONVERT_UNLOCK:
      // If rows were removed since the last click, the controls stay grey after the conversion.
      EnableControls(file_chosen_);
      break;
    case NOTIFY_PREVIEW_PAGE:
      // Only stored: the choice shown changes with the next FollowRow, not now.
      current_page_ = *static_cast<int*>(payload);
      break;
    default:
      break;
  }
}

// Any removal clears the chosen file and greys the controls until a row is clicked again. For
// example, removing row 2 while row 5 is shown makes row 4 the shown row, and removing the shown
// row or all rows leaves none (-1).
void ZqPageRangeWindow::OnRowsRemoved(int row) {
  file_chosen_ = false;
  EnableControls(false);
  // The row shown may have moved up; an edit of it still moves the choice.
  if (row == shown_row_ || row == FileCellInfo::kAllRows)
    shown_row_ = -1;
  else if (row < shown_row_)
    --shown_row_;
}

void ZqPageRangeWindow::FollowRow(const wxString& pages, int page_count) {
  const std::vector<int> listed = ListPages(pages, page_count);
  // Each page ListPages returns is marked in a table indexed 1 to page_count. All is shown when
  // every page of a non-empty file is marked, Current when the list is exactly the preview's page,
  // and Range otherwise. For a 3-page file, "1-3" gives All, "2" with the preview on page 2 gives
  // Current, and "1,3" gives Range.
  std::vector<bool> named(static_cast<size_t>(std::max(0, page_count)) + 1, false);
  for (int page : listed) named[static_cast<size_t>(page)] = true;
  // A page listed twice is marked only once, so duplicates cannot make up the count.
  const bool whole_file = page_count > 0 && std::count(named.begin() + 1, named.end(), true) == page_count;
  DhRadioButton* choice = range_radio_;
  if (whole_file)
    choice = all_radio_;
  else if (listed.size() == 1 && listed.front() == current_page_)
    choice = current_radio_;
  choice->SetValue(true);
  // ChangeValue replaces the text without raising a text-changed event.
  range_field_->ChangeValue(pages);
  // The input follows Range only while the radio itself is enabled, so a row followed while the
  // controls are grey keeps the field and Ok grey.
  EnableRangeInput(choice == range_radio_ && range_radio_->IsEnabled());
}

void ZqPageRangeWindow::Draw(wxDC& dc) {
  ZqPieceWindow::Draw(dc);
  // An etched frame open on the right, broken by the title.
  const wxSize pane = GetClientSize();
  const wxPoint title = title_->GetPosition();
  const wxSize title_size = title_->GetSize();
  // Each dark line has a white line one pixel below it; the top line runs at the title's vertical
  // middle, from x 0 to the title's left and again from 2 pixels past its right end.
  const int middle = title.y + title_size.y / 2;
  const wxPen light(*wxWHITE, 1, wxPENSTYLE_SOLID);
  auto dark_line = [&dc](int x1, int y1, int x2, int y2) {
    dc.SetPen(*wxGREY_PEN);
    dc.DrawLine(x1, y1, x2, y2);
  };
  auto light_line = [&dc, &light](int x1, int y1, int x2, int y2) {
    dc.SetPen(light);
    dc.DrawLine(x1, y1, x2, y2);
  };
  dark_line(0, middle, title.x, middle);
  light_line(0, middle + 1, title.x, middle + 1);
  dark_line(title.x + title_size.x + 2, middle, pane.x - 2, middle);
  light_line(title.x + title_size.x + 2, middle + 1, pane.x - 2, middle + 1);
  dark_line(0, middle, 0, pane.y - 2);
  dark_line(0, pane.y - 2, pane.x - 2, pane.y - 2);
  light_line(0, pane.y - 1, pane.x - 2, pane.y - 1);
}

void ZqPageRangeWindow::OnAllChosen(wxCommandEvent&) {
  // All and Current take effect at once, with no confirmation.
  Send(NOTIFY_RANGE_ALL);
  EnableRangeInput(false);
}

void ZqPageRangeWindow::OnCurrentChosen(wxCommandEvent&) {
  // The payload is the address of current_page_, the page the preview showed last.
  Send(NOTIFY_RANGE_CURRENT, &current_page_);
  EnableRangeInput(false);
}

void ZqPageRangeWindow::OnRangeChosen(wxCommandEvent&) {
  EnableRangeInput(true);
  // Nothing is applied before the text is confirmed; the user types now.
  range_field_->SetFocus();
}

void ZqPageRangeWindow::OnRangeConfirmed(wxCommandEvent&) {
  // The text is sent exactly as typed, through the address of a local copy; checking it is left to
  // the receiver.
  wxString text = range_field_->GetValue();
  Send(NOTIFY_RANGE_TEXT, &text);
}
