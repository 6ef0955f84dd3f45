#include "window/main_frame_raz2odavo.h"

#include <wx/accel.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/textdlg.h>

#include "common/app_util.h"
#include "common/image_util.h"
#include "domain/domain_convert_pdf.h"
#include "domain/domain_convert_raz2odavo.h"
#include "domain/domain_option_values.h"
#include "domain/domain_run_summary.h"
#include "domain/file_cell_info.h"
#include "domain/file_row_info.h"
#include "domain/page_range.h"
#include "domain/service/pdf_service.h"
#include "window/base/face_config.h"
#include "window/base/face_style.h"
#include "window/base/gtk/stock_button_labels.h"
#include "window/base/message_util.h"
#include "window/base/text_measure.h"
#include "window/base/title_window.h"
#include "window/base/xy_grid.h"
#include "window/output_window.h"
#include "window/preference_dialog.h"
#include "window/preview_window.h"
#include "window/report_util.h"
#include "window/run_end_notice.h"
#include "window/select_window.h"
#include "window/zq_page_range_window.h"
#include "window/zq_menu_bar.h"
#include "window/zq_tool_bar.h"

wxIMPLEMENT_DYNAMIC_CLASS(MainFrameRAZ2ODAVO, MainFrame);

MainFrameRAZ2ODAVO::MainFrameRAZ2ODAVO() : run_end_notice_(std::make_unique<RunEndNotice>(this)) {}

MainFrameRAZ2ODAVO::~MainFrameRAZ2ODAVO() = default;

namespace {

const char kScreenPicture[] = "image/screen1.png";
const char* const kOutputTypes[] = {"JPG", "TIF", "PNG", "BMP", "GIF", "WEBP"};

struct ColumnSpec {
  int width;
  int kind;
  bool hidden;
};

// In column order: File Name, Size, Total Pages, Output Type, Selected
// Page, Status, Source Path, Source Dir, Output Name, and the password of a
// protected file (never shown).
const ColumnSpec kColumns[] = {
    {120, SelectWindow::kReadOnlyText, false}, {60, SelectWindow::kReadOnlyText, false},
    {80, SelectWindow::kReadOnlyText, false},  {90, SelectWindow::kOutputType, false},
    {90, SelectWindow::kEditableText, false},  {90, SelectWindow::kStatus, false},
    {0, SelectWindow::kReadOnlyText, true},    {0, SelectWindow::kReadOnlyText, true},
    {0, SelectWindow::kReadOnlyText, true},    {0, SelectWindow::kReadOnlyText, true}};

wxRect FaceRectangle(const wxString& key) {
  const FaceRect& entry = GetFaceRect(key);
  return wxRect(entry.x, entry.y, entry.width, entry.height);
}

// The leading decimal number of a text, 0 without digits.
int LeadingNumber(const wxString& text) {
  long value = 0;
  wxString digits;
  for (wxUniChar c : text) {
    if (c < '0' || c > '9') break;
    digits += c;
  }
  return digits.ToLong(&value) ? static_cast<int>(value) : 0;
}

}  // namespace

bool MainFrameRAZ2ODAVO::Create(wxWindowID id, const wxString& title) {
  SetLanguage(LoadLanguageSetting());
  if (!CreateSkinned(id, ImageUtil::NewThemeBitmap(kScreenPicture), title)) return false;
  if (!CreatePanes()) return false;

  DomainOptionValues::Set(OPTION_STATUS_COLUMN, "5");
  DomainOptionValues::Set(OPTION_OUTPUT_TYPE, "0");
  select_window_->SetDriver(new DomainConvertRAZ2ODAVO);
  CreateFileListColumns();
  ConnectObservers();

  Fit();
  PlaceInWorkArea();
  PrepareGuideIcons();
  select_window_->Bind(wxEVT_PAINT, &MainFrameRAZ2ODAVO::DrawGuide, this);
  SetUpShortcuts();
  keyboard_.Attach(this);
  // Once the window is there: a settings file that could not be read or
  // cannot be saved is told about.
  CallAfter([] { ReportUtil::TellSettingsProblems(); });
  return true;
}

wxBitmap* MainFrameRAZ2ODAVO::CutPiece(const wxRect& rect) const {
  return ImageUtil::NewCroppedBitmap(*GetBackground(), rect.x, rect.y, rect.width, rect.height);
}

