#include "window/select_window.h"

#include <algorithm>
#include <numeric>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/filedlg.h>
#include <wx/dirdlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include "common/app_util.h"
#include "domain/dh_grid_cell_render_command_event.h"
#include "domain/domain_config.h"
#include "domain/domain_convert.h"
#include "domain/domain_events.h"
#include "domain/domain_failure_words.h"
#include "domain/domain_option_values.h"
#include "domain/domain_source_types.h"
#include "domain/file_cell_info.h"
#include "domain/file_row_array.h"
#include "window/base/dh_grid_cell_choice_editor.h"
#include "window/base/dh_keyboard_access.h"
#include "window/base/dh_repaint_batch.h"
#include "window/base/message_util.h"
#include "window/base/text_measure.h"
#include "window/base/xy_grid.h"
#include "window/base/zq_grid_cell_choice_renderer.h"
#include "window/base/zq_grid_cell_renderer.h"
#include "window/dnd_file.h"
#include "window/report_util.h"

wxIMPLEMENT_DYNAMIC_CLASS(SelectWindow, ZqPieceWindow);

const wxColour SelectWindow::kProgressColour(252, 156, 0);
const wxColour SelectWindow::kDoneColour(94, 186, 125);
const wxColour SelectWindow::kStoppedColour(176, 184, 196);
const wxColour SelectWindow::kFailedColour(239, 154, 148);

namespace {

constexpr int kProgressPollMs = 100;
// Least time between two repaints of progress.
constexpr int kProgressRepaintMs = 50;
// The row number column: its narrowest width, and the room around a number.
constexpr int kRowLabelWidth = 20;
constexpr int kRowLabelPadding = 8;
// Room around a column title, and what a vertical scroll bar takes.
constexpr int kTitlePadding = 10;
constexpr int kScrollBarRoom = 14;
const wxColour kTitleColour(232, 232, 232);
const wxColour kSelectionColour(198, 222, 247);

// The status cell's own renderer (each status cell owns one); null for
// any other cell.  The caller releases it with DecRef.
ZqGridCellRenderer* StatusRendererOf(wxGrid* grid, int row, int column) {
  wxGridCellRenderer* renderer = grid->GetCellRenderer(row, column);
  auto* status = dynamic_cast<ZqGridCellRenderer*>(renderer);
  if (status == nullptr && renderer != nullptr) renderer->DecRef();
  return status;
}

}  // namespace

SelectWindow::SelectWindow() : timer_(this, kTimerId), repaint_timer_(this, kRepaintTimerId) {}

SelectWindow::~SelectWindow() {
  timer_.Stop();
  repaint_timer_.Stop();
  // The driver's destructor stops a run and waits for its workers; none of
  // their events can reach this window any more.
  if (driver_) driver_->DetachOwner();
  driver_.reset();
}

bool SelectWindow::Create(wxBitmap* background, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                          const wxSize& size, long style) {
  if (!ZqPieceWindow::Create(parent, background, id, pos, size, style, wxASCII_STR(wxPanelNameStr))) return false;
  grid_ = new XyGrid(this, kGridId, wxPoint(0, 0), wxSize(size.x, size.y - 2), wxWANTS_CHARS);
  StyleGrid(grid_);

  Bind(wxEventTypeTag<DhGridCellRenderCommandEvent>(EVT_CELL_RENDER), &SelectWindow::OnCellRenderEvent, this);
  Bind(wxEventTypeTag<wxCommandEvent>(EVT_FILES_LOADED), &SelectWindow::OnFilesLoaded, this);
  Bind(wxEventTypeTag<wxCommandEvent>(EVT_CONVERT_ALL), &SelectWindow::OnConvertAllEvent, this);
  Bind(wxEventTypeTag<wxCommandEvent>(EVT_CONVERT_FINISHED), &SelectWindow::OnConvertFinished, this);
  Bind(wxEVT_GRID_COL_SIZE, &SelectWindow::OnColumnResized, this, kGridId);
  Bind(wxEVT_MENU, &SelectWindow::OnMenuCommand, this, kAddFilesId, kConvertSelectedId);
  Bind(wxEVT_TIMER, &SelectWindow::OnTimer, this, kTimerId);
  Bind(wxEVT_TIMER, &SelectWindow::OnRepaintTimer, this, kRepaintTimerId);

  BindListInput();
  grid_->Bind(wxEVT_GRID_CELL_CHANGING, &SelectWindow::OnCellChanging, this);
  grid_->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &SelectWindow::OnCellLeftClick, this);
  grid_->GetGridWindow()->Bind(wxEVT_LEFT_UP, &SelectWindow::OnGridLeftUp, this);
  // Tab belongs to the cells; Ctrl+Tab leaves the list, also while locked.
  // Keys reach the grid itself whether the focus came by Tab (the grid) or
  // by a click (its cell area, which hands its keys to the grid).
  grid_->Bind(wxEVT_KEY_DOWN, &SelectWindow::OnGridTab, this);
  grid_->SetCellToolTipSource([this](int row, int column) { return CellToolTip(row, column); });

  // The empty list shows the guide instead.
  grid_->Hide();
  EnableDropTarget(true);
  return true;
}

