// Skinned controls repaint at once when their state changes, so a press or
// a hover shows without waiting for the next frame.  When many of them
// change together (a run or a load starts or ends), painting each one on
// the spot costs a paint and a round trip to the display server per
// control on the interface thread, just as the workers start.  While a
// batch is open they only mark themselves, and the toolkit paints them all
// together as soon as the event loop runs again.
#ifndef TARNLY_WINDOW_BASE_DH_REPAINT_BATCH_H
#define TARNLY_WINDOW_BASE_DH_REPAINT_BATCH_H

class wxWindow;

class DhRepaintBatch {
 public:
  DhRepaintBatch() { ++open_; }
  ~DhRepaintBatch() { --open_; }
  DhRepaintBatch(const DhRepaintBatch&) = delete;
  DhRepaintBatch& operator=(const DhRepaintBatch&) = delete;

  static bool IsOpen() { return open_ > 0; }
  // Repaints `window` now, or with the rest of an open batch.
  static void Repaint(wxWindow* window, bool erase = true);

 private:
  static int open_;  // interface thread only
};

#endif
