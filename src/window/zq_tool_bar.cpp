/*
 * Builds the tool bar's four skinned buttons from face entries and theme pictures, captions them
 * and places them left to right, and turns each press into a notification sent with Send. Update
 * greys all four while a conversion is locked or a load runs, and gives them back at unlock or at
 * the end of the load. Relabel redoes the captions and the placement after a language change,
 * because each caption's width moves the buttons after it.
 */
#include "window/zq_tool_bar.h"

#include <wx/intl.h>

#include "common/image_util.h"
#include "window/base/dh_word_button.h"
#include "window/base/face_config.h"
#include "window/base/face_style.h"

wxBEGIN_EVENT_TABLE(ZqToolBar, ZqPieceWindow)
  EVT_BUTTON(ZqToolBar::kAddFileId, ZqToolBar::OnAddFile)
  EVT_BUTTON(ZqToolBar::kAddFolderId, ZqToolBar::OnAddFolder)
  EVT_BUTTON(ZqToolBar::kDeleteId, ZqToolBar::OnDelete)
  EVT_BUTTON(ZqToolBar::kClearAllId, ZqToolBar::OnClearAll)
wxEND_EVENT_TABLE()

ZqToolBar::ZqToolBar(wxBitmap* background, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                     const wxSize& size, long style) {
  Create(background, parent, id, pos, size, style);
}

bool ZqToolBar::Create(wxBitmap* background, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                       const wxSize& size, long style) {
  // On failure no button is made.
  if (!ZqPieceWindow::Create(parent, background, id, pos, size, style, wxASCII_STR(wxPanelNameStr))) {
    return false;
  }
  add_file_button_ = MakeButton(kAddFileId, "add-file");
  add_folder_button_ = MakeButton(kAddFolderId, "add-folder");
  delete_button_ = MakeButton(kDeleteId, "delete");
  clear_all_button_ = MakeButton(kClearAllId, "clear-all");
  // Captions come before placement, since each button's width depends on its caption.
  SetLabels();
  return true;
}

// `name` names the button's face entries ("/face/toolbar/<name>-image...")
// and pictures ("image/toolbar/<name>-normal.png" ...).
DhWordButton* ZqToolBar::MakeButton(int id, const wxString& name) {
  const wxString entry = "/face/toolbar/" + name + "-image";
  const FaceRect& slices = GetFaceRect(entry);
  const wxString pictures = "image/toolbar/" + name;
  auto* button = new DhWordButton;
  button->Create(this, id, wxDefaultPosition);
  button->SetBitmaps(ImageUtil::LoadThemeBitmap(pictures + "-normal.png"), slices.x, slices.width,
                     ImageUtil::LoadThemeBitmap(pictures + "-current.png"),
                     ImageUtil::LoadThemeBitmap(pictures + "-pressed.png"));
  if (GetBackground() != nullptr) button->SetBackgroundBitmap(*GetBackground(), DhWordButton::kBackgroundPicture);
  button->SetForegroundColour(FaceStyle::Colour(entry + "/textcolour"));
  // The caption's top comes from the y of a separate offsety entry, while the image entry's x and
  // width go to SetBitmaps.
  button->SetTextTop(GetFaceRect(entry + "/offsety").y);
  return button;
}

void ZqToolBar::SetLabels() {
  const FaceRect& font_entry = GetFaceRect("/face/toolbar/font");
  // The font entry's x, when non-zero, is passed to Font as its second argument.
  const wxFont font = FaceStyle::Font("/face/toolbar/font", font_entry.x != 0);
  add_file_button_->SetText(_("Add File"), font);
  add_folder_button_->SetText(_("Add Folder"), font);
  delete_button_->SetText(_("Delete"), font);
  clear_all_button_->SetText(_("Clear All"), font);
  PlaceButtons();
}

void ZqToolBar::PlaceButtons() {
  // layout.x is the first button's left and layout.width the gap between buttons, all at y 0. For
  // example, x 6, a gap of 4 and buttons 60 and 70 wide put the first two at x 6 and 70 and the
  // third at 144.
  const FaceRect& layout = GetFaceRect("/face/toolbar/layout");
  int x = layout.x;
  for (DhWordButton* button : {add_file_button_, add_folder_button_, delete_button_, clear_all_button_}) {
    button->Move(x, 0);
    x += button->GetSize().x + layout.width;
  }
}

void ZqToolBar::Relabel() {
  SetLabels();
  Refresh(false);
}

// Any other id gives nullptr.
DhWordButton* ZqToolBar::GetButton(int id) const {
  switch (id) {
    case kAddFileId: return add_file_button_;
    case kAddFolderId: return add_folder_button_;
    case kDeleteId: return delete_button_;
    case kClearAllId: return clear_all_button_;
    default: return nullptr;
  }
}

void ZqToolBar::EnableButtons(bool enable) {
  for (DhWordButton* button : {add_file_button_, add_folder_button_, delete_button_, clear_all_button_})
    button->Enable(enable);
}

void ZqToolBar::Update(CjxSubject* subject, void*) {
  // Starts and ends are paired, lock with unlock and load start with load finish; the payload is
  // not used.
  switch (subject->GetCode()) {
    case NOTIFY_CONVERT_LOCK:
    case NOTIFY_LOAD_STARTED:
      EnableButtons(false);
      break;
    case NOTIFY_CONVERT_UNLOCK:
    case NOTIFY_LOAD_FINISHED:
      EnableButtons(true);
      break;
    default:
      break;
  }
}

// Each press only sends a notification; nothing here changes the list.
void ZqToolBar::OnAddFile(wxCommandEvent&) { Send(NOTIFY_ADD_FILES); }

void ZqToolBar::OnAddFolder(wxCommandEvent&) { Send(NOTIFY_ADD_FOLDER); }

void ZqToolBar::OnDelete(wxCommandEvent&) { Send(NOTIFY_DELETE); }

void ZqToolBar::OnClearAll(wxCommandEvent&) { Send(NOTIFY_CLEAR_ALL); }