void SelectWindow::StyleGrid(XyGrid* grid) {
  grid->CreateGrid(0, 0);
  grid->SetColLabelSize(20);
  grid->SetRowLabelSize(kRowLabelWidth);
  grid->SetScrollLineX(1);
  grid->SetLabelFont(grid->GetDefaultCellFont());
  grid->SetSelectionMode(wxGrid::wxGridSelectRows);
  grid->SetDefaultRowSize(30, false);
  grid->SetLabelBackgroundColour(kTitleColour);
  grid->EnableEditing(true);
  grid->SetCellHighlightPenWidth(0);
  grid->SetGridLineColour(kTitleColour);
  grid->DisableDragGridSize();
  grid->DisableDragRowSize();
  grid->UseNativeColHeader(true);
  // Texts sit in the middle of the row's height, and a text too long for
  // its cell ends in "..." rather than being cut.
  grid->SetDefaultCellAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
  // Selected rows stay readable also while the list has no focus, when the
  // toolkit draws them on a light grey: dark text on a light blue.
  grid->SetSelectionBackground(kSelectionColour);
  grid->SetSelectionForeground(*wxBLACK);
  grid->SetDefaultCellFitMode(wxGridFitMode::Ellipsize());
}

void SelectWindow::SetDriver(DomainConvert* driver) {
  if (driver_) driver_->DetachOwner();
  driver_.reset(driver);
  if (driver_) driver_->SetOwner(this, GetId());
}

void SelectWindow::AddColumn(const wxString& title, int width, int kind, bool hidden) {
  column_kinds_.push_back(kind);
  grid_->AppendCols(1);
  const int column = grid_->GetNumberCols() - 1;
  grid_->SetColLabelValue(column, title);
  grid_->SetColLabelAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
  grid_->SetColSize(column, hidden ? 0 : width);
  column_widths_.push_back(hidden ? 0 : width);
  if (hidden) {
    // Out of reach of the pointer too: no drag can open it.
    grid_->HideCol(column);
    grid_->DisableColResize(column);
  }

  // What every cell of the column shares; status cells add their own
  // renderer per row.
  auto* attr = new wxGridCellAttr;
  if (kind == kOutputType) {
    attr->SetRenderer(new ZqGridCellChoiceRenderer);
    attr->SetEditor(new DhGridCellChoiceEditor(choices_));
  } else if (kind == kReadOnlyText || kind == kStatus) {
    attr->SetReadOnly(true);
  }
  // A file name keeps its start and its extension when shortened.
  if (column == 0) attr->SetFitMode(wxGridFitMode::Ellipsize(wxELLIPSIZE_MIDDLE));
  grid_->SetColAttr(column, attr);
}

void SelectWindow::SetToolTipColumn(int column, int tip_column) {
  tool_tip_column_ = column;
  tool_tip_text_column_ = tip_column;
}

void SelectWindow::FitRowLabels() {
  int digits = 1;
  for (int rows = grid_->GetNumberRows(); rows >= 10; rows /= 10) ++digits;
  if (digits == row_label_digits_) return;
  row_label_digits_ = digits;
  wxClientDC dc(grid_->GetGridRowLabelWindow());
  dc.SetFont(grid_->GetLabelFont());
  int widest = 0;
  for (char digit = '0'; digit <= '9'; ++digit) widest = std::max(widest, dc.GetTextExtent(wxString(digit, digits)).x);
  grid_->SetRowLabelSize(std::max(kRowLabelWidth, widest + kRowLabelPadding));
  // The file name column gives up the room, or takes it back.
  FitColumnsToTitles();
}

void SelectWindow::SetColumnTitle(int column, const wxString& title) {
  if (column < 0 || column >= grid_->GetNumberCols()) return;
  grid_->SetColLabelValue(column, title);
  FitColumnsToTitles();
}

void SelectWindow::SetColumnSample(int column, const wxString& text) {
  if (column < 0 || column >= grid_->GetNumberCols()) return;
  if (column_samples_.size() <= static_cast<size_t>(column)) column_samples_.resize(column + 1);
  column_samples_[column] = text;
  FitColumnsToTitles();
}

void SelectWindow::FitColumnsToTitles() {
  // A visible column is at least as wide as its title (a status column as
  // its longest state); the first column
  // (file names, shortened with "..." anyway) gives up the room for that,
  // down to its own title's width.  With large desktop text (a text scale
  // above 1) the titles are set a little smaller where the list would
  // otherwise need scrolling sideways.
  constexpr double kSmallestTitlePoints = 7.0;
  const int columns = grid_->GetNumberCols();
  if (columns == 0 || column_widths_.size() != static_cast<size_t>(columns)) return;
  const int room = grid_->GetClientSize().x - grid_->GetRowLabelSize() - kScrollBarRoom;
  wxFont font = grid_->GetDefaultCellFont();
  std::vector<int> widths = ColumnWidthsForTitles(font, room);
  while (std::accumulate(widths.begin(), widths.end(), 0) > room &&
         font.GetFractionalPointSize() > kSmallestTitlePoints) {
    font.SetFractionalPointSize(font.GetFractionalPointSize() - 0.5);
    widths = ColumnWidthsForTitles(font, room);
  }
  grid_->SetLabelFont(font);
  for (int column = 0; column < columns; ++column) grid_->SetColSize(column, widths[column]);
}

