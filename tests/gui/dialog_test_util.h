// Helpers of the dialog tests: waiting on the real event loop, real mouse
// clicks, a layout check of what is shown and the review pictures.
#ifndef TARNLY_TESTS_GUI_DIALOG_TEST_UTIL_H
#define TARNLY_TESTS_GUI_DIALOG_TEST_UTIL_H

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/timer.h>

#include "support/patience.h"

class wxWindow;
typedef struct _GtkWidget GtkWidget;

namespace dialogtest {

// Handles events until `done` holds; false when `timeout_ms` passed.  The
// way to wait for what a click, a key, a worker or a timer brings about:
// it ends as soon as the state holds, however slow the machine is.  Runs
// no event loop of its own, so a modal dialog ended meanwhile really ends.
bool LoopUntil(const std::function<bool()>& done, int timeout_ms = testsupport::kPatienceMs);
// Handles events for about `ms` milliseconds.  Proves nothing about what
// happened meanwhile: wait with LoopUntil for a state the test needs.
void Settle(int ms);

// Runs steps one after another on a timer.  Timers also fire inside the
// loop of an open pop-up menu or a modal dialog, so the steps can act while
// a menu or dialog that the test itself opened is still open.
//
// A step that needs a state (the menu is open, the box is on the screen)
// waits for it with When: it runs as soon as the state holds, checked on
// every tick, so it never acts before what it needs has happened, however
// slow the machine.  Should the state never come, the step runs after
// kPatienceMs all the same and the test's checks say what was missing.
// A Then step runs `interval_ms` after the step before it.
class StepRunner {
 public:
  explicit StepRunner(int interval_ms = 250);
  StepRunner& Then(std::function<void()> step);
  StepRunner& When(std::function<bool()> ready, std::function<void()> step);
  void Start();
  bool Done() const { return next_ >= steps_.size(); }

 private:
  struct Step {
    std::function<bool()> ready;  // empty: after the interval
    std::function<void()> act;
  };
  void OnTimer(wxTimerEvent& event);
  bool Due(const Step& step) const;

  int interval_ms_;
  std::vector<Step> steps_;
  size_t next_ = 0;
  std::chrono::steady_clock::time_point last_step_;
  wxTimer timer_;
};

// Runs `show` (which shows a modal dialog and returns when it ended); once
// a dialog is on the screen, `act` looks at it and must end it.  False when
// the dialog ended before `act` ran.
bool WhileModal(const std::function<void()>& show, const std::function<void()>& act);
// The GTK message box on the screen, if one is (the toolkit's message
// dialog is GTK's own), and its frame on the screen.
GtkWidget* ShownMessageBox();
wxRect ScreenRectOf(GtkWidget* window);

// Handles what the pointer and keyboard simulator (wxUIActionSimulator) did
// so far: its events reach the X server on a connection of their own, and
// a busy server may pass them on late.  A round trip on the toolkit's own
// connection brings every event the server made before it; handling those
// then runs their handlers.  Call after simulated input, before checking
// what it should have done.
void DeliverInput();

// Moves the real pointer to the middle of `window` and clicks there; the
// click has been handled when this returns.
void Click(wxWindow* window);
// Gives `field` the focus and types `text` on the real keyboard.
void Type(wxWindow* field, const std::string& text);

// What is wrong with the layout of the shown windows below `top`: a window
// reaching out of its parent's client area, or two shown siblings that
// overlap.  Empty when all is well.
std::vector<std::string> LayoutProblems(wxWindow* top);

// Pictures laid out in a grid of `columns`, 8 pixels apart on grey.
wxImage Tile(const std::vector<wxImage>& pictures, int columns);
// Saves a review picture: into docs/ of the source tree when
// TARNLY_WRITE_DOCS=1, else into a scratch folder.  Returns the path.
std::string SaveReviewPicture(const wxImage& picture, const std::string& file_name);

}  // namespace dialogtest

#endif