bool MainFrameRAZ2ODAVO::CreateCommandPanes() {
  const int screen_width = ImageUtil::LogicalSize(*GetBackground()).x;
  const FaceRect& menu = GetFaceRect("/face/menubar");
  menu_bar_ = new ZqMenuBar;
  // Its language menu checks the language the frame started with.
  menu_bar_->SetLanguage(GetLanguage());
  if (!menu_bar_->Create(CutPiece(wxRect(menu.x, menu.y, screen_width - menu.x, menu.height)), background_pane_,
                         kMenuBarId, wxPoint(menu.x, menu.y), wxTAB_TRAVERSAL | wxNO_BORDER)) {
    return false;
  }
  const wxRect tool_rect = FaceRectangle("/face/toolbar");
  tool_bar_ = new ZqToolBar;
  return tool_bar_->Create(CutPiece(tool_rect), background_pane_, kToolBarId, tool_rect.GetPosition(),
                           tool_rect.GetSize(), wxTAB_TRAVERSAL | wxNO_BORDER);
}

bool MainFrameRAZ2ODAVO::CreatePanes() {
  const wxSize screen = ImageUtil::LogicalSize(*GetBackground());
  // The background pane holds every other pane and paints what lies
  // between them.
  background_pane_ = new ZqPieceWindow(this, new wxBitmap(*GetBackground()), kBackgroundId, wxPoint(0, 0), screen,
                                       wxTAB_TRAVERSAL | wxNO_BORDER);

  const FaceRect& title = GetFaceRect("/face/titlebar");
  const wxRect title_rect(0, title.y, screen.x, title.height);
  title_window_ = new TitleWindow(CutPiece(title_rect), background_pane_, kTitleBarId, title_rect.GetPosition(),
                                  title_rect.GetSize(), wxNO_BORDER);

  // The menu bar and the tool bar sit on the strips under the title; the
  // page range and preview panes in the right column.
  if (!CreateCommandPanes()) return false;

  const int output_y = GetFaceRect("/face/outputwindow").y;
  const wxRect output_rect(0, output_y, screen.x, screen.y - output_y);
  output_window_ = new OutputWindow;
  if (!output_window_->Create(CutPiece(output_rect), background_pane_, kOutputWindowId,
                              output_rect.GetPosition(), output_rect.GetSize())) {
    return false;
  }
  if (!CreatePreviewPanes()) return false;

  const wxRect list_rect = FaceRectangle("/face/selectwidow");
  select_window_ = new SelectWindow;
  return select_window_->Create(CutPiece(list_rect), background_pane_, kFileListId, list_rect.GetPosition(),
                                list_rect.GetSize(), wxTAB_TRAVERSAL | wxNO_BORDER);
}

bool MainFrameRAZ2ODAVO::CreatePreviewPanes() {
  const wxRect preview_rect = FaceRectangle("/face/preview-window");
  preview_window_ = new PreviewWindow;
  if (!preview_window_->Create(CutPiece(preview_rect), background_pane_, wxID_ANY, preview_rect.GetPosition(),
                               preview_rect.GetSize(), wxNO_BORDER)) {
    return false;
  }
  preview_window_->SetRowTextIndices(DomainConvertPDF::kColumnSourcePath, DomainConvertPDF::kColumnTotalPages,
                                     DomainConvertPDF::kColumnPassword);
  preview_window_->EnableControls(false);

  const wxRect range_rect = FaceRectangle("/face/pagerange-window");
  page_range_window_ = new ZqPageRangeWindow;
  if (!page_range_window_->Create(background_pane_, CutPiece(range_rect), wxID_ANY, range_rect.GetPosition(),
                                  range_rect.GetSize())) {
    return false;
  }
  page_range_window_->SetRowTextIndices(DomainConvertPDF::kColumnSelectedPage, DomainConvertPDF::kColumnTotalPages);
  page_range_window_->EnableControls(false);
  return true;
}

void MainFrameRAZ2ODAVO::CreateFileListColumns() {
  for (const ColumnSpec& column : kColumns) select_window_->AddColumn(wxString(), column.width, column.kind, column.hidden);
  SetColumnLabels(_("Output Type"));
  for (const char* type : kOutputTypes) select_window_->AddChoice(type);
  // Two files of one name from different folders are told apart by it.
  select_window_->SetToolTipColumn(DomainConvertPDF::kColumnFileName, DomainConvertPDF::kColumnSourcePath);
}

