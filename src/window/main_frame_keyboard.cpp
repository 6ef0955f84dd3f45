/*
 * Puts the main frame's panes in Tab order and, on each idle event, gives the focus to a focusable
 * control in the background pane when the frame is active and no window has the focus.
 */
#include "window/main_frame_keyboard.h"

#include <wx/event.h>
#include <wx/window.h>

#include "window/base/dh_keyboard_access.h"
#include "window/main_frame_raz2odavo.h"
#include "window/output_window.h"
#include "window/preview_window.h"
#include "window/select_window.h"
#include "window/zq_page_range_window.h"
#include "window/zq_tool_bar.h"

void MainFrameKeyboard::Attach(MainFrameRAZ2ODAVO* frame) {
  frame_ = frame;
  // The panes were made in another order; the title bar and the menu
  // strip hold nothing Tab stops at.
  frame->GetSelectWindow()->MoveAfterInTabOrder(frame->GetToolBarPane());
  // Each pane goes right after the one before it, which gives the chain tool bar, file list, page
  // range, preview, output strip.
  frame->GetPageRangeWindow()->MoveAfterInTabOrder(frame->GetSelectWindow());
  frame->GetPreviewWindow()->MoveAfterInTabOrder(frame->GetPageRangeWindow());
  frame->GetOutputWindow()->MoveAfterInTabOrder(frame->GetPreviewWindow());
  frame->Bind(wxEVT_IDLE, &MainFrameKeyboard::OnIdle, this);
}

void MainFrameKeyboard::OnIdle(wxIdleEvent& event) {
  // Skipped first so that the frame's other idle handlers still run.
  event.Skip();
  if (!frame_->IsActive() || wxWindow::FindFocus() != nullptr) return;
  if (wxWindow* target = DhKeyboardAccess::FocusableIn(frame_->GetBackgroundPane())) target->SetFocus();
}