std::vector<int> SelectWindow::ColumnWidthsForTitles(const wxFont& title_font, int room) const {
  wxClientDC dc(grid_);
  const int columns = grid_->GetNumberCols();
  std::vector<int> widths(columns, 0);
  std::vector<int> needs(columns, 0);
  std::vector<bool> sampled(columns, false);
  int total = 0;
  for (int column = 0; column < columns; ++column) {
    if (column_widths_[column] == 0) continue;  // hidden
    dc.SetFont(title_font);
    int needed = dc.GetTextExtent(grid_->GetColLabelValue(column)).x;
    // Cell texts keep the cells' type whatever the titles' size.
    dc.SetFont(grid_->GetDefaultCellFont());
    if (column_kinds_[column] == kStatus) {
      for (const wxString& state : {_("Not Converted"), _("Failed"), _("Stop"), wxString("100%")})
        needed = std::max(needed, dc.GetTextExtent(state).x);
    }
    needs[column] = needed + kTitlePadding;
    widths[column] = std::max(column_widths_[column], needs[column]);
    if (static_cast<size_t>(column) < column_samples_.size() && !column_samples_[column].empty()) {
      sampled[column] = true;
      widths[column] = std::max(widths[column], dc.GetTextExtent(column_samples_[column]).x + kTitlePadding);
    }
    total += widths[column];
  }
  // Too wide: file names (shortened with "..." anyway) give up room first,
  // then typed page ranges (their editor scrolls), then the room kept for
  // a sample text, each down to its title.
  const auto give_up = [&](auto gives) {
    for (int column = 0; column < columns && total > room; ++column) {
      if (!gives(column)) continue;
      const int given = std::max(0, std::min(widths[column] - needs[column], total - room));
      widths[column] -= given;
      total -= given;
    }
  };
  give_up([](int column) { return column == 0; });
  give_up([this](int column) { return column_kinds_[column] == kEditableText; });
  give_up([&sampled](int column) { return sampled[column]; });
  return widths;
}

void SelectWindow::RelabelStatusCells() {
  for (int row = 0; row < grid_->GetNumberRows(); ++row) {
    for (size_t column = 0; column < column_kinds_.size(); ++column) {
      if (column_kinds_[column] != kStatus) continue;
      ZqGridCellRenderer* renderer = StatusRendererOf(grid_, row, static_cast<int>(column));
      if (renderer == nullptr) continue;
      renderer->Retranslate();
      renderer->DecRef();
    }
  }
  grid_->ForceRefresh();
}

void SelectWindow::AddChoice(const wxString& text) {
  choices_.Add(text);
  // Choosers made before this choice existed learn it too.
  for (size_t column = 0; column < column_kinds_.size(); ++column) {
    if (column_kinds_[column] != kOutputType) continue;
    auto* attr = new wxGridCellAttr;
    attr->SetRenderer(new ZqGridCellChoiceRenderer);
    attr->SetEditor(new DhGridCellChoiceEditor(choices_));
    grid_->SetColAttr(static_cast<int>(column), attr);
  }
}

int SelectWindow::ChoiceIndexOf(const wxString& text) const {
  const int index = choices_.Index(text);
  return index == wxNOT_FOUND ? 0 : index;
}

std::vector<int> SelectWindow::GetSelectedRows() {
  std::vector<int> rows = grid_->GetSelectedRowsAll();
  std::sort(rows.begin(), rows.end());
  return rows;
}

wxString SelectWindow::GetCellValue(int row, int column) {
  if (grid_->GetTable() == nullptr || row < 0 || column < 0 || row >= grid_->GetNumberRows() ||
      column >= grid_->GetNumberCols()) {
    return wxString();
  }
  return grid_->GetCellValue(row, column);
}

void SelectWindow::SetCellValue(int row, int column, const wxString& text) {
  if (row < 0 || column < 0 || row >= grid_->GetNumberRows() || column >= grid_->GetNumberCols()) return;
  grid_->SetCellValue(row, column, text);
}

wxArrayString SelectWindow::GetRowTexts(int row) {
  wxArrayString texts;
  for (int column = 0; column < grid_->GetNumberCols(); ++column) texts.Add(GetCellValue(row, column));
  return texts;
}

int SelectWindow::GetRowCount() const { return grid_->GetNumberRows(); }

