/*
 * Builds the output strip on its cut background piece: two radio buttons choose between saving
 * beside each source and a custom folder, with a read-only folder field, Browse, Open, and Start
 * and Stop placed on the same spot. Create makes the controls and then calls SetTexts, which
 * captions them and lays them out, because every position depends on the measured caption and
 * control sizes. The radio handlers and TakeChosenFolder write the option value table. Start, Stop
 * and the source-folder case of Open leave as notifications, and Update swaps and enables controls
 * as conversion and load notifications arrive.
 */
#include "window/output_window.h"

#include <algorithm>

#include <wx/dirdlg.h>
#include <wx/intl.h>

#include "common/file_util.h"
#include "common/image_util.h"
#include "domain/domain_option_values.h"
#include "window/base/dh_radio_button.h"
#include "window/base/dh_word_button.h"
#include "window/base/face_config.h"
#include "window/base/face_style.h"
#include "window/base/message_util.h"
#include "window/base/text_measure.h"
#include "window/report_util.h"

wxIMPLEMENT_DYNAMIC_CLASS(OutputWindow, ZqPieceWindow);

wxBEGIN_EVENT_TABLE(OutputWindow, ZqPieceWindow)
  EVT_BUTTON(OutputWindow::kOpenId, OutputWindow::OnOpen)
  EVT_BUTTON(OutputWindow::kBrowseId, OutputWindow::OnBrowse)
  EVT_DH_RADIO_SELECTED(OutputWindow::kSourceFolderId, OutputWindow::OnSourceFolderChosen)
  EVT_DH_RADIO_SELECTED(OutputWindow::kCustomFolderId, OutputWindow::OnCustomFolderChosen)
  EVT_BUTTON(OutputWindow::kStartId, OutputWindow::OnStart)
  EVT_BUTTON(OutputWindow::kStopId, OutputWindow::OnStop)
wxEND_EVENT_TABLE()

namespace {

const char kDescriptionFontKey[] = "/face/outputwindow/output-description-font";

}  // namespace

