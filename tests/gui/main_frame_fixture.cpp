/*
 * Sets up the main window for the interface tests and records what the window does.
 * DialogRecorder::Enter turns each dialog into a record and returns the id the dialog ends with.
 * NotificationRecorder keeps the code and row of each message the list sends. OpenerStandIn and
 * NoOpener change PATH so that xdg-open is either a recording script or cannot be found.
 * MainFrameTest::SetUp creates the frame, attaches the recorder and waits until the frame is on
 * the screen; TearDown destroys it. The helpers drive the list through its drop target and through
 * real pointer and key events, then read back status cells, the run log and output folders.
 */
#include "gui/main_frame_fixture.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <wx/dirdlg.h>
#include <wx/dnd.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "common/app_util.h"
#include "common/file_util.h"
#include "domain/domain_config.h"
#include "domain/domain_option.h"
#include "domain/domain_option_values.h"
#include "domain/file_cell_info.h"
#include "gui/dialog_test_util.h"
#include "support/temp_home.h"
#include "support/test_pdf.h"
#include "window/base/xy_grid.h"
#include "window/base/zl_menu_bar.h"
#include "window/base/zq_grid_cell_renderer.h"
#include "window/main_frame_raz2odavo.h"
#include "window/output_window.h"
#include "window/select_window.h"
#include "window/zq_menu_bar.h"