void MainFrameRAZ2ODAVO::ConnectObservers() {
  select_window_->Attach(output_window_);
  select_window_->Attach(tool_bar_);
  select_window_->Attach(menu_bar_);
  select_window_->Attach(title_window_);
  select_window_->Attach(this);
  select_window_->Attach(preview_window_);
  select_window_->Attach(page_range_window_);
  preview_window_->Attach(select_window_);
  preview_window_->Attach(page_range_window_);
  page_range_window_->Attach(this);
  output_window_->Attach(select_window_);
  output_window_->Attach(this);
  tool_bar_->Attach(select_window_);
  tool_bar_->Attach(this);
  menu_bar_->Attach(select_window_);
  menu_bar_->Attach(this);
}

void MainFrameRAZ2ODAVO::SetUpShortcuts() {
  wxAcceleratorEntry entries[] = {
      {wxACCEL_CTRL, 'O', kAddFilesKey},
      {wxACCEL_CTRL | wxACCEL_SHIFT, 'O', kAddFolderKey},
      {wxACCEL_NORMAL, WXK_F5, kConvertKey},
      {wxACCEL_CTRL, 'Q', kCloseKey},
      {wxACCEL_NORMAL, WXK_F1, kHelpKey},
      {wxACCEL_ALT, 'F', kFileMenuKey},
      {wxACCEL_ALT, 'E', kEditMenuKey},
      {wxACCEL_ALT, 'H', kHelpMenuKey},
  };
  SetAcceleratorTable(wxAcceleratorTable(WXSIZEOF(entries), entries));
  Bind(wxEVT_MENU, &MainFrameRAZ2ODAVO::OnShortcut, this, kAddFilesKey, kHelpMenuKey);
}

void MainFrameRAZ2ODAVO::OnShortcut(wxCommandEvent& event) {
  // Help and the menus are there whatever the list is doing.
  switch (event.GetId()) {
    case kCloseKey: Close(); return;
    case kHelpKey: menu_bar_->OnHelp(event); return;
    case kFileMenuKey: menu_bar_->OpenTitle(ZqMenuBar::kFileTitleId); return;
    case kEditMenuKey: menu_bar_->OpenTitle(ZqMenuBar::kEditTitleId); return;
    case kHelpMenuKey: menu_bar_->OpenTitle(ZqMenuBar::kHelpTitleId); return;
    default: break;
  }
  // The list's commands are locked while it loads or converts.
  if (select_window_->IsBusy()) return;
  switch (event.GetId()) {
    case kAddFilesKey: select_window_->AddFiles(); break;
    case kAddFolderKey: select_window_->AddFolder(); break;
    case kConvertKey:
      // A folder still being typed counts, as it does for Start.
      if (output_window_->TakeTypedFolder()) select_window_->ConvertAll();
      break;
    default: break;
  }
}

void MainFrameRAZ2ODAVO::OpenFiles(const wxArrayString& paths) {
  wxArrayString absolute;
  for (const wxString& path : paths) {
    wxFileName name(path);
    name.MakeAbsolute();
    absolute.Add(name.GetFullPath());
  }
  if (!absolute.IsEmpty()) select_window_->AddDroppedNames(absolute);
}

void MainFrameRAZ2ODAVO::SetColumnLabels(const wxString& output_type) {
  const wxString titles[] = {_("File Name"),     _("Size"),        _("Total Pages"),
                             output_type,        _("Selected Page"), _("Status"),
                             _("Source Path"),   _("Source Dir"),  _("Output Name")};
  for (int column = 0; column < static_cast<int>(WXSIZEOF(titles)); ++column)
    select_window_->SetColumnTitle(column, titles[column]);
  // A damaged file's page count fits too.
  select_window_->SetColumnSample(DomainConvertPDF::kColumnTotalPages, DamagedPageCountText(999));
}

void MainFrameRAZ2ODAVO::OnLanguageChanged(wxCommandEvent& event) {
  SaveLanguageSetting(event.GetInt());
  SetLanguage(event.GetInt());
  tool_bar_->Relabel();
  menu_bar_->Relabel();
  page_range_window_->Relabel();
  output_window_->Relabel();
  // The page field's tool tip and the rows' states follow too.
  preview_window_->Relabel();
  PrepareGuideIcons();
  SetColumnLabels(_("Output Type"));
  select_window_->RelabelStatusCells();
  RelabelDamagedPageCounts();
  select_window_->Refresh(false);
}

wxString MainFrameRAZ2ODAVO::DamagedPageCountText(int pages) {
  return wxString::Format(_("%d (damaged)"), pages);
}

