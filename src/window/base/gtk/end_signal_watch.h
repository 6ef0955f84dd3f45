// Ending in order on the signals that ask a program to end: SIGTERM (what a
// desktop session sends its programs at logout, and `kill`), SIGHUP (the
// terminal or session went away) and SIGINT (Ctrl+C in a terminal).  The
// signals are taken by GLib's main loop (g_unix_signal_add), so the
// handler runs on the interface thread between events, never inside the
// signal handler itself, and may use the toolkit freely.
#ifndef TARNLY_WINDOW_BASE_GTK_END_SIGNAL_WATCH_H
#define TARNLY_WINDOW_BASE_GTK_END_SIGNAL_WATCH_H

#include <functional>

class EndSignalWatch {
 public:
  // Told the signal's number each time one of the three arrives.
  using Handler = std::function<void(int signal)>;

  virtual ~EndSignalWatch() = default;

  // Replaces the default action of the three signals (ending at once) by
  // `on_end`.  Call once, on the interface thread, before the event loop.
  static void Install(Handler on_end);
};

#endif