namespace mainframetest {

// Only message dialogs are kept, in the order they were shown, as UTF-8.
std::vector<std::string> DialogRecorder::Messages() const {
  std::vector<std::string> messages;
  for (const ShownDialog& dialog : shown_)
    if (dialog.kind == "message") messages.push_back(dialog.message.utf8_string());
  return messages;
}

// Message boxes take the next queued answer, or wxID_OK when none is queued. Text entries take the
// next queued text and id, or wxID_CANCEL. When only_messages_ is set, other dialogs get wxID_NONE
// and are not recorded; otherwise file, folder and any other dialogs are recorded and cancelled.
int DialogRecorder::Enter(wxDialog* dialog) {
  ShownDialog shown;
  shown.parent = dialog->GetParent();
  if (auto* message = dynamic_cast<wxMessageDialog*>(dialog)) {
    shown.kind = "message";
    shown.message = message->GetMessage();
    shown.caption = message->GetTitle();
    shown.style = message->GetMessageDialogStyle();
    shown_.push_back(shown);
    if (answers_.empty()) return wxID_OK;
    const int answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  if (auto* entry = dynamic_cast<wxTextEntryDialog*>(dialog)) {
    shown.kind = "text";
    shown.caption = entry->GetTitle();
    // The dialog's own lines of text, the question among them.
    for (wxWindow* child : entry->GetChildren())
      if (auto* line = dynamic_cast<wxStaticText*>(child))
        shown.message += (shown.message.empty() ? "" : "\n") + line->GetLabel();
    shown_.push_back(shown);
    if (typed_.empty()) return wxID_CANCEL;
    const auto typed = typed_.front();
    typed_.pop_front();
    // The typed text is put into the entry before the id is returned, so the caller reads it as
    // the user's input.
    entry->SetValue(typed.first);
    return typed.second;
  }
  if (only_messages_) return wxID_NONE;
  if (auto* file = dynamic_cast<wxFileDialog*>(dialog)) {
    shown.kind = "file";
    shown.message = file->GetMessage();
    shown.style = file->GetWindowStyle();
    shown.directory = file->GetDirectory();
    shown.wildcard = file->GetWildcard();
  } else if (auto* folder = dynamic_cast<wxDirDialog*>(dialog)) {
    shown.kind = "folder";
    shown.message = folder->GetMessage();
    shown.style = folder->GetWindowStyle();
    // GTK's folder dialog cannot tell its starting folder before it ran.
  } else {
    // Any other dialog is recorded under its class name.
    shown.kind = wxString(dialog->GetClassInfo()->GetClassName()).utf8_string();
  }
  shown_.push_back(shown);
  return wxID_CANCEL;
}

// The payload is read as a FileCellInfo only for the three codes that carry a row; every other
// code is recorded with row 0.
void NotificationRecorder::Update(CjxSubject* subject, void* payload) {
  const int code = subject->GetCode();
  int row = 0;
  if (code == NOTIFY_ROW_CLICKED || code == NOTIFY_ROWS_REMOVED || code == NOTIFY_CELL_CHANGING)
    row = static_cast<FileCellInfo*>(payload)->GetRow();
  seen_.emplace_back(code, row);
}

// Rows are returned in the order the notifications came, with duplicates kept.
std::vector<int> NotificationRecorder::RowsOf(int code) const {
  std::vector<int> rows;
  for (const auto& seen : seen_)
    if (seen.first == code) rows.push_back(seen.second);
  return rows;
}

int NotificationRecorder::Count(int code) const { return static_cast<int>(RowsOf(code).size()); }

// The script appends its first argument and a newline to opened.txt and exits with exit_status.
// Its folder goes in front of PATH so it is found first, and the destructor puts PATH back.
OpenerStandIn::OpenerStandIn(int exit_status) {
  const std::string bin = testsupport::MakeScratchDir("opener");
  record_ = bin + "/opened.txt";
  testsupport::WriteWholeFile(bin + "/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + record_ + "'\nexit " +
                                                     std::to_string(exit_status) + "\n");
  chmod((bin + "/xdg-open").c_str(), 0755);
  // An unset PATH is saved as an empty string.
  old_path_ = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  setenv("PATH", (bin + ":" + old_path_).c_str(), 1);
}

OpenerStandIn::~OpenerStandIn() { setenv("PATH", old_path_.c_str(), 1); }

// Waits up to the patience limit for `count` lines, then returns the whole file even if fewer
// lines arrived.
std::string OpenerStandIn::Opened(size_t count) const {
  dialogtest::LoopUntil([this, count] {
    const std::string opened = testsupport::ReadWholeFile(record_);
    return static_cast<size_t>(std::count(opened.begin(), opened.end(), '\n')) >= count;
  });
  return testsupport::ReadWholeFile(record_);
}

NoOpener::NoOpener() {
  old_path_ = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  // PATH names only an empty scratch folder, so no program is found by PATH lookup.
  setenv("PATH", testsupport::MakeScratchDir("empty-path").c_str(), 1);
}

NoOpener::~NoOpener() { setenv("PATH", old_path_.c_str(), 1); }

void MainFrameTest::SetUp() {
  source_dir_ = testsupport::MakeScratchDir("sources");
  out_dir_ = testsupport::MakeScratchDir("out");
  // Each test gets a fresh config in its own scratch settings file.
  TheConfig() = new DomainConfig(wxString::FromUTF8(testsupport::MakeScratchDir("settings") + "/settings.cfg"));
  DomainOptionValues::Set(OPTION_OUTPUT_DIR, wxString::FromUTF8(out_dir_));
  DomainOptionValues::Set(OPTION_SAVE_IN_SOURCE_DIR, "");
  testsupport::WriteWholeFile(AppUtil::GetLanguageFile().utf8_string(), "58");

  // The frame is created from its registered class name.
  wxObject* object = wxCreateDynamicObject("MainFrameRAZ2ODAVO");
  frame_ = dynamic_cast<MainFrameRAZ2ODAVO*>(object);
  ASSERT_NE(frame_, nullptr) << "the frame class registers itself by name";
  ASSERT_TRUE(frame_->Create(2000, AppUtil::GetProductName()));
  list_ = frame_->GetSelectWindow();
  output_ = frame_->GetOutputWindow();
  // The recorder is attached before the frame is shown, so every later notification is counted.
  list_->Attach(&list_notes_);
  frame_->Show();
  frame_->Raise();
  // Real clicks need the frame on the screen.
  ASSERT_TRUE(dialogtest::LoopUntil([this] { return frame_->IsShownOnScreen(); }));
  dialogtest::Settle(150);
}

void MainFrameTest::TearDown() {
  if (frame_ != nullptr) {
    // Destroyed directly: closing would end the test process.
    frame_->Destroy();
    // Destroy finishes on a later pass of the event loop, so the test waits until no top-level
    // window is left.
    dialogtest::LoopUntil([] { return wxTopLevelWindows.IsEmpty(); });
  }
  DeleteTheConfig();
}

// Sends the menu event that the language menu would send, then waits until the frame reports that
// language.
void MainFrameTest::ChooseLanguage(int code) {
  wxCommandEvent event(wxEVT_MENU, code);
  frame_->GetMenuBarPane()->GetTitleControl()->ProcessWindowEvent(event);
  ASSERT_TRUE(dialogtest::LoopUntil([&] { return frame_->GetLanguage() == code; }));
  dialogtest::Settle(200);
}

// Calls the list's file drop target directly at point (10, 10). It returns false when the list has
// no drop target, as during a run, and otherwise waits until loading ends.
bool MainFrameTest::DropAndWait(const wxArrayString& names) {
  auto* target = dynamic_cast<wxFileDropTarget*>(list_->GetDropTarget());
  if (target == nullptr) return false;
  target->OnDropFiles(10, 10, names);
  return WaitUntilIdle();
}

bool MainFrameTest::DropAndWait(const std::vector<std::string>& paths) {
  wxArrayString names;
  // wxConvFileName keeps the bytes of names that are not UTF-8.
  for (const std::string& path : paths) names.Add(wxString(path.c_str(), *wxConvFileName));
  return DropAndWait(names);
}

bool MainFrameTest::WaitUntilIdle(int timeout_ms) {
  return dialogtest::LoopUntil([this] { return !list_->IsBusy(); }, timeout_ms);
}

void MainFrameTest::SelectRows(const std::vector<int>& rows) {
  XyGrid* grid = list_->GetGrid();
  grid->ClearSelection();
  for (int row : rows) grid->SelectRow(row, true);
}

ZqGridCellRenderer* MainFrameTest::StatusOf(int row) {
  // Column 5 holds the status cells.
  wxGridCellRenderer* renderer = list_->GetGrid()->GetCellRenderer(row, 5);
  auto* status = dynamic_cast<ZqGridCellRenderer*>(renderer);
  // The grid keeps its own reference; this one only lives as long as the cell.
  if (renderer != nullptr) renderer->DecRef();
  return status;
}

// Scrolls the cell into view and turns the middle of its rectangle into screen coordinates. It
// then moves, presses Ctrl, clicks and releases, delivering each step so the grid sees them in
// order with Ctrl held.
void MainFrameTest::ClickCell(int row, int column, bool with_ctrl) {
  XyGrid* grid = list_->GetGrid();
  grid->MakeCellVisible(row, column);
  const wxRect rect = grid->CellToRect(row, column);
  const wxPoint middle = grid->CalcScrolledPosition(rect.GetPosition()) + wxPoint(rect.width / 2, rect.height / 2);
  wxUIActionSimulator simulator;
  simulator.MouseMove(grid->GetGridWindow()->ClientToScreen(middle));
  dialogtest::DeliverInput();
  dialogtest::Settle(60);
  if (with_ctrl) simulator.KeyDown(WXK_CONTROL);
  dialogtest::DeliverInput();
  dialogtest::Settle(30);
  simulator.MouseClick();
  dialogtest::DeliverInput();
  dialogtest::Settle(60);
  if (with_ctrl) simulator.KeyUp(WXK_CONTROL);
  dialogtest::DeliverInput();
  dialogtest::Settle(60);
}

// A timer sends Escape 200 ms after a menu opens. The result is whether the list got a menu-open
// event; during a run it is false.
bool MainFrameTest::RightClickOpensMenu(int row) {
  XyGrid* grid = list_->GetGrid();
  const wxRect rect = grid->CellToRect(row, 0);
  const wxPoint middle = grid->CalcScrolledPosition(rect.GetPosition()) + wxPoint(rect.width / 2, rect.height / 2);
  bool opened = false;
  wxTimer closer;
  // The menu runs its own loop; a key press from outside closes it.
  closer.Bind(wxEVT_TIMER, [](wxTimerEvent&) { wxUIActionSimulator().Char(WXK_ESCAPE); });
  auto on_open = [&](wxMenuEvent& event) {
    opened = true;
    closer.StartOnce(200);
    event.Skip();
  };
  list_->Bind(wxEVT_MENU_OPEN, on_open);
  wxUIActionSimulator simulator;
  simulator.MouseMove(grid->GetGridWindow()->ClientToScreen(middle));
  dialogtest::DeliverInput();
  dialogtest::Settle(60);
  simulator.MouseClick(wxMOUSE_BTN_RIGHT);
  // A menu opened by the click runs (and is closed) inside this.
  dialogtest::DeliverInput();
  dialogtest::Settle(500);
  list_->Unbind(wxEVT_MENU_OPEN, on_open);
  return opened;
}

// Opens the editor at the cell, sets its text without events and closes the editor so the grid
// takes the value. It returns false when the cell cannot be edited or its editor has no text
// field.
bool MainFrameTest::EditCell(int row, int column, const std::string& text) {
  XyGrid* grid = list_->GetGrid();
  grid->SetGridCursor(row, column);
  if (!grid->CanEnableCellControl()) return false;
  grid->EnableCellEditControl();
  wxGridCellEditor* editor = grid->GetCellEditor(row, column);
  auto* field = dynamic_cast<wxTextCtrl*>(editor->GetControl());
  // GetCellEditor returns a reference of its own, which is released here.
  editor->DecRef();
  if (field == nullptr) return false;
  field->ChangeValue(wxString::FromUTF8(text));
  grid->DisableCellEditControl();
  return true;
}

void MainFrameTest::PressKeyInList(int key_code, int modifiers) {
  list_->GetGrid()->GetGridWindow()->SetFocus();
  dialogtest::Settle(60);
  wxUIActionSimulator().Char(key_code, modifiers);
  dialogtest::DeliverInput();
  dialogtest::Settle(150);
}

// Builds <setting><url> with one element per pair, so {"home", "x"} becomes <home>x</home>, then
// loads the file as the options.
void MainFrameTest::LoadUrls(const std::vector<std::pair<std::string, std::string>>& urls) {
  std::string xml = "<?xml version=\"1.0\"?>\n<setting><url>\n";
  for (const auto& url : urls) xml += "<" + url.first + ">" + url.second + "</" + url.first + ">\n";
  xml += "</url></setting>\n";
  const std::string file = testsupport::MakeScratchDir("options") + "/option.cfg";
  testsupport::WriteWholeFile(file, xml);
  ASSERT_TRUE(DomainOption().Load(wxString::FromUTF8(file)));
}

size_t MainFrameTest::LogSize() {
  return testsupport::ReadWholeFile(FileUtil::GetLogFile().utf8_string()).size();
}

// A line "# 12:00:00 Begin [] [0]" gives "Begin [] [0]". An offset past the end is clamped, and
// text after the last newline is left out.
std::vector<std::string> MainFrameTest::LogEntriesSince(size_t offset) {
  const std::string log = testsupport::ReadWholeFile(FileUtil::GetLogFile().utf8_string());
  std::vector<std::string> lines;
  size_t start = std::min(offset, log.size());
  for (size_t end; (end = log.find('\n', start)) != std::string::npos; start = end + 1) {
    // "# HH:MM:SS " belongs to the writer.
    const std::string line = log.substr(start, end - start);
    lines.push_back(line.size() > 11 ? line.substr(11) : line);
  }
  return lines;
}

std::string MainFrameTest::MakeSlowPdf(const std::string& dir, const std::string& name) {
  // The run tests rely on this 16-page file taking long enough to be stopped.
  return testsupport::MakePdfInDir(dir, name, 16, 20000);
}

std::vector<std::string> MainFrameTest::FilesIn(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code error;
  // A missing folder gives an empty list, because the error ends the loop.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    files.push_back(it->path().filename().string());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace mainframetest
