// Helpers of the dialog tests: waiting on the real event loop, real mouse
// clicks, a layout check of what is shown and the review pictures.
#ifndef TARNLY_TESTS_GUI_DIALOG_TEST_UTIL_H
#define TARNLY_TESTS_GUI_DIALOG_TEST_UTIL_H

#include <functional>
#include <string>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/timer.h>

class wxWindow;
typedef struct _GtkWidget GtkWidget;

namespace dialogtest {

// Handles events for about `ms` milliseconds without starting an event
// loop of its own, so a modal dialog ended meanwhile really ends.
void Settle(int ms);
// Handles events until `done` holds; false when `timeout_ms` passed.
bool LoopUntil(const std::function<bool()>& done, int timeout_ms);

// Runs steps one after another on a timer.  Timers also fire inside the
// loop of an open pop-up menu, so the steps can act while a menu that the
// test's own click opened is still open.
class StepRunner {
 public:
  explicit StepRunner(int interval_ms = 250);
  StepRunner& Then(std::function<void()> step);
  void Start();
  bool Done() const { return next_ >= steps_.size(); }

 private:
  void OnTimer(wxTimerEvent& event);

  int interval_ms_;
  std::vector<std::function<void()>> steps_;
  size_t next_ = 0;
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

// Moves the real pointer to the middle of `window` and clicks there.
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