void SelectWindow::Update(CjxSubject* subject, void*) {
  switch (subject->GetCode()) {
    case NOTIFY_START_ALL: ConvertAll(); break;
    case NOTIFY_STOP: StopConversion(); break;
    case NOTIFY_ADD_FILES: AddFiles(); break;
    case NOTIFY_ADD_FOLDER: AddFolder(); break;
    case NOTIFY_DELETE: DeleteSelected(); break;
    case NOTIFY_CLEAR_ALL: ClearAll(); break;
    case NOTIFY_SELECT_ALL: SelectAll(); break;
    case NOTIFY_SELECT_INVERT: InvertSelection(); break;
    default: break;
  }
}

void SelectWindow::AddRow(const wxArrayString& texts) {
  grid_->AppendRows(1);
  const int row = grid_->GetNumberRows() - 1;
  FitRowLabels();
  const size_t columns = std::min(texts.GetCount(), column_kinds_.size());
  for (size_t i = 0; i < columns; ++i) {
    const int column = static_cast<int>(i);
    switch (column_kinds_[i]) {
      case kOutputType: {
        long index = 0;
        if (!texts[i].ToLong(&index) || index < 0 || index >= static_cast<long>(choices_.GetCount())) index = 0;
        grid_->SetCellValue(row, column, choices_.IsEmpty() ? wxString() : choices_[index]);
        break;
      }
      case kStatus: {
        auto* renderer = new ZqGridCellRenderer;
        // The loader leaves the text untranslated; the list shows it in the
        // language of the moment.
        renderer->SetMessage(texts[i]);
        grid_->SetCellRenderer(row, column, renderer);
        grid_->SetCellValue(row, column, " ");
        break;
      }
      default:
        grid_->SetCellValue(row, column, texts[i]);
        break;
    }
  }
}

void SelectWindow::EnableDropTarget(bool enable) {
  SetDropTarget(enable ? new DnDFile(this) : nullptr);
  grid_->SetDropTarget(enable ? new DnDFile(this) : nullptr);
}

void SelectWindow::BindListInput() {
  if (list_input_bound_) return;
  grid_->Bind(wxEVT_KEY_DOWN, &SelectWindow::OnKeyDown, this);
  grid_->GetGridWindow()->Bind(wxEVT_RIGHT_UP, &SelectWindow::OnRightUp, this);
  list_input_bound_ = true;
}

void SelectWindow::UnbindListInput() {
  if (!list_input_bound_) return;
  grid_->Unbind(wxEVT_KEY_DOWN, &SelectWindow::OnKeyDown, this);
  grid_->GetGridWindow()->Unbind(wxEVT_RIGHT_UP, &SelectWindow::OnRightUp, this);
  list_input_bound_ = false;
}

wxString SelectWindow::DialogStartFolder() {
  const DomainConfig* config = TheConfig();
  const wxString last = config != nullptr ? config->GetLastSourceDir() : wxString();
  if (!last.empty() && wxFileName::DirExists(last)) return last;
  return AppUtil::GetDocumentsDir();
}

wxString SelectWindow::TranslatedFilterDescription() const {
  return wxGetTranslation(driver_->GetFilterDescription());
}

wxString SelectWindow::TranslatedFileFilter() const {
  // The description in the interface's language; the patterns as they are.
  return TranslatedFilterDescription() + "|" + driver_->GetFileFilter().AfterFirst('|');
}

void SelectWindow::AddFiles() {
  wxFileDialog dialog(wxTheApp->GetTopWindow(), _("Select One or More Files"), DialogStartFolder(), wxString(),
                      TranslatedFileFilter(), wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST);
  if (dialog.ShowModal() == wxID_CANCEL) return;
  wxArrayString paths;
  dialog.GetPaths(paths);
  AddChosenFiles(paths);
}

void SelectWindow::AddChosenFiles(const wxArrayString& paths) {
  // Files of other types go too: the loader refuses them by their name,
  // and they are named with the load's other problems.
  wxString names;
  for (wxString path : paths) {
    path.Replace("\\", "/");
    names += path + "|";
  }
  if (!names.empty()) StartLoading(names);
}

void SelectWindow::AddFolder() {
  wxDirDialog dialog(this, _("Select a folder"), DialogStartFolder(), wxDD_DEFAULT_STYLE);
  if (dialog.ShowModal() == wxID_CANCEL) return;
  LoadFolder(dialog.GetPath());
}

void SelectWindow::LoadFolder(const wxString& folder) {
  BeginLoad();
  if (DomainConfig* config = TheConfig()) config->SetLastSourceDir(folder);
  driver_->StartLoadFolder(folder);
}

bool SelectWindow::AddDroppedNames(const wxArrayString& names) {
  int count = 0;
  wxString load;
  for (wxString name : names) {
    if (wxFileName::DirExists(name)) {
      const wxArrayString found = driver_->ListFolderFiles(name);
      for (const wxString& file : found) load += file + "|";
      count += static_cast<int>(found.GetCount());
      // A folder without a file to add is named in the load's message.
      if (found.IsEmpty()) load += name + "|";
      continue;
    }
    name.Replace("\\", "/");
    ++count;
    load += name + "|";
  }
  if (count == 0) {
    MessageUtil::Inform(_("No ") + TranslatedFilterDescription() + _(" Files Added !"));
    return false;
  }
  StartLoading(load);
  return true;
}

