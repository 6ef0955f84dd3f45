// The file list: a grid with one row per source file.  It adds files (file
// dialog, folder dialog, drag and drop), hands the paths to the conversion
// driver, which reads them on a worker thread, and turns the loaded records
// into rows.  It removes rows, offers an output type chooser in every row,
// reports clicks and edits to the other panes, and starts, follows and
// stops conversions.
#ifndef TARNLY_WINDOW_SELECT_WINDOW_H
#define TARNLY_WINDOW_SELECT_WINDOW_H

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <wx/arrstr.h>
#include <wx/timer.h>

#include "domain/domain_run_summary.h"
#include "window/base/zq_piece_window.h"

class DhGridCellRenderCommandEvent;
class DomainConvert;
class DomainConvertJob;
class FileRowArray;
class FileRowInfo;
class XyGrid;
class ZqGridCellRenderer;
class wxGridEvent;
class wxGridSizeEvent;

class SelectWindow : public ZqPieceWindow {
 public:
  // What a column holds and how it is edited.
  enum ColumnKind { kEditableText = 0, kOutputType = 1, kReadOnlyText = 2, kStatus = 3 };
  enum WindowId {
    kGridId = 8000,
    kAddFilesId = 8001,
    kAddFolderId = 8002,
    kDeleteId = 8003,
    kClearAllId = 8004,
    kConvertSelectedId = 8005,
    kTimerId = 8007,
    kRepaintTimerId = 8008
  };
  // Bar colour of a status cell while its row converts.
  // Status bars: running, done (100%), stopped and failed.
  static const wxColour kProgressColour;
  static const wxColour kDoneColour;
  static const wxColour kStoppedColour;
  static const wxColour kFailedColour;

  SelectWindow();
  // Stops the driver's work and waits for it before the window goes.
  ~SelectWindow() override;

  // `background` is a heap bitmap the pane takes over on success.
  virtual bool Create(wxBitmap* background, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                      const wxSize& size, long style);

  // Takes the driver (owned from now on) and makes it report to this window.
  void SetDriver(DomainConvert* driver);
  DomainConvert* GetDriver() const { return driver_.get(); }
  void AddColumn(const wxString& title, int width, int kind, bool hidden);
  // The cells of `column` show the text of `tip_column` of their row as
  // tool tip (the whole path of a file name, say).
  void SetToolTipColumn(int column, int tip_column);
  void SetColumnTitle(int column, const wxString& title);
  // The widest text the cells of `column` may show (in the current
  // language): the column is made at least as wide.
  void SetColumnSample(int column, const wxString& text);
  // Status cells showing a state ("Not Converted", "Failed", "Stop") show
  // it in the language of the moment.
  void RelabelStatusCells();
  void AddChoice(const wxString& text);
  const wxArrayString& GetChoices() const { return choices_; }

  // Selected rows in ascending order.
  virtual std::vector<int> GetSelectedRows();
  // A cell's text ("" outside the grid); an output type cell holds the
  // chooser's text ("JPG").
  virtual wxString GetCellValue(int row, int column);
  virtual void SetCellValue(int row, int column, const wxString& text);
  virtual void OnCellRender(DhGridCellRenderCommandEvent& event);
  // Every text of a row in column order.
  wxArrayString GetRowTexts(int row);
  int GetRowCount() const;

  using ZqPieceWindow::Update;
  void Update(CjxSubject* subject, void* payload) override;

  // Appends a row from its texts, one per column.
  void AddRow(const wxArrayString& texts);
  void EnableDropTarget(bool enable);
  void BindListInput();
  void UnbindListInput();

  // The list's commands.
  void AddFiles();
  void AddFolder();
  void DeleteSelected();
  void ClearAll();
  void SelectAll();
  void InvertSelection();
  void ConvertRows(const std::vector<int>& rows);
  void ConvertSelected();
  void ConvertAll();
  void StopConversion();
  // For closing: stops a conversion as Stop does and ends loading at once.
  void AbortWork();

  // What the commands do once a dialog has answered, and what a drop does.
  // Every file named is loaded or, with its reason, named in the one
  // message that ends the load.
  void AddChosenFiles(const wxArrayString& paths);
  void LoadFolder(const wxString& folder);
  // Files and folders dropped on the list (or named when the program
  // started); false when nothing at all could be taken.
  bool AddDroppedNames(const wxArrayString& names);

