/*
 * Helpers for wx GUI tests on GTK. They let the event loop run by yielding instead of nesting
 * loops, wait for conditions, send synthetic input and flush it to the display, check layouts
 * recursively, and tile or save pictures. `StepRunner` queues steps with `Then` and `When`; after
 * `Start`, a timer runs them one at a time in order, each when it becomes due, so they can act
 * while a modal loop blocks the caller. `WhileModal`, `ModalDialogShown` and `ShownMessageBox`
 * find a modal wx dialog or a GTK message box once it is mapped, then act on it.
 */
#include "gui/dialog_test_util.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <gdk/gdk.h>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include "support/temp_home.h"

namespace dialogtest {
namespace {

// Builds the class name, the quoted label and the window name for problem messages.
std::string Describe(wxWindow* window) {
  return wxString(window->GetClassInfo()->GetClassName()).utf8_string() + " \"" + window->GetLabel().utf8_string() + "\" " +
         window->GetName().utf8_string();
}

// Hidden and top-level children are skipped. Each shown child must fit within the parent's client
// area, and no two shown siblings may intersect. The check then recurses into each shown child, so
// hidden subtrees are never checked.
void CheckChildren(wxWindow* parent, std::vector<std::string>& problems) {
  const wxRect client(wxPoint(0, 0), parent->GetClientSize());
  std::vector<wxWindow*> shown;
  for (wxWindow* child : parent->GetChildren()) {
    if (!child->IsShown() || child->IsTopLevel()) continue;
    shown.push_back(child);
    if (!client.Contains(child->GetRect()))
      problems.push_back(Describe(child) + " reaches out of " + Describe(parent));
  }
  for (std::size_t i = 0; i < shown.size(); ++i)
    for (std::size_t j = i + 1; j < shown.size(); ++j)
      if (shown[i]->GetRect().Intersects(shown[j]->GetRect()))
        problems.push_back(Describe(shown[i]) + " overlaps " + Describe(shown[j]));
  for (wxWindow* child : shown) CheckChildren(child, problems);
}

}  // namespace

void Settle(int ms) {
  // A nested event loop would swallow the modal loop's exit request: the
  // modal loop would then wait for ever.  Yielding leaves it to run on.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  // A do-while, so even a 0 ms settle yields at least once.
  do {
    wxTheApp->Yield(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (std::chrono::steady_clock::now() < until);
}

// `done` is checked before each 20 ms settle, so success can be seen up to about 20 ms late. The
// deadline is tested only while `done` is false.
bool LoopUntil(const std::function<bool()>& done, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Settle(20);
  }
  return true;
}

StepRunner::StepRunner(int interval_ms) : interval_ms_(interval_ms) {
  timer_.Bind(wxEVT_TIMER, &StepRunner::OnTimer, this);
}

StepRunner& StepRunner::Then(std::function<void()> step) {
  steps_.push_back({nullptr, std::move(step)});
  return *this;
}

// A `When` step runs as soon as `ready` returns true, or after `testsupport::kPatience` has passed
// since the previous step, so a condition that never comes cannot stall the script. A `Then` step
// has no `ready` and waits `interval_ms_`.
StepRunner& StepRunner::When(std::function<bool()> ready, std::function<void()> step) {
  steps_.push_back({std::move(ready), std::move(step)});
  return *this;
}

// Resets the queue and the clock, so the first `Then` step waits a full interval after `Start`.
void StepRunner::Start() {
  next_ = 0;
  last_step_ = std::chrono::steady_clock::now();
  // Ticks often enough that a step waiting for a state follows it closely.
  timer_.Start(std::min(interval_ms_, 20));
}

bool StepRunner::Due(const Step& step) const {
  const auto since = std::chrono::steady_clock::now() - last_step_;
  if (!step.ready) return since >= std::chrono::milliseconds(interval_ms_);
  return step.ready() || since >= testsupport::kPatience;
}

void StepRunner::OnTimer(wxTimerEvent&) {
  if (Done()) {
    timer_.Stop();
    return;
  }
  if (!Due(steps_[next_])) return;
  // Counted first: a step may run the event loop (a menu it opens, say),
  // and the next steps then run inside it.
  const size_t step = next_++;
  // Stamped before `act`, so the next step's wait counts from the start of this step, including
  // any time spent inside it.
  last_step_ = std::chrono::steady_clock::now();
  steps_[step].act();
  if (Done()) timer_.Stop();
}

void DeliverInput() {
  // `gdk_display_sync` waits until the display has handled all pending requests, synthetic input
  // included. The yield that follows then dispatches the resulting events.
  gdk_display_sync(gdk_display_get_default());
  wxTheApp->Yield(true);
}

// Moves to the window's centre on screen, lets the move settle, then clicks.
void Click(wxWindow* window) {
  wxUIActionSimulator simulator;
  const wxRect area = window->GetScreenRect();
  simulator.MouseMove(area.GetPosition() + wxPoint(area.width / 2, area.height / 2));
  DeliverInput();
  Settle(60);
  simulator.MouseClick();
  DeliverInput();
  Settle(60);
}

void Type(wxWindow* field, const std::string& text) {
  Click(field);
  // Focus is set explicitly as well, in case the click alone did not give the field focus.
  field->SetFocus();
  Settle(60);
  wxUIActionSimulator().Text(text.c_str());
  DeliverInput();
  Settle(100);
}

std::vector<std::string> LayoutProblems(wxWindow* top) {
  std::vector<std::string> problems;
  CheckChildren(top, problems);
  return problems;
}

// Pictures are laid out row by row in cells sized to the largest width and height, with 8-pixel
// gaps around and between them on grey. Five 100×50 pictures in 2 columns give 3 rows, a 224×182
// sheet, and the fifth picture at (8, 124). `columns` must be positive.
wxImage Tile(const std::vector<wxImage>& pictures, int columns) {
  constexpr int kGap = 8;
  int cell_width = 0;
  int cell_height = 0;
  for (const wxImage& picture : pictures) {
    cell_width = std::max(cell_width, picture.GetWidth());
    cell_height = std::max(cell_height, picture.GetHeight());
  }
  const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
  wxImage sheet(kGap + columns * (cell_width + kGap), kGap + rows * (cell_height + kGap));
  sheet.SetRGB(wxRect(wxPoint(0, 0), sheet.GetSize()), 120, 120, 120);
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const int column = static_cast<int>(i) % columns;
    const int row = static_cast<int>(i) / columns;
    sheet.Paste(pictures[i], kGap + column * (cell_width + kGap), kGap + row * (cell_height + kGap));
  }
  return sheet;
}

std::string SaveReviewPicture(const wxImage& picture, const std::string& file_name) {
  const char* write = std::getenv("TARNLY_WRITE_DOCS");
  // The same rule as the gallery, but keyed on `TARNLY_WRITE_DOCS`.
  const std::string folder = write != nullptr && std::string(write) == "1" ? std::string(TARNLY_SOURCE_DIR) + "/docs"
                                                                           : testsupport::MakeScratchDir("review");
  const std::string path = folder + "/" + file_name;
  // A name may hold a sub-folder ("languages/de.png").
  std::error_code error;
  // The `error_code` overload reports failure without throwing; the save is attempted either way
  // and the path is returned.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  picture.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
  return path;
}

namespace {

// A modal dialog is up and mapped: shown is not enough, a busy X server
// may not have put a shown window on the screen yet.
bool ModalDialogShown() {
  // A GTK message box is checked first, and counts once it is mapped. Otherwise any modal wx
  // dialog that is shown on screen and whose widget is mapped counts.
  if (GtkWidget* box = ShownMessageBox()) return gtk_widget_get_mapped(box);
  for (wxWindow* window : wxTopLevelWindows) {
    auto* dialog = dynamic_cast<wxDialog*>(window);
    if (dialog != nullptr && dialog->IsModal() && dialog->IsShownOnScreen() &&
        gtk_widget_get_mapped(dialog->GetHandle()))
      return true;
  }
  return false;
}

}  // namespace

// `show` is expected to enter the modal loop, and the 50 ms timer fires inside it. On the first
// tick with a dialog up, it stops, settles, and runs `act`. `acted` is set before `Settle`,
// because `Settle` yields and a pending tick could otherwise run `act` twice. The return value
// tells whether `act` ran at all.
bool WhileModal(const std::function<void()>& show, const std::function<void()>& act) {
  bool acted = false;
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (acted || !ModalDialogShown()) return;
    acted = true;
    timer.Stop();
    Settle(300);
    act();
  });
  timer.Start(50);
  show();
  timer.Stop();
  return acted;
}

GtkWidget* ShownMessageBox() {
  GtkWidget* found = nullptr;
  GList* windows = gtk_window_list_toplevels();
  // When several visible message dialogs exist, the last one in the toplevel list wins; `nullptr`
  // means none was found. Only the list itself is freed, not the widgets in it.
  for (GList* item = windows; item != nullptr; item = item->next) {
    GtkWidget* window = GTK_WIDGET(item->data);
    if (GTK_IS_MESSAGE_DIALOG(window) && gtk_widget_get_visible(window)) found = window;
  }
  g_list_free(windows);
  return found;
}

wxRect ScreenRectOf(GtkWidget* window) {
  // Frame extents include the window manager's decorations. A null or unrealised window gives an
  // empty rect at (0, 0).
  GdkRectangle rect{0, 0, 0, 0};
  if (window != nullptr && gtk_widget_get_window(window) != nullptr)
    gdk_window_get_frame_extents(gtk_widget_get_window(window), &rect);
  return wxRect(rect.x, rect.y, rect.width, rect.height);
}

}  // namespace dialogtest