void SelectWindow::BeginLoad() {
  // Loads may overlap (a drop during a load): the other panes lock at the
  // first and unlock after the last.
  if (loads_running_++ == 0) {
    DhRepaintBatch batch;
    Send(NOTIFY_LOAD_STARTED);
  }
  UnbindListInput();
}

void SelectWindow::StartLoading(const wxString& paths) {
  BeginLoad();
  // The dialogs next open where the first of these files lies.
  if (DomainConfig* config = TheConfig()) {
    const wxString folder = wxFileName(paths.BeforeFirst('|')).GetPath();
    if (!folder.empty()) config->SetLastSourceDir(folder);
  }
  driver_->StartLoadFiles(paths);
}

void SelectWindow::OnFilesLoaded(wxCommandEvent& event) {
  std::unique_ptr<FileRowArray> rows = FileRowArray::TakeFrom(event);
  if (loads_running_ > 0 && --loads_running_ == 0) {
    DhRepaintBatch batch;
    Send(NOTIFY_LOAD_FINISHED);
    if (!converting_) BindListInput();
  }
  if (event.GetInt() != 0 && rows) {
    AddLoadedFiles(*rows);
  } else {
    MessageUtil::Inform(wxString::Format(_("No %s Added !"), TranslatedFilterDescription()), this);
  }
}

void SelectWindow::AddLoadedFiles(FileRowArray& rows) {
  grid_->BeginBatch();
  std::vector<size_t> protected_rows;
  std::vector<bool> added(rows.GetCount(), false);
  for (size_t i = 0; i < rows.GetCount(); ++i) {
    // Files that ask for a password wait until the others are in the list.
    if (rows[i].GetState() == FileRowInfo::kNeedsPassword)
      protected_rows.push_back(i);
    else
      added[i] = AddLoadedRow(rows[i]);
  }
  grid_->EndBatch();
  if (grid_->GetNumberRows() > 0) grid_->MakeCellVisible(grid_->GetNumberRows() - 1, 0);
  grid_->Refresh();
  for (size_t i : protected_rows) {
    added[i] = AddLoadedRow(rows[i]);
    if (added[i]) grid_->MakeCellVisible(grid_->GetNumberRows() - 1, 0);
  }
  // One message for the whole load, the files in the order they came.
  std::vector<const FileRowInfo*> refused;
  for (size_t i = 0; i < rows.GetCount(); ++i)
    if (!added[i]) refused.push_back(&rows[i]);
  SendProblemReport(ReportUtil::RefusedFiles(refused));
  // The keyboard works on the list at once (Delete, Ctrl+A, arrows).
  if (grid_->IsShown()) grid_->SetFocus();
}

void SelectWindow::ShowGuideWhenEmpty() {
  const bool has_rows = grid_->GetNumberRows() > 0;
  if (grid_->IsShown() == has_rows) return;
  grid_->Show(has_rows);
  // The guide is painted by the pane under the grid.
  Refresh();
}

bool SelectWindow::AddLoadedRow(FileRowInfo& row) {
  if (row.GetState() != FileRowInfo::kReady) {
    // The frame decides about a file with a problem (and may ask for its
    // password).
    Send(NOTIFY_FILE_LOADED, &row);
    if (!row.GetAdd()) return false;
  }
  // The grid covers the guide once the list has a row.
  if (!grid_->IsShown()) grid_->Show();
  AddRow(row.GetTexts());
  return true;
}

void SelectWindow::SendProblemReport(wxString text) {
  if (!text.empty()) Send(NOTIFY_PROBLEM_REPORT, &text);
}

wxString SelectWindow::CellToolTip(int row, int column) {
  if (column == tool_tip_column_ && tool_tip_column_ >= 0) return GetCellValue(row, tool_tip_text_column_);
  if (column < 0 || column >= static_cast<int>(column_kinds_.size())) return wxString();
  if (column_kinds_[column] == kStatus) return StatusToolTip(row, column);
  // The output type chooser's names are short and listed when it opens.
  if (column_kinds_[column] == kOutputType) return wxString();
  const wxString text = GetCellValue(row, column);
  // The grid draws a text cell's value inside a one-pixel margin.
  return TextIsCut(row, column, text, grid_->GetCellFont(row, column), 1) ? text : wxString();
}

wxString SelectWindow::StatusToolTip(int row, int column) {
  ZqGridCellRenderer* renderer = StatusRendererOf(grid_, row, column);
  if (renderer == nullptr) return wxString();
  const wxString reason = renderer->GetToolTipText();
  const wxString text = renderer->GetText();
  renderer->DecRef();
  // The status renderer draws its text in the interface font.
  if (!TextIsCut(row, column, text, wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT),
                 ZqGridCellRenderer::kTextIndent))
    return reason;
  return reason.empty() ? text : text + "\n" + reason;
}

