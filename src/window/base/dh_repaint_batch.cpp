/*
 * Repaints at once unless a DhRepaintBatch is open.
 */
#include "window/base/dh_repaint_batch.h"

#include <wx/window.h>

int DhRepaintBatch::open_ = 0;

void DhRepaintBatch::Repaint(wxWindow* window, bool erase) {
  window->Refresh(erase);
  // Update paints straight away; while a batch is open, Refresh only marks the window and the
  // event loop paints it later.
  if (!IsOpen()) window->Update();
}