void MainFrameRAZ2ODAVO::RelabelDamagedPageCounts() {
  for (int row = 0; row < select_window_->GetRowCount(); ++row) {
    const wxString text = select_window_->GetCellValue(row, DomainConvertPDF::kColumnTotalPages);
    const int pages = LeadingNumber(text);
    if (text != wxString::Format("%d", pages))
      select_window_->SetCellValue(row, DomainConvertPDF::kColumnTotalPages, DamagedPageCountText(pages));
  }
}

void MainFrameRAZ2ODAVO::PrepareGuideIcons() {
  const wxBitmap start = output_window_->GetStartBitmap();
  const wxSize start_size = ImageUtil::LogicalSize(start);
  if (start_size.y > 0) {
    // Resampled from all the pixels the picture has, for the display's scale.
    start_icon_ = ImageUtil::Resized(start, wxSize(start_size.x * 24 / start_size.y, 24), start.GetScaleFactor());
  }
  const wxBitmap add_file = ImageUtil::LoadThemeBitmap("image/toolbar/add-file-normal.png");
  const wxSize add_file_size = ImageUtil::LogicalSize(add_file);
  const int icon_right = GetFaceRect("/face/toolbar/add-file-image").x;
  if (add_file.IsOk() && icon_right > 4 && icon_right <= add_file_size.x) {
    // Cut with its transparency kept, so the icon sits on the pane.
    add_file_icon_ = ImageUtil::SubBitmap(add_file, wxRect(4, 0, icon_right - 4, add_file_size.y));
  }
}

std::vector<MainFrameRAZ2ODAVO::GuideItem> MainFrameRAZ2ODAVO::LayOutGuide() const {
  std::vector<GuideItem> items;
  // Measured as the buffered painting draws, at the pane's scale.
  auto add_text = [this, &items](const wxString& text, const wxFont& font, int x, int y) {
    items.push_back({text, nullptr, font, wxRect(wxPoint(x, y), TextMeasure::Extent(select_window_, text, font))});
    return items.back().rect;
  };
  // Pictures are centred on their line of text (they are taller).
  auto add_icon = [&items](const wxBitmap& icon, int x, const wxRect& line) {
    if (!icon.IsOk()) return x;
    const wxSize size = ImageUtil::LogicalSize(icon);
    items.push_back({wxString(), &icon, wxFont(), wxRect(x, line.y + (line.height - size.y) / 2, size.x, size.y)});
    return x + size.x + 4;
  };
  const FaceRect& guide = GetFaceRect("/face/selectwidow/guide");
  const wxRect title =
      add_text(_("Getting Started"), FaceStyle::Font("/face/selectwidow/guide/title-font", true), guide.x, guide.y);

  const wxFont content = FaceStyle::Font("/face/selectwidow/guide/content-font", true);
  const int x1 = guide.x + 10;
  const wxRect first = add_text(_("1.Click"), content, x1, title.GetBottom() + 1 + 20);
  int x = add_icon(add_file_icon_, first.GetRight() + 1 + 4, first);
  add_text(_("to load file(s)."), content, x, first.y);

  const int line_step = first.height + 20;
  add_text(_("2.Set output format, output folder and page range."), content, x1, first.y + line_step);

  const wxRect third = add_text(_("3.Click"), content, x1, first.y + 2 * line_step);
  x = add_icon(start_icon_, third.GetRight() + 1 + 4, wxRect(third.x, third.y, third.width, first.height));
  add_text(_("to start conversion."), content, x, third.y);
  return items;
}

void MainFrameRAZ2ODAVO::DrawGuide(wxPaintEvent&) {
  // The toolkit buffers the paint itself and limits it to what changed:
  // while the list shows, every repainted cell paints the pane under it too.
  wxAutoBufferedPaintDC dc(select_window_);
  if (const wxBitmap* background = select_window_->GetBackground()) dc.DrawBitmap(*background, 0, 0, false);
  // At some display scales the grid leaves a thin line of pixels unpainted
  // at the edges of its rows; under it goes the grid's own white, not the
  // guide and the card's accent bar, which would peek out there.
  XyGrid* grid = select_window_->GetGrid();
  if (grid->IsShown()) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(grid->GetDefaultCellBackgroundColour()));
    dc.DrawRectangle(grid->GetRect());
    return;
  }
  dc.SetTextForeground(FaceStyle::Colour("/face/selectwidow/guide/text-colour"));
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  for (const GuideItem& item : LayOutGuide()) {
    if (item.icon != nullptr) {
      dc.DrawBitmap(*item.icon, item.rect.GetPosition(), false);
      continue;
    }
    dc.SetFont(item.font);
    dc.DrawText(item.text, item.rect.GetPosition());
  }
}