bool SelectWindow::TextIsCut(int row, int column, const wxString& text, const wxFont& font, int indent) const {
  if (text.empty()) return false;
  return indent + TextMeasure::Extent(grid_->GetGridWindow(), text, font).x > grid_->CellToRect(row, column).width - indent;
}

void SelectWindow::DeleteSelected() {
  if (grid_->GetNumberRows() == 0) return;
  const std::vector<int> selected = GetSelectedRows();
  if (selected.empty()) {
    MessageUtil::Inform(_("Delete failed! No selected file!"), this);
    return;
  }
  if (!MessageUtil::Confirm(_("Are you sure you want to remove the selected items from the list?"))) return;
  grid_->BeginBatch();
  for (int row = grid_->GetNumberRows() - 1; row >= 0; --row) {
    if (!std::binary_search(selected.begin(), selected.end(), row)) continue;
    FileCellInfo removed(row, 0, wxString(), GetRowTexts(row));
    Send(NOTIFY_ROWS_REMOVED, &removed);
    grid_->DeleteRows(row, 1);
  }
  grid_->EndBatch();
  FitRowLabels();
  grid_->ClearSelection();
  grid_->Refresh();
  ShowGuideWhenEmpty();
}

void SelectWindow::ClearAll() {
  if (grid_->GetNumberRows() == 0) return;
  if (!MessageUtil::Confirm(_("Are you sure you want to clear all the items from the list?"))) return;
  grid_->DeleteRows(0, grid_->GetNumberRows());
  FitRowLabels();
  ShowGuideWhenEmpty();
  FileCellInfo removed(FileCellInfo::kAllRows, 0, wxString(), wxArrayString());
  Send(NOTIFY_ROWS_REMOVED, &removed);
}

void SelectWindow::SelectAll() { grid_->SelectAll(); }

void SelectWindow::InvertSelection() {
  const std::vector<int> selected = GetSelectedRows();
  if (selected.empty()) {
    grid_->SelectAll();
  } else {
    grid_->ClearSelection();
    for (int row = 0; row < grid_->GetNumberRows(); ++row)
      if (!std::binary_search(selected.begin(), selected.end(), row)) grid_->SelectRow(row, true);
  }
  Refresh();
}

void SelectWindow::OnKeyDown(wxKeyEvent& event) {
  if (event.GetKeyCode() == 'A' && event.GetModifiers() == wxMOD_CONTROL) {
    SelectAll();
  } else if (event.GetKeyCode() == WXK_DELETE || event.GetKeyCode() == WXK_BACK) {
    DeleteSelected();
  } else {
    event.Skip();
  }
}

void SelectWindow::OnRightUp(wxMouseEvent& event) {
  wxMenu menu;
  menu.Append(kAddFilesId, _("Add File"));
  menu.Append(kAddFolderId, _("Add Folder"));
  menu.Append(kDeleteId, _("Delete"));
  menu.Append(kClearAllId, _("Clear All"));
  menu.AppendSeparator();
  menu.Append(kConvertSelectedId, _("Convert Selected"));
  const wxPoint at = ScreenToClient(grid_->GetGridWindow()->ClientToScreen(event.GetPosition()));
  PopupMenu(&menu, at);
}

void SelectWindow::OnMenuCommand(wxCommandEvent& event) {
  switch (event.GetId()) {
    case kAddFilesId: AddFiles(); break;
    case kAddFolderId: AddFolder(); break;
    case kDeleteId: DeleteSelected(); break;
    case kClearAllId: ClearAll(); break;
    case kConvertSelectedId: ConvertSelected(); break;
    default: event.Skip(); break;
  }
}

void SelectWindow::OnCellLeftClick(wxGridEvent& event) {
  const int row = event.GetRow();
  const int column = event.GetCol();
  if (event.ControlDown()) {
    // Toggles the row's selection quietly; the grid's own click handling
    // is skipped.
    if (grid_->IsInSelection(row, column)) {
      grid_->DeselectRow(row);
      Refresh();
    } else {
      grid_->SelectRow(row, true);
    }
    return;
  }
  FileCellInfo clicked(row, column, GetCellValue(row, column), GetRowTexts(row));
  Send(NOTIFY_ROW_CLICKED, &clicked);
  if (!IsOutputTypeColumn(column)) {
    event.Skip();
    return;
  }
  // A chooser: select the row as the grid would, put the real control on
  // the cell and open its list when the button comes up.
  grid_->SelectRow(row);
  grid_->SetGridCursor(row, column);
  grid_->EnableCellEditControl();
  open_chooser_on_release_ = grid_->IsCellEditControlShown();
  // The control now lies under the pointer, so the release reaches it
  // rather than the cells.
  wxGridCellEditor* editor = grid_->GetCellEditor(row, column);
  wxWindow* control = editor->IsCreated() ? editor->GetControl() : nullptr;
  editor->DecRef();
  if (control != nullptr && control != chooser_control_) {
    control->Bind(wxEVT_LEFT_UP, &SelectWindow::OnGridLeftUp, this);
    control->Bind(wxEVT_DESTROY, [this, control](wxWindowDestroyEvent& destroyed) {
      if (chooser_control_ == control) chooser_control_ = nullptr;
      destroyed.Skip();
    });
    chooser_control_ = control;
  }
}

