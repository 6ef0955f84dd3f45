// Base of the program's one top-level window: a borderless frame made from
// a whole-window picture, cut to a rounded outline, with the program logo
// as its icon.  It owns the choice of interface language (loaded and saved
// in "language.txt") and ends the process when it is closed.  The product
// frame derives from it and builds the content in Create.
#ifndef TARNLY_WINDOW_MAIN_FRAME_H
#define TARNLY_WINDOW_MAIN_FRAME_H

#include <wx/bitmap.h>
#include <wx/frame.h>

#include "window/base/cjx_observer.h"
#include "window/base/cjx_subject.h"
#include "window/base/dh_toolkit_defaults.h"

class MainFrame : public wxFrame, public CjxObserver, public CjxSubject {
 public:
  MainFrame();
  ~MainFrame() override;
  // Looked up once: the outline's painter asks on every repaint of the
  // window (see DhToolkitDefaults).
  wxVisualAttributes GetDefaultAttributes() const override { return DhToolkitDefaults<wxFrame>(*this); }

  // Creates the frame from `background` (a heap bitmap the frame then owns)
  // with its size, outline and icon.  False when the window cannot be made.
  virtual bool CreateSkinned(wxWindowID id, wxBitmap* background, const wxString& title);
  // Builds the whole window; the base has no picture of its own and fails.
  virtual bool Create(wxWindowID id, const wxString& title);
  // A language was picked in the menu (the event's integer is its code).
  virtual void OnLanguageChanged(wxCommandEvent& event);
  // Keep the toolkit's repaint-now call visible next to the notification
  // handler of the same name.
  using wxFrame::Update;
  void Update(CjxSubject* subject, void* payload) override;
  // Saves the settings and ends the process once no work is left running.
  virtual void OnClose(wxCloseEvent& event);
  virtual double GetCornerRadius() const { return 10.9; }

  // Files named when the program was started ("Open with"), taken as if
  // they were dropped on the window.  The base takes none.
  virtual void OpenFiles(const wxArrayString& paths);

  // Replaces the interface's translations by those of the language `code`.
  void SetLanguage(int code);
  int GetLanguage() const { return language_; }
  static void SaveLanguageSetting(int code);
  // The code in "language.txt" (its leading number, 0 without digits), or
  // when there is no such file the desktop's language, then saved there.
  static int LoadLanguageSetting();

  wxBitmap* GetBackground() const { return background_; }

 protected:
  // Asked before the process ends: true when nothing runs any more.
  // Otherwise the frame has asked its work to stop and calls Close again
  // when it has; the base has no work of its own.
  virtual bool StopWorkBeforeClosing();
  bool IsClosing() const { return closing_; }

 private:
  void OnCloseEvent(wxCloseEvent& event) { OnClose(event); }
  void OnLanguageChangedEvent(wxCommandEvent& event) { OnLanguageChanged(event); }
  void SetProgramIcon();
  // Writes the settings file and ends the process with status 0.
  [[noreturn]] static void EndProcess();

  wxBitmap* background_ = nullptr;  // owned
  int language_ = 0;
  bool closing_ = false;

  wxDECLARE_DYNAMIC_CLASS_NO_COPY(MainFrame);
};

#endif