  bool IsLoading() const { return loads_running_ > 0; }
  bool IsConverting() const { return converting_; }
  bool IsBusy() const { return IsLoading() || IsConverting(); }
  XyGrid* GetGrid() const { return grid_; }
  // Gives an empty grid the list's look and behaviour (titles, rows,
  // selection, colours).
  static void StyleGrid(XyGrid* grid);
  // Where the file and folder dialogs open: the last source folder while
  // it exists, else the documents folder.
  static wxString DialogStartFolder();

 private:
  void OnFilesLoaded(wxCommandEvent& event);
  // The colours of a status cell: its bar, its ground (invalid: the
  // list's own) and its text.
  static void ShowRowState(ZqGridCellRenderer* renderer, const wxColour& bar, const wxColour& cell,
                           const wxColour& text);
  void OnCellRenderEvent(DhGridCellRenderCommandEvent& event) { OnCellRender(event); }
  void OnColumnResized(wxGridSizeEvent& event);
  void OnMenuCommand(wxCommandEvent& event);
  void OnTimer(wxTimerEvent& event);
  void OnRepaintTimer(wxTimerEvent& event);
  // Repaints a status cell whose progress moved: at once when none was
  // repainted lately, else with the next batch.
  void RepaintProgress(int row, int column);
  void RepaintWaitingCells();
  void OnConvertAllEvent(wxCommandEvent& event);
  void OnConvertFinished(wxCommandEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnRightUp(wxMouseEvent& event);
  void OnCellLeftClick(wxGridEvent& event);
  void OnCellChanging(wxGridEvent& event);


  // Widens columns whose titles do not fit (after a title changed).
  void FitColumnsToTitles();
  // Column widths that fit the titles in `title_font`, the first column
  // giving up room beyond its title to stay within `room`.
  std::vector<int> ColumnWidthsForTitles(const wxFont& title_font, int room) const;
  // Starts a load of "|"-joined paths on a worker.
  void StartLoading(const wxString& paths);
  void BeginLoad();
  void AddLoadedFiles(FileRowArray& rows);
  // True when the row was added.
  bool AddLoadedRow(FileRowInfo& row);
  // Hands a message on what went wrong to the observers (the frame shows
  // it); nothing for an empty text.
  void SendProblemReport(wxString text);
  // The tool tip of a cell: the text of the tool tip column (the whole
  // path of a file name); on any other cell its whole text when the cell
  // cuts it, and on a failed row's status cell the reason as well.
  wxString CellToolTip(int row, int column);
  wxString StatusToolTip(int row, int column);
  // True when the text shown in the cell is wider than the cell.
  bool TextIsCut(int row, int column, const wxString& text, const wxFont& font, int indent) const;
  // The button comes up after a press on an output type cell: the chooser
  // put there opens its list.
  void OnGridLeftUp(wxMouseEvent& event);
  void OnGridTab(wxKeyEvent& event);
  // The grid while it has rows, the guide under it otherwise.
  void ShowGuideWhenEmpty();
  // Makes the row number column as wide as its longest number needs.
  void FitRowLabels();
  // A row about to be converted shows that it waits for the run.
  void ShowWaiting(int row);
  bool IsOutputTypeColumn(int column) const;
  std::unique_ptr<DomainConvertJob> BuildJob(const std::vector<int>& rows);
  bool OutputFolderReady() const;
  void LockList();
  void UnlockList();
  int ChoiceIndexOf(const wxString& text) const;
  wxString TranslatedFilterDescription() const;
  wxString TranslatedFileFilter() const;

  XyGrid* grid_ = nullptr;
  wxTimer timer_;
  // Progress arrives page by page; the window repaints it a few times a
  // second, so the interface thread leaves the processor to the run.
  wxTimer repaint_timer_;
  std::set<std::pair<int, int>> cells_to_repaint_;
  wxArrayString choices_;
  std::vector<int> column_kinds_;
  std::vector<int> column_widths_;  // as asked for; 0 for a hidden column
  std::vector<wxString> column_samples_;  // by column; empty: none
  std::unique_ptr<DomainConvert> driver_;
  int loads_running_ = 0;
  bool converting_ = false;
  DomainRunSummary run_summary_;  // of the current or the last run
  bool list_input_bound_ = false;
  bool open_chooser_on_release_ = false;
  wxWindow* chooser_control_ = nullptr;  // the chooser's control, once bound
  int tool_tip_column_ = -1;
  int tool_tip_text_column_ = -1;
  int row_label_digits_ = 1;

  wxDECLARE_DYNAMIC_CLASS_NO_COPY(SelectWindow);
};

#endif