void SelectWindow::OnGridTab(wxKeyEvent& event) {
  if (event.GetKeyCode() != WXK_TAB || !event.ControlDown()) {
    event.Skip();
    return;
  }
  DhKeyboardAccess::FocusBeyond(this, !event.ShiftDown());
}

bool SelectWindow::IsOutputTypeColumn(int column) const {
  return column >= 0 && column < static_cast<int>(column_kinds_.size()) && column_kinds_[column] == kOutputType;
}

void SelectWindow::OnGridLeftUp(wxMouseEvent& event) {
  event.Skip();
  if (!open_chooser_on_release_) return;
  open_chooser_on_release_ = false;
  if (!grid_->IsCellEditControlShown()) return;
  wxGridCellEditor* editor = grid_->GetCellEditor(grid_->GetGridCursorRow(), grid_->GetGridCursorCol());
  if (auto* chooser = dynamic_cast<DhGridCellChoiceEditor*>(editor)) chooser->OpenList();
  editor->DecRef();
}

void SelectWindow::OnCellChanging(wxGridEvent& event) {
  const int row = event.GetRow();
  const int column = event.GetCol();
  FileCellInfo change(row, column, event.GetString(), GetRowTexts(row));
  Send(NOTIFY_CELL_CHANGING, &change);
  // The list writes the cell itself: a refused edit keeps the old text and
  // an accepted one may have been rewritten by an observer.
  event.Veto();
  if (change.GetAllow()) grid_->SetCellValue(row, column, change.GetText());
}

void SelectWindow::OnColumnResized(wxGridSizeEvent& event) {
  // The choosers are drawn by their cells, so they follow by themselves.
  grid_->Refresh();
  event.Skip();
}

// ---- Conversion run ----

bool SelectWindow::OutputFolderReady() const {
  if (DomainOptionValues::GetInt(OPTION_SAVE_IN_SOURCE_DIR) != 0) return true;
  const wxString folder = DomainOptionValues::Get(OPTION_OUTPUT_DIR);
  return !folder.empty() && wxFileName::DirExists(folder);
}

void SelectWindow::ConvertRows(const std::vector<int>& rows) {
  if (rows.empty() || converting_) return;
  if (!OutputFolderReady()) {
    MessageUtil::Inform(_("Select an output folder."));
    return;
  }
  // An edit still open in a cell belongs to this run.
  if (grid_->IsCellEditControlEnabled()) grid_->SaveEditControlValue();
  std::unique_ptr<DomainConvertJob> job = BuildJob(rows);
  for (int row : rows) ShowWaiting(row);
  converting_ = true;
  run_summary_ = DomainRunSummary();
  if (driver_->WantsPolling()) timer_.Start(kProgressPollMs);
  driver_->SetProgressTimer(&timer_);
  // The workers start first: the panes lock while they render.  Without a
  // worker the driver queues the finished event, which unlocks everything
  // again once this returns.
  driver_->StartConvert(std::move(job));
  DhRepaintBatch batch;
  Send(NOTIFY_CONVERT_STARTING);
  Send(NOTIFY_CONVERT_LOCK);
  LockList();
}

std::unique_ptr<DomainConvertJob> SelectWindow::BuildJob(const std::vector<int>& rows) {
  auto job = std::make_unique<DomainConvertJob>();
  for (int row : rows) {
    if (row < 0 || row >= grid_->GetNumberRows()) continue;
    wxArrayString texts = GetRowTexts(row);
    for (size_t column = 0; column < texts.GetCount() && column < column_kinds_.size(); ++column) {
      if (IsOutputTypeColumn(static_cast<int>(column))) texts[column] = wxString::Format("%d", ChoiceIndexOf(texts[column]));
    }
    job->AddRow(row, texts);
  }
  return job;
}

void SelectWindow::ConvertSelected() { ConvertRows(GetSelectedRows()); }

void SelectWindow::ConvertAll() {
  std::vector<int> rows(grid_->GetNumberRows());
  for (int row = 0; row < grid_->GetNumberRows(); ++row) rows[row] = row;
  ConvertRows(rows);
}

void SelectWindow::OnConvertAllEvent(wxCommandEvent&) { ConvertAll(); }

void SelectWindow::StopConversion() {
  if (converting_) driver_->Stop();
}

void SelectWindow::AbortWork() { driver_->Abort(); }

void SelectWindow::OnTimer(wxTimerEvent&) {
  const int progress = driver_->GetProgress();
  if (driver_->GetPolledRow() < 0) return;
  DhGridCellRenderCommandEvent event(EVT_CELL_RENDER, GetId());
  event.SetPercent(progress);
  event.SetRow(driver_->GetPolledRow());
  event.SetColumn(driver_->GetPolledColumn());
  event.SetState(DhGridCellRenderCommandEvent::kProgress);
  OnCellRender(event);
}