void MainFrameRAZ2ODAVO::Update(CjxSubject* subject, void* payload) {
  MainFrame::Update(subject, payload);
  switch (subject->GetCode()) {
    case NOTIFY_OPEN_SOURCE_FOLDER:
      OpenSourceFolder();
      break;
    case NOTIFY_FILE_LOADED:
      OnFileLoaded(*static_cast<FileRowInfo*>(payload));
      break;
    case NOTIFY_CELL_CHANGING:
      CheckSelectedPageEdit(*static_cast<FileCellInfo*>(payload));
      break;
    case NOTIFY_PROBLEM_REPORT:
      ReportProblem(*static_cast<wxString*>(payload));
      break;
    case NOTIFY_PREFERENCES:
      ShowPreferences();
      break;
    case NOTIFY_RANGE_ALL:
      ApplyAllPages();
      break;
    case NOTIFY_RANGE_CURRENT:
      ApplyCurrentPage(*static_cast<int*>(payload));
      break;
    case NOTIFY_RANGE_TEXT:
      ApplyRangeText(*static_cast<wxString*>(payload));
      break;
    case NOTIFY_CONVERT_STARTING:
      NoteRunStart();
      break;
    case NOTIFY_CONVERT_ENDED:
      NoteRunEnd(static_cast<const DomainRunSummary*>(payload));
      // A close asked during a run ends the program now that it is over
      // (after the list has handled the same notification).
      if (IsClosing()) CallAfter([this] { Close(true); });
      break;
    default:
      break;
  }
}

void MainFrameRAZ2ODAVO::NoteRunStart() {
  const bool beside_sources = DomainOptionValues::GetInt(OPTION_SAVE_IN_SOURCE_DIR) != 0;
  run_end_notice_->RunStarted(beside_sources ? wxString() : DomainOptionValues::Get(OPTION_OUTPUT_DIR));
}

void MainFrameRAZ2ODAVO::NoteRunEnd(const DomainRunSummary* summary) {
  // A user who closed the window during the run needs no news of it.
  if (summary != nullptr) run_end_notice_->RunEnded(*summary, IsActive() || IsClosing());
}

void MainFrameRAZ2ODAVO::ShowPreferences() { PreferenceDialog::ShowPreferences(); }

void MainFrameRAZ2ODAVO::OpenSourceFolder() {
  const std::vector<int> rows = select_window_->GetSelectedRows();
  if (rows.empty()) {
    MessageUtil::Inform(_("No item selected!"));
    return;
  }
  ReportUtil::OpenFolder(select_window_->GetCellValue(rows.front(), DomainConvertPDF::kColumnSourceDir));
}

void MainFrameRAZ2ODAVO::CheckSelectedPageEdit(FileCellInfo& change) {
  if (change.GetColumn() != DomainConvertPDF::kColumnSelectedPage) return;
  const wxString pages = ReadRangeForRow(change.GetText(), change.GetRowTexts());
  if (pages.empty())
    change.SetAllow(false);
  else
    change.SetText(pages);
}

wxString MainFrameRAZ2ODAVO::ReadRangeForRow(const wxString& typed, const wxArrayString& row_texts) {
  auto text_at = [&row_texts](size_t column) {
    return column < row_texts.GetCount() ? row_texts[column] : wxString();
  };
  const int total = LeadingNumber(text_at(DomainConvertPDF::kColumnTotalPages));
  const wxString pages = ReadTypedPageRange(typed);
  if (!pages.empty() && CheckPageRange(pages, total)) return pages;
  MessageUtil::Inform(_("Invalid format or out of range!\nfor example: 1,3,4,5-10") + "\n" +
                      text_at(DomainConvertPDF::kColumnFileName) + "\n" +
                      wxString::Format(_("Total pages: %d"), total));
  return wxString();
}

std::vector<int> MainFrameRAZ2ODAVO::SelectedRowsForRange() {
  const std::vector<int> rows = select_window_->GetSelectedRows();
  if (rows.empty()) MessageUtil::Inform(_("No selected file!"), this);
  return rows;
}

