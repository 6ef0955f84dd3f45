// The application object: brings up the process-wide services in a fixed
// order and opens the product's main frame, found by class name.
#ifndef TARNLY_WINDOW_MAIN_APP_H
#define TARNLY_WINDOW_MAIN_APP_H

#include <wx/app.h>

class MainFrame;

class MainApp : public wxApp {
 public:
  bool OnInit() override;
  int OnExit() override;

  MainFrame* GetMainFrame() const { return main_frame_; }

  // Answers --help and --version before the toolkit starts, so they need no
  // display: the exit status, or kOpenWindow when the window is to open.
  static int AnswerInformationOption(int argc, char** argv);
  static constexpr int kOpenWindow = -1;

  // Name under which the product frame registers itself.
  static const char* FrameClassName() { return "MainFrameRAZ2ODAVO"; }
  static constexpr int kMainFrameId = 2000;

 private:
  // Creates the frame class by name, or null (with one line on stderr) when
  // it is missing or does not derive from MainFrame.
  MainFrame* CreateMainFrameByName();
  // A signal asked the program to end: as if the window were closed.
  void CloseOnSignal();
  // The program's arguments: files to open, as if dropped on the window.
  wxArrayString FilesToOpen() const;

  MainFrame* main_frame_ = nullptr;  // owned by the toolkit
};

#endif
