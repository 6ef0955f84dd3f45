// Takes every window of the program off the screen at once, before the
// program's last steps (which may wait for a worker to finish its file).
// On GTK hiding is a request the display server gets at the next flush;
// kept here so a port changes one place.
#ifndef TARNLY_WINDOW_BASE_GTK_WINDOW_VANISH_H
#define TARNLY_WINDOW_BASE_GTK_WINDOW_VANISH_H

class WindowVanish {
 public:
  virtual ~WindowVanish() = default;

  // Hides every top-level window and sends that to the display server now.
  static void HideAllNow();
};

#endif