void SelectWindow::OnCellRender(DhGridCellRenderCommandEvent& event) {
  const int row = event.GetRow();
  const int column = event.GetColumn();
  if (row < 0 || column < 0 || row >= grid_->GetNumberRows() || column >= grid_->GetNumberCols()) return;
  ZqGridCellRenderer* renderer = StatusRendererOf(grid_, row, column);
  if (renderer == nullptr) return;
  switch (event.GetState()) {
    case DhGridCellRenderCommandEvent::kProgress:
      // A finished row's full bar has a colour of its own.
      ShowRowState(renderer, event.GetPercent() >= 100 ? kDoneColour : kProgressColour, wxColour(), *wxBLACK);
      renderer->SetPercent(event.GetPercent());
      renderer->SetText(wxString::Format("%d%%", event.GetPercent()));
      renderer->DecRef();
      RepaintProgress(row, column);
      return;
    case DhGridCellRenderCommandEvent::kStopped:
      // Grey, and failed rows red, the whole cell: told apart at a glance.
      ShowRowState(renderer, kStoppedColour, wxColour(226, 230, 236), wxColour(52, 62, 80));
      renderer->SetMessage(wxTRANSLATE("Stop"));
      run_summary_.stopped = true;
      break;
    case DhGridCellRenderCommandEvent::kFailed: {
      ShowRowState(renderer, kFailedColour, wxColour(253, 231, 229), wxColour(160, 20, 20));
      renderer->SetMessage(wxTRANSLATE("Failed"));
      // The reason, in the language of the moment, whenever it is shown.
      const DomainRowFailure failure = event.GetFailure();
      renderer->SetToolTipSource([failure] { return DomainFailureWords::RowFailure(failure, DomainFailureWords::kInterface); });
      ++run_summary_.failed;
      run_summary_.failures.push_back(failure);
      break;
    }
    default:
      break;
  }
  renderer->DecRef();
  cells_to_repaint_.erase({row, column});
  grid_->RefreshCell(row, column);
}

void SelectWindow::ShowRowState(ZqGridCellRenderer* renderer, const wxColour& bar, const wxColour& cell,
                                const wxColour& text) {
  renderer->SetColour(bar);
  renderer->SetCellColour(cell);
  renderer->SetTextColour(text);
}

void SelectWindow::RepaintProgress(int row, int column) {
  if (repaint_timer_.IsRunning()) {
    cells_to_repaint_.insert({row, column});
    return;
  }
  grid_->RefreshCell(row, column);
  repaint_timer_.StartOnce(kProgressRepaintMs);
}

void SelectWindow::OnRepaintTimer(wxTimerEvent&) {
  if (cells_to_repaint_.empty()) return;
  RepaintWaitingCells();
  // Progress that comes meanwhile waits for the next batch.
  repaint_timer_.StartOnce(kProgressRepaintMs);
}

void SelectWindow::RepaintWaitingCells() {
  for (const auto& cell : cells_to_repaint_) grid_->RefreshCell(cell.first, cell.second);
  cells_to_repaint_.clear();
}

void SelectWindow::ShowWaiting(int row) {
  if (row < 0 || row >= grid_->GetNumberRows()) return;
  for (size_t column = 0; column < column_kinds_.size(); ++column) {
    if (column_kinds_[column] != kStatus) continue;
    ZqGridCellRenderer* renderer = StatusRendererOf(grid_, row, static_cast<int>(column));
    if (renderer == nullptr) continue;
    // As a row that was never converted: no bar, no colour.
    ShowRowState(renderer, wxColour(), wxColour(), *wxBLACK);
    renderer->SetPercent(0);
    renderer->SetMessage(wxTRANSLATE("Not Converted"));
    renderer->DecRef();
    grid_->RefreshCell(row, static_cast<int>(column));
  }
}

void SelectWindow::OnConvertFinished(wxCommandEvent& event) {
  timer_.Stop();
  repaint_timer_.Stop();
  RepaintWaitingCells();
  converting_ = false;
  run_summary_.converted = event.GetInt();
  run_summary_.log_error = static_cast<int>(event.GetExtraLong());
  run_summary_.log_file = event.GetString();
  {
    DhRepaintBatch batch;
    Send(NOTIFY_CONVERT_ENDED, &run_summary_);
    Send(NOTIFY_CONVERT_UNLOCK);
    UnlockList();
  }
  // One message for the whole run: the rows that failed and a run log that
  // could not be written.
  SendProblemReport(ReportUtil::RunProblems(run_summary_));
}

void SelectWindow::LockList() {
  UnbindListInput();
  grid_->Unbind(wxEVT_GRID_CELL_LEFT_CLICK, &SelectWindow::OnCellLeftClick, this);
  EnableDropTarget(false);
}

void SelectWindow::UnlockList() {
  if (!IsLoading()) BindListInput();
  grid_->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &SelectWindow::OnCellLeftClick, this);
  EnableDropTarget(true);
}
