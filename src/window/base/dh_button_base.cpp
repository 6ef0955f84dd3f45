/*
 * Turns raw mouse and keyboard input into a button state and a click event. Each mouse handler
 * updates the state, repainting through DhRepaintBatch, and skips the event; a left release counts
 * as a click only after a press and only inside the client area. At creation the keyboard helper
 * is wired to press and to click the same way.
 */
#include "window/base/dh_button_base.h"

#include "window/base/dh_repaint_batch.h"

wxBEGIN_EVENT_TABLE(DhButtonBase, wxControl)
  EVT_ENTER_WINDOW(DhButtonBase::OnEnterWindow)
  EVT_LEAVE_WINDOW(DhButtonBase::OnLeaveWindow)
  EVT_LEFT_DOWN(DhButtonBase::OnLeftDown)
  EVT_LEFT_DCLICK(DhButtonBase::OnLeftDClick)
  EVT_LEFT_UP(DhButtonBase::OnLeftUp)
wxEND_EVENT_TABLE()

bool DhButtonBase::CreateButton(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                const wxSize& size, long style, const wxValidator& validator) {
  if (!wxControl::Create(parent, id, pos, size, style, validator, wxControlNameStr)) return false;
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  state_ = DH_BUTTON_NORMAL;
  // The first callback releases and clicks; the second only presses.
  keyboard_.Attach(
      this,
      [this] {
        SetState(DH_BUTTON_RELEASED);
        SendClick();
      },
      [this] { SetState(DH_BUTTON_PRESSED); });
  return true;
}

bool DhButtonBase::Enable(bool enable) {
  // Focus is passed on before the button is disabled or hidden, so it is not left on a button that
  // can no longer take it.
  if (!enable) DhKeyboardAccess::PassFocusOn(this);
  SetState(enable ? DH_BUTTON_NORMAL : DH_BUTTON_DISABLED);
  return wxControl::Enable(enable);
}

bool DhButtonBase::Show(bool show) {
  if (!show) DhKeyboardAccess::PassFocusOn(this);
  return wxControl::Show(show);
}

void DhButtonBase::SetFocusable(bool focusable) {
  focusable_ = focusable;
  // Nor does the toolkit hand it the focus by itself.
  SetCanFocus(focusable);
}

// Three pixels in on each side: a 40 by 30 button gives the ring (3, 3, 34, 24).
wxRect DhButtonBase::FocusRingRect() const { return wxRect(GetClientSize()).Deflate(3); }

void DhButtonBase::SetState(int state) {
  state_ = state;
  DhRepaintBatch::Repaint(this);
}

void DhButtonBase::OnEnterWindow(wxMouseEvent& event) {
  if (IsEnabled()) SetState(DH_BUTTON_CURRENT);
  event.Skip();
}

void DhButtonBase::OnLeaveWindow(wxMouseEvent& event) {
  if (IsEnabled()) SetState(DH_BUTTON_LEFT);
  event.Skip();
}

void DhButtonBase::OnLeftDown(wxMouseEvent& event) {
  if (IsEnabled()) SetState(DH_BUTTON_PRESSED);
  event.Skip();
}

void DhButtonBase::OnLeftDClick(wxMouseEvent& event) {
  if (IsEnabled()) SetState(DH_BUTTON_PRESSED);
  event.Skip();
}

void DhButtonBase::OnLeftUp(wxMouseEvent& event) {
  // Skipped first, so other handlers see the release even when it is not a click.
  event.Skip();
  if (state_ != DH_BUTTON_PRESSED) return;
  // The toolkit may route the release here even when the pointer has left
  // (an implicit grab); a release outside is not a click.
  if (!GetClientRect().Contains(event.GetPosition())) {
    SetState(DH_BUTTON_LEFT);
    return;
  }
  SetState(DH_BUTTON_RELEASED);
  SendClick();
}

void DhButtonBase::SendClick() {
  wxCommandEvent click(wxEVT_BUTTON, GetId());
  click.SetEventObject(this);
  // Handled at once, and as a command event it travels up to the parent, which is how the about
  // box's event table gets the close click.
  GetEventHandler()->ProcessEvent(click);
}
