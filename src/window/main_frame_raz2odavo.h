// The product's main window and the hub of the interface.  It turns the
// whole-window picture into the frame, cuts one background per pane out of
// it at the face rectangles, creates the panes, the conversion driver and
// the file list's columns, and connects the panes through notifications.
// Afterwards it answers what needs the whole window: edits of the
// "Selected Page" cell, files that could not be loaded, opening a source
// folder, the keyboard shortcuts, and the "Getting Started" guide painted
// while the list is empty.
#ifndef TARNLY_WINDOW_MAIN_FRAME_RAZ2ODAVO_H
#define TARNLY_WINDOW_MAIN_FRAME_RAZ2ODAVO_H

#include <memory>
#include <vector>

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/gdicmn.h>

#include "window/main_frame.h"

struct DomainRunSummary;
class FileCellInfo;
class FileRowInfo;
class OutputWindow;
class PreviewWindow;
class RunEndNotice;
class SelectWindow;
class TitleWindow;
class ZqPageRangeWindow;
class ZqMenuBar;
class ZqPieceWindow;
class ZqToolBar;

class MainFrameRAZ2ODAVO : public MainFrame {
 public:
  // Window ids of the panes.
  enum WindowId {
    kTitleBarId = 2001,
    kMenuBarId = 2002,
    kToolBarId = 2003,
    kBackgroundId = 2005,
    kFileListId = 2006,
    kOutputWindowId = 2007
  };
  // Commands of the keyboard shortcuts.
  enum ShortcutId {
    kAddFilesKey = 6001,
    kAddFolderKey,
    kConvertKey,
    kCloseKey,
    kHelpKey,
    kFileMenuKey,
    kEditMenuKey,
    kHelpMenuKey
  };

  MainFrameRAZ2ODAVO();
  ~MainFrameRAZ2ODAVO() override;

  bool Create(wxWindowID id, const wxString& title) override;
  void OnLanguageChanged(wxCommandEvent& event) override;
  using MainFrame::Update;
  void Update(CjxSubject* subject, void* payload) override;
  void OpenFiles(const wxArrayString& paths) override;

  // One text or picture of the guide and where it goes in the pane.
  struct GuideItem {
    wxString text;                  // empty for a picture
    const wxBitmap* icon = nullptr;  // the picture, for a picture
    wxFont font;
    wxRect rect;
  };

  // Paints the file list pane with the guide (its paint event).
  virtual void DrawGuide(wxPaintEvent& event);
  // The guide's texts (in the current language) and pictures, laid out.
  std::vector<GuideItem> LayOutGuide() const;
  // Sets the nine column titles, the output type column's to `output_type`.
  virtual void SetColumnLabels(const wxString& output_type);
  // Runs the preferences dialog (asked for by the menu bar).
  virtual void ShowPreferences();
  // Makes the two pictures the guide shows: the Start button and the
  // add-file icon.
  virtual void PrepareGuideIcons();
  // Decides about a file whose loading found a problem: it stays out of
  // the list, with a message when it could not be opened; a file with a
  // damaged page tree joins it, its page count saying so.
  virtual void OnFileLoaded(FileRowInfo& row);
  // The "Total Pages" text of a file whose page tree is damaged, in the
  // current language: "3 (damaged)".
  static wxString DamagedPageCountText(int pages);
  // How often a protected file's password may be typed.
  static constexpr int kPasswordAttempts = 3;

  SelectWindow* GetSelectWindow() const { return select_window_; }
  OutputWindow* GetOutputWindow() const { return output_window_; }
  ZqToolBar* GetToolBarPane() const { return tool_bar_; }
  ZqMenuBar* GetMenuBarPane() const { return menu_bar_; }
  TitleWindow* GetTitleWindow() const { return title_window_; }
  PreviewWindow* GetPreviewWindow() const { return preview_window_; }
  ZqPageRangeWindow* GetPageRangeWindow() const { return page_range_window_; }
  ZqPieceWindow* GetBackgroundPane() const { return background_pane_; }
  const wxBitmap& GetStartIcon() const { return start_icon_; }
  const wxBitmap& GetAddFileIcon() const { return add_file_icon_; }

 protected:
  bool StopWorkBeforeClosing() override;

 private:
  // The piece of the screen picture under `rect`, as a heap bitmap.
  wxBitmap* CutPiece(const wxRect& rect) const;
  bool CreatePanes();
  // The right column: the preview and, above it, the page range pane.
  bool CreatePreviewPanes();
  // The menu bar and the tool bar on the strips under the title bar.
  bool CreateCommandPanes();
  void CreateFileListColumns();
  void ConnectObservers();
  void SetUpShortcuts();
  void OnShortcut(wxCommandEvent& event);
  void OpenSourceFolder();
  void CheckSelectedPageEdit(FileCellInfo& change);
  // The pages a typed range gives the row of `row_texts`, or empty after a
  // message that refuses it, naming the file and its page count.
  wxString ReadRangeForRow(const wxString& typed, const wxArrayString& row_texts);
  // Asks for a protected file's password; the row joins the list with it
  // when one of the tries opens the file.
  // Asks up to three times; a file left out gets the reason as its problem.
  void AskForPassword(FileRowInfo& row);
  void ReportProblem(const wxString& text);
  // The page range pane's choices applied to the selected rows.
  std::vector<int> SelectedRowsForRange();
  void ApplyAllPages();
  void ApplyCurrentPage(int page);
  void ApplyRangeText(const wxString& text);
  // The damaged files' page counts in the current language.
  void RelabelDamagedPageCounts();
  // The desktop notification at the end of a long run.
  void NoteRunStart();
  void NoteRunEnd(const DomainRunSummary* summary);

  ZqPieceWindow* background_pane_ = nullptr;
  TitleWindow* title_window_ = nullptr;
  SelectWindow* select_window_ = nullptr;
  OutputWindow* output_window_ = nullptr;
  ZqPageRangeWindow* page_range_window_ = nullptr;
  PreviewWindow* preview_window_ = nullptr;
  ZqToolBar* tool_bar_ = nullptr;
  ZqMenuBar* menu_bar_ = nullptr;
  wxBitmap start_icon_;
  wxBitmap add_file_icon_;
  std::unique_ptr<RunEndNotice> run_end_notice_;

  wxDECLARE_DYNAMIC_CLASS_NO_COPY(MainFrameRAZ2ODAVO);
};

#endif
