// The desktop notification at the end of a long conversion run: when the
// run took longer than a few seconds and the user was looking at another
// window, it says how many files were converted and failed and where the
// images are (through the toolkit, which uses the desktop's notification
// service).
#ifndef TARNLY_WINDOW_RUN_END_NOTICE_H
#define TARNLY_WINDOW_RUN_END_NOTICE_H

#include <chrono>
#include <memory>

#include <wx/string.h>

class wxNotificationMessage;
class wxWindow;
struct DomainRunSummary;

class RunEndNotice {
 public:
  // Runs shorter than this end without a notification.
  static constexpr std::chrono::milliseconds kDefaultMinimumRunTime{10000};

  explicit RunEndNotice(wxWindow* parent);
  ~RunEndNotice();

  // Notes the start time and where the images go (the output folder, or
  // none when they go beside each source file).
  void RunStarted(const wxString& output_folder);
  // Shows the notification unless the user watched the window or the run
  // was short; true when it was shown.
  bool RunEnded(const DomainRunSummary& summary, bool window_watched);

  // The title and the text of the notification for a run.
  static wxString TitleFor(const DomainRunSummary& summary);
  static wxString MessageFor(const DomainRunSummary& summary, const wxString& output_folder);
  // The text as the notification service gets it: desktops read a
  // notification's body as markup, so a folder named "R&D <old>" would
  // otherwise lose its name or the whole text.
  static wxString BodyFor(const wxString& message);

  // For the tests, which cannot wait for ten-second runs.
  static void SetMinimumRunTime(std::chrono::milliseconds time);

 private:
  wxWindow* parent_;
  std::chrono::steady_clock::time_point started_;
  wxString output_folder_;
  // The last notification shown; the desktop may still show it.
  std::unique_ptr<wxNotificationMessage> shown_;
};

#endif