void MainFrameRAZ2ODAVO::ApplyAllPages() {
  for (int row : SelectedRowsForRange()) {
    const int pages = LeadingNumber(select_window_->GetCellValue(row, DomainConvertPDF::kColumnTotalPages));
    select_window_->SetCellValue(row, DomainConvertPDF::kColumnSelectedPage, wxString::Format("1-%d", pages));
  }
}

void MainFrameRAZ2ODAVO::ApplyCurrentPage(int page) {
  // A file too short for the page keeps its selection, without a word.
  for (int row : SelectedRowsForRange()) {
    if (LeadingNumber(select_window_->GetCellValue(row, DomainConvertPDF::kColumnTotalPages)) < page) continue;
    select_window_->SetCellValue(row, DomainConvertPDF::kColumnSelectedPage, wxString::Format("%d", page));
  }
}

void MainFrameRAZ2ODAVO::ApplyRangeText(const wxString& text) {
  // One message per refused row, naming its file; the others still change.
  for (int row : SelectedRowsForRange()) {
    const wxString pages = ReadRangeForRow(text, select_window_->GetRowTexts(row));
    if (!pages.empty()) select_window_->SetCellValue(row, DomainConvertPDF::kColumnSelectedPage, pages);
  }
}

void MainFrameRAZ2ODAVO::OnFileLoaded(FileRowInfo& row) {
  // A file with a problem stays out of the list; the list names it, with
  // its reason, in the one message that ends the load.  A protected file
  // is in if its password is given.
  row.SetAdd(false);
  if (row.GetState() == FileRowInfo::kDamagedPageTree) {
    // What it holds can still be converted; the count tells why it may be
    // fewer pages than the document should have.
    wxArrayString& texts = row.GetTexts();
    if (texts.GetCount() > DomainConvertPDF::kColumnTotalPages) {
      texts[DomainConvertPDF::kColumnTotalPages] =
          DamagedPageCountText(LeadingNumber(texts[DomainConvertPDF::kColumnTotalPages]));
    }
    row.SetAdd(true);
    return;
  }
  if (row.GetState() == FileRowInfo::kNeedsPassword && !IsClosing()) AskForPassword(row);
}

void MainFrameRAZ2ODAVO::AskForPassword(FileRowInfo& row) {
  auto* driver = dynamic_cast<DomainConvertPDF*>(select_window_->GetDriver());
  const wxString name = wxFileName(row.GetPath()).GetFullName();
  const wxString question = wxString::Format(_("\"%s\" is protected by a password.\nPassword:"), name);
  row.SetProblem(FileRowInfo::kNoPassword);
  for (int attempt = 1; driver != nullptr && attempt <= kPasswordAttempts; ++attempt) {
    const wxString message =
        attempt == 1 ? question
                     : wxString::Format(_("The password is not right (try %d of %d)."), attempt, kPasswordAttempts) +
                           "\n" + question;
    wxPasswordEntryDialog dialog(this, message, AppUtil::GetProductName());
    StockButtonLabels::Translate(&dialog);
    if (dialog.ShowModal() != wxID_OK) return;
    const int pages = driver->CheckPassword(row.GetPath(), dialog.GetValue());
    if (pages > 0) {
      DomainConvertPDF::AcceptPassword(row, pages, dialog.GetValue());
      return;
    }
    row.SetProblem(FileRowInfo::kWrongPassword);
    // A file that will not open at all is not a question of the password.
    if (pages != -PDF_ERR_PASSWORD) {
      row.SetProblem(pages == -PDF_ERR_NOT_PDF    ? FileRowInfo::kNotPdf
                     : pages == -PDF_ERR_DAMAGED  ? FileRowInfo::kDamaged
                     : pages == -PDF_ERR_NO_FILE  ? FileRowInfo::kCannotRead
                                                  : FileRowInfo::kInternalFailure);
      return;
    }
  }
}

void MainFrameRAZ2ODAVO::ReportProblem(const wxString& text) {
  // Not while the window closes: it would hold the closing up.
  if (!IsClosing()) MessageUtil::Inform(text);
}

bool MainFrameRAZ2ODAVO::StopWorkBeforeClosing() {
  // A page still being drawn for the preview, and files still being read
  // into the list, are not worth waiting for.
  preview_window_->StopRendering();
  if (!select_window_->IsConverting()) return true;
  // Whole pages, at once; an opening under way for the preview or the list
  // ends too.
  select_window_->AbortWork();
  return false;
}