bool OutputWindow::Create(wxBitmap* background, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                          const wxSize& size) {
  // Every later GetFaceRect and GetBackground call needs the piece window created first, so a
  // failure returns before any control is made.
  if (!ZqPieceWindow::Create(parent, background, id, pos, size, wxTAB_TRAVERSAL | wxNO_BORDER,
                             wxASCII_STR(wxPanelNameStr))) {
    return false;
  }
  const FaceRect& caption = GetFaceRect("/face/outputwindow/statictext");
  // The caption's top-left corner from the face configuration anchors the layout: LayOutControls
  // measures down from it and Draw paints the caption there.
  caption_position_ = wxPoint(caption.x, caption.y);

  // Both values are set before the buttons join the group and InitSelection runs, so the custom
  // folder starts out chosen.
  source_folder_radio_ = MakeRadio(kSourceFolderId);
  source_folder_radio_->SetValue(false);
  custom_folder_radio_ = MakeRadio(kCustomFolderId);
  custom_folder_radio_->SetValue(true);
  radio_group_.Add(source_folder_radio_).Add(custom_folder_radio_);
  radio_group_.InitSelection();

  // Starts with the stored output folder; in this file only TakeChosenFolder sets its text
  // afterwards.
  folder_field_ = new wxTextCtrl(this, kFolderFieldId, DomainOptionValues::Get(OPTION_OUTPUT_DIR),
                                 wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
  folder_field_->SetBackgroundColour(*wxWHITE);

  browse_button_ = MakeWordButton(kBrowseId, "image/base/small", "/face/base-button/small-button-crop");
  open_button_ = MakeWordButton(kOpenId, "image/base/small", "/face/base-button/small-button-crop");
  start_button_ = MakeWordButton(kStartId, "image/base/big", "/face/base-button/big-button-crop");
  stop_button_ = MakeWordButton(kStopId, "image/base/big", "/face/base-button/big-button-crop");
  // LayOutControls puts Stop where Start is, and it stays hidden until NOTIFY_CONVERT_STARTING
  // arrives.
  stop_button_->Hide();

  SetTexts();
  return true;
}

DhRadioButton* OutputWindow::MakeRadio(wxWindowID id) {
  auto* radio = new DhRadioButton();
  // The radio gets a copy of the pane's background, or an empty bitmap when the pane has none.
  const wxBitmap background = GetBackground() != nullptr ? *GetBackground() : wxBitmap();
  radio->Create(this, id, ImageUtil::MakeRadioBitmap(this, false), ImageUtil::MakeRadioBitmap(this, true),
                background, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
  return radio;
}

DhWordButton* OutputWindow::MakeWordButton(wxWindowID id, const wxString& picture_prefix,
                                           const wxString& crop_key) {
  // The face entry's x and width go to SetBitmaps with the three state pictures, and its y becomes
  // the top of the caption inside the button.
  const FaceRect& slices = GetFaceRect(crop_key);
  auto* button = new DhWordButton(this, id, wxDefaultPosition);
  button->SetBitmaps(ImageUtil::LoadThemeBitmap(picture_prefix + "-normal.png"), slices.x, slices.width,
                     ImageUtil::LoadThemeBitmap(picture_prefix + "-current.png"),
                     ImageUtil::LoadThemeBitmap(picture_prefix + "-pressed.png"));
  if (GetBackground() != nullptr) button->SetBackgroundBitmap(*GetBackground(), DhWordButton::kBackgroundPicture);
  button->SetForegroundColour(FaceStyle::Colour(crop_key + "/textcolour"));
  button->SetTextTop(slices.y);
  return button;
}

void OutputWindow::SetTexts() {
  const wxFont bold = FaceStyle::Font(kDescriptionFontKey, true);
  const wxFont normal = FaceStyle::Font(kDescriptionFontKey, false);
  caption_ = _("Output Folder");
  // The radios use the normal weight of the description font, Browse and Open use its bold, and
  // Start and Stop use a font of their own.
  for (DhRadioButton* radio : {source_folder_radio_, custom_folder_radio_}) radio->SetFont(normal);
  source_folder_radio_->SetCaption(_("Save target file(s) in source folder"), false);
  custom_folder_radio_->SetCaption(_("Customize"), false);
  browse_button_->SetText(_("Browse"), bold);
  open_button_->SetText(_("Open"), bold);
  const wxFont start_font = FaceStyle::Font("/face/outputwindow/start-font", true);
  start_button_->SetText(_("Start "), start_font);
  stop_button_->SetText(_("Stop  "), start_font);
  // Layout comes last because the new captions change the control sizes, so a longer caption in
  // another language moves the field and the buttons.
  LayOutControls();
}

void OutputWindow::LayOutControls() {
  // The radios stack under the caption. With the caption at y 10 and 16 high, and radios 20 high,
  // the source radio lands at 36 and the custom row at 10+16+18+20 = 64, which is 8 pixels below
  // the first radio.
  const int caption_height = TextMeasure::Extent(this, caption_, FaceStyle::Font(kDescriptionFontKey, true)).y;
  const int x = caption_position_.x;
  const int width = GetClientSize().x;

  source_folder_radio_->Move(x, caption_position_.y + caption_height + 10);
  const int row_y = caption_position_.y + caption_height + 18 + source_folder_radio_->GetSize().y;
  custom_folder_radio_->Move(x, row_y);

  // Start and Stop are each right-aligned 20 pixels from the edge, so they share a spot whatever
  // their widths.
  const int start_x = width - 20 - start_button_->GetSize().x;
  const int start_y = GetFaceRect("/face/outputwindow/start-button").y;
  start_button_->Move(start_x, start_y);
  stop_button_->Move(width - 20 - stop_button_->GetSize().x, start_y);

  // In a 600-wide strip with Start 100 wide and both small buttons 60 wide, Start is at 480, Open
  // at 480-60-40 = 380 and Browse at 380-60-10 = 310.
  open_button_->Move(start_x - open_button_->GetSize().x - 40, row_y);
  browse_button_->Move(open_button_->GetPosition().x - browse_button_->GetSize().x - 10, row_y);

  const int field_x = x + custom_folder_radio_->GetSize().x + 10;
  // With the custom radio at x 20 and 80 wide, the field runs from 110 to 300, which gives a width
  // of 190; it is clamped to 0 when Browse crowds it out.
  const int field_width = std::max(0, browse_button_->GetPosition().x - 10 - field_x);
  folder_field_->SetSize(field_x, row_y, field_width, GetFaceRect("/face/outputwindow/textctrl").height);
}

void OutputWindow::Relabel() {
  SetTexts();
  Refresh(false);
}

wxBitmap OutputWindow::GetStartBitmap() const { return start_button_->GetLabelledBitmap(); }

void OutputWindow::Draw(wxDC& dc) {
  // The caption is painted rather than held by a control. The piece is drawn first and the bold
  // text goes over it in transparent mode, so the piece shows through.
  ZqPieceWindow::Draw(dc);
  dc.SetFont(FaceStyle::Font(kDescriptionFontKey, true));
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.DrawText(caption_, caption_position_);
}

void OutputWindow::Update(CjxSubject* subject, void*) {
  // Conversion codes swap Start and Stop and lock the options. Load codes disable both big buttons
  // and the radios while files load, and any other code is ignored.
  switch (subject->GetCode()) {
    case NOTIFY_CONVERT_ENDED:
      start_button_->Enable();
      start_button_->Show();
      stop_button_->Hide();
      break;
    case NOTIFY_CONVERT_STARTING:
      start_button_->Hide();
      stop_button_->Enable();
      stop_button_->Show();
      break;
    case NOTIFY_CONVERT_LOCK:
      EnableOptions(false);
      browse_button_->Disable();
      break;
    case NOTIFY_CONVERT_UNLOCK:
      EnableOptions(true);
      // Browse comes back only in custom folder mode, matching what the radio handlers set.
      browse_button_->Enable(IsCustomFolderMode());
      break;
    case NOTIFY_LOAD_STARTED:
      start_button_->Disable();
      stop_button_->Disable();
      EnableOptions(false);
      break;
    case NOTIFY_LOAD_FINISHED:
      start_button_->Enable();
      stop_button_->Enable();
      EnableOptions(true);
      break;
    default:
      break;
  }
}

void OutputWindow::EnableOptions(bool enable) {
  source_folder_radio_->Enable(enable);
  custom_folder_radio_->Enable(enable);
}

bool OutputWindow::IsCustomFolderMode() const { return custom_folder_radio_->GetValue(); }

// The button swap waits for NOTIFY_CONVERT_STARTING rather than happening here.
void OutputWindow::OnStart(wxCommandEvent&) { Send(NOTIFY_START_ALL); }

void OutputWindow::OnStop(wxCommandEvent&) {
  // Disabled before anything else: a second press cannot reach the list.
  stop_button_->Disable();
  Send(NOTIFY_STOP);
}

void OutputWindow::OnSourceFolderChosen(wxCommandEvent&) {
  browse_button_->Disable();
  folder_field_->Disable();
  // The choice takes effect through the option table at once, not through the radio's state.
  DomainOptionValues::Set(OPTION_SAVE_IN_SOURCE_DIR, "1");
}

void OutputWindow::OnCustomFolderChosen(wxCommandEvent&) {
  browse_button_->Enable();
  folder_field_->Enable();
  DomainOptionValues::Set(OPTION_SAVE_IN_SOURCE_DIR, "0");
}

void OutputWindow::OnBrowse(wxCommandEvent&) {
  wxString start = folder_field_->GetValue();
  // The dialog never opens in a folder that is gone.
  if (!wxDirExists(start)) start.clear();
  // Cancel leaves both the field and the option as they were.
  wxDirDialog dialog(this, _("Select an output folder."), start, 0);
  if (dialog.ShowModal() == wxID_CANCEL) return;
  TakeChosenFolder(dialog.GetPath());
}

bool OutputWindow::TakeChosenFolder(const wxString& chosen) {
  wxString path = chosen;
  // Backslashes become forward slashes before the check and before storing, so "C:\out\pdf" is
  // kept as "C:/out/pdf".
  path.Replace("\\", "/");
  // A refused folder changes nothing: the field and the option keep their old values and the
  // caller gets false.
  if (!FileUtil::CanWriteInFolder(path)) {
    MessageUtil::Inform(_("The folder is unwritable, please choose another one!"));
    return false;
  }
  // The field and the option are updated together, so the field shows the folder that is stored.
  folder_field_->SetValue(path);
  DomainOptionValues::Set(OPTION_OUTPUT_DIR, path);
  return true;
}

void OutputWindow::OnOpen(wxCommandEvent&) {
  // In source-folder mode there is no single folder to open, so the request goes out as a
  // notification.
  if (source_folder_radio_->GetValue()) {
    Send(NOTIFY_OPEN_SOURCE_FOLDER);
    return;
  }
  const wxString folder = folder_field_->GetValue();
  // An empty field, or a folder that no longer exists, gets a note instead of being opened.
  if (!folder.empty() && FileUtil::PathExists(folder)) {
    ReportUtil::OpenFolder(folder);
    return;
  }
  MessageUtil::Note(_("Output directory doesn't exist."));
}
