// The real main window for the interface tests: the product frame made by
// its class name from the staged theme, shown on the X display, with every
// modal dialog recorded and answered instead of waiting for a user.
#ifndef TARNLY_TESTS_GUI_MAIN_FRAME_FIXTURE_H
#define TARNLY_TESTS_GUI_MAIN_FRAME_FIXTURE_H

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include <wx/arrstr.h>
#include <wx/modalhook.h>

#include "support/patience.h"
#include "window/base/cjx_observer.h"

class MainFrameRAZ2ODAVO;
class wxWindow;
class OutputWindow;
class SelectWindow;
class ZqGridCellRenderer;

namespace mainframetest {

// One dialog the code under test showed.
struct ShownDialog {
  std::string kind;     // "message", "file", "folder" or the class name
  wxString message;     // its message (a file dialog's title)
  wxString caption;     // a message box's caption
  long style = 0;
  wxString directory;   // where a file or folder dialog starts
  wxString wildcard;    // a file dialog's filter
  wxWindow* parent = nullptr;  // the window it belongs to
};

// Answers modal dialogs without showing them: message boxes with the next
// scripted answer (OK when none is left), file and folder dialogs with
// Cancel.  Records them all, in order.
class DialogRecorder : public wxModalDialogHook {
 public:
  // With `only_messages`, other dialogs are shown as usual.
  explicit DialogRecorder(bool only_messages = false) : only_messages_(only_messages) { Register(); }
  ~DialogRecorder() override { Unregister(); }

  void AnswerNext(int answer) { answers_.push_back(answer); }
  // The next text entry dialog (a password, say) gets `text` and `answer`.
  void TypeNext(const wxString& text, int answer = wxID_OK) { typed_.push_back({text, answer}); }
  const std::vector<ShownDialog>& Shown() const { return shown_; }
  // The messages of the message boxes shown, in order.
  std::vector<std::string> Messages() const;
  void Clear() { shown_.clear(); }

 protected:
  int Enter(wxDialog* dialog) override;
  void Exit(wxDialog*) override {}

 private:
  std::vector<ShownDialog> shown_;
  std::deque<int> answers_;
  std::deque<std::pair<wxString, int>> typed_;
  bool only_messages_;
};

// Every notification a subject sends: its code and, for cell payloads,
// the row.
class NotificationRecorder : public CjxObserver {
 public:
  void Update(CjxSubject* subject, void* payload) override;
  // The rows of the notifications with `code`, in order.
  std::vector<int> RowsOf(int code) const;
  int Count(int code) const;
  void Clear() { seen_.clear(); }

 private:
  std::vector<std::pair<int, int>> seen_;
};

// "xdg-open" on the PATH writes what it was asked to open into a file and
// ends with `exit_status` (xdg-open's 3: nothing found to open it with).
class OpenerStandIn {
 public:
  explicit OpenerStandIn(int exit_status = 0);
  ~OpenerStandIn();
  // What was opened, one line each, once `count` openings arrived (the
  // launcher runs on its own; a test gets what is there after a long wait).
  std::string Opened(size_t count = 1) const;

 private:
  std::string record_;
  std::string old_path_;
};

// No "xdg-open" at all: the PATH holds only an empty folder.
class NoOpener {
 public:
  NoOpener();
  ~NoOpener();

 private:
  std::string old_path_;
};

class MainFrameTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Hands `names` to the list's drop target and waits for the load to end.
  bool DropAndWait(const wxArrayString& names);
  bool DropAndWait(const std::vector<std::string>& paths);
  // Picks the language in the language menu as a click does and waits
  // until the frame has switched.
  void ChooseLanguage(int code);
  // Waits until the list neither loads nor converts.
  bool WaitUntilIdle(int timeout_ms = testsupport::kPatienceMs);
  // Selects exactly these rows, as clicks would.
  void SelectRows(const std::vector<int>& rows);
  // The status cell's renderer of `row` (released when the test ends).
  ZqGridCellRenderer* StatusOf(int row);
  // Real pointer click at a cell's middle (with Ctrl held when asked).
  void ClickCell(int row, int column, bool with_ctrl = false);
  // A right click on a cell; true when it opened a menu (closed again).
  bool RightClickOpensMenu(int row);
  // Opens the cell's editor, puts `text` in it and closes it again, as
  // typing there and leaving the cell would; false when the cell has no
  // text editor.
  bool EditCell(int row, int column, const std::string& text);
  // Presses a key with the focus in the list.
  void PressKeyInList(int key_code, int modifiers = 0);
  // The run log's lines after `offset` bytes, without their time stamps.
  static std::vector<std::string> LogEntriesSince(size_t offset);
  static size_t LogSize();
  // Loads an option file whose URL table holds these entries (element name
  // -> address), as the program loads its own at start-up.
  static void LoadUrls(const std::vector<std::pair<std::string, std::string>>& urls);
  // A PDF of 16 pages slow enough to render that a run of it is still busy
  // when a test looks at it; returns its path.
  static std::string MakeSlowPdf(const std::string& dir, const std::string& name);
  // The files directly in `folder` (plain bytes), sorted.
  static std::vector<std::string> FilesIn(const std::string& folder);

  MainFrameRAZ2ODAVO* frame_ = nullptr;
  SelectWindow* list_ = nullptr;
  OutputWindow* output_ = nullptr;
  DialogRecorder dialogs_;
  NotificationRecorder list_notes_;
  std::string source_dir_;
  std::string out_dir_;
};

}  // namespace mainframetest

#endif
