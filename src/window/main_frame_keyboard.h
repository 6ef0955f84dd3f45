// The main window without a mouse: Tab and Shift+Tab go through the panes
// in reading order (tool bar, file list, page range, preview, output
// strip), and the keyboard always has a control to go to.  A control that
// had the focus may go away (the grid hidden when the list empties, a text
// field locked during a run); the window's shortcuts only reach it through
// a focused control, so the first control that takes the focus gets it.
#ifndef TARNLY_WINDOW_MAIN_FRAME_KEYBOARD_H
#define TARNLY_WINDOW_MAIN_FRAME_KEYBOARD_H

class MainFrameRAZ2ODAVO;
class wxIdleEvent;
class wxWindow;

class MainFrameKeyboard {
 public:
  virtual ~MainFrameKeyboard() = default;

  // Orders the frame's panes for Tab and starts keeping the focus.
  void Attach(MainFrameRAZ2ODAVO* frame);

 private:
  void OnIdle(wxIdleEvent& event);

  MainFrameRAZ2ODAVO* frame_ = nullptr;
};

#endif
