/*
 * Runs the skinned strip's titles and their drop-down menus. AddMenu lays the titles out left to
 * right and routes their button events to OnMenuButton, which calls ShowMenus. ShowMenus loops,
 * showing one popup at a time through MenuPointerWatch, while the pointer and arrow-key callbacks
 * choose the next title in the file-wide OpenMenuState. A click that closed a menu on a title is
 * kept in swallowed_press_ and replayed through CallAfter. menu_mode_ records whether the next
 * title press opens a menu or is only absorbed.
 */
#include "window/base/zl_menu_bar.h"

#include <wx/dcclient.h>

#include "window/base/gtk/menu_pointer_watch.h"
#include "window/base/zl_menu_button.h"

wxIMPLEMENT_DYNAMIC_CLASS(ZLMenuBar, wxPanel);

wxBEGIN_EVENT_TABLE(ZLMenuBar, wxPanel)
  EVT_PAINT(ZLMenuBar::OnPaint)
wxEND_EVENT_TABLE()

namespace {

// One menu is open at a time in the whole program.
struct OpenMenuState {
  ZLMenuBar* bar = nullptr;
  // open_title is the title whose popup is up. next_title is the title the popup's callbacks
  // choose to open once it closes, or one of the two special negative ids.
  int open_title = ZLMenuBar::kOpenNothing;
  int next_title = ZLMenuBar::kOpenNothing;
};

OpenMenuState& TheOpenMenu() {
  // A function-local static, shared by every ZLMenuBar.
  static OpenMenuState state;
  return state;
}

}  // namespace

bool ZLMenuBar::Create(const wxBitmap* background, wxWindow* parent, wxWindowID id, const wxPoint& pos) {
  background_ = background;
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  return wxPanel::Create(parent, id, pos, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                         wxASCII_STR(wxPanelNameStr));
}

void ZLMenuBar::AddMenu(wxWindowID id, wxMenu* menu, const wxString& title, const wxColour& normal_colour,
                        const wxColour& current_colour) {
  // Each button gets its own handle on the strip picture, or an invalid bitmap when there is none.
  const wxBitmap background = background_ != nullptr ? *background_ : wxBitmap();
  auto* button = new ZlMenuButton(menu, title, background, this, id, normal_colour, current_colour,
                                  next_position_, wxBORDER_NONE);
  next_position_.x += button->GetSize().x;
  // The bar's width is the sum of the title widths, and its height is that of the latest title.
  SetSize(next_position_.x, button->GetSize().y);
  buttons_.push_back(button);
  // Bound per id, so Clear can unbind each title by the same id.
  Bind(wxEVT_BUTTON, &ZLMenuBar::OnMenuButton, this, id);
}

void ZLMenuBar::Clear() {
  next_position_ = wxPoint(0, 0);
  for (ZlMenuButton* button : buttons_) {
    Unbind(wxEVT_BUTTON, &ZLMenuBar::OnMenuButton, this, button->GetId());
    button->Destroy();
  }
  buttons_.clear();
}

ZlMenuButton* ZLMenuBar::FindButton(wxWindowID id) const {
  for (ZlMenuButton* button : buttons_)
    if (button->GetId() == id) return button;
  return nullptr;
}

int ZLMenuBar::GetOpenTitle() { return TheOpenMenu().open_title; }

void ZLMenuBar::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  if (background_ != nullptr && background_->IsOk()) dc.DrawBitmap(*background_, 0, 0, true);
}

void ZLMenuBar::OnMenuButton(wxCommandEvent& event) {
  // A press on the title whose menu just closed on it only resets the mode.
  if (menu_mode_ == 0) {
    ShowMenus(event.GetId(), false);
    // The mode is still 0 only when ShowMenus ended back on this title. Setting it to 1 makes the
    // swallowed press, replayed afterwards, only reset it.
    if (menu_mode_ == 0) {
      menu_mode_ = 1;
      return;
    }
  }
  // After a normal close ShowMenus has already flipped the mode from 0 to 1, and this puts it
  // back. A press arriving in mode 1 also lands here and only resets it.
  if (menu_mode_ == 1) menu_mode_ = 0;
}

void ZLMenuBar::OpenMenu(wxWindowID id) {
  // Ignored while any bar has a menu open.
  if (TheOpenMenu().open_title != kOpenNothing) return;
  ShowMenus(id, true);
  // Only a press on a title has to be absorbed by the mode.
  menu_mode_ = swallowed_press_ != kOpenNothing ? 1 : 0;
}

void ZLMenuBar::ShowMenus(int id, bool from_keyboard) {
  OpenMenuState& state = TheOpenMenu();
  bool by_key = from_keyboard;
  // Each turn shows one popup. The loop ends when a close leaves kOpenNothing or kBackOnOpenTitle,
  // since both are negative.
  while (id >= 0) {
    ZlMenuButton* button = FindButton(id);
    if (button == nullptr || button->GetMenu() == nullptr) {
      id = kOpenNothing;
      break;
    }
    const int opened = id;
    // Recorded before the popup, so the callbacks and GetOpenTitle see it while the menu is up.
    state = OpenMenuState{this, opened, kOpenNothing};
    // Hover is off while the menu is open, so the pointer leaving the title does not return it to
    // normal.
    button->SetHoverTracking(false);
    button->SetCurrent();
    const wxRect title = button->GetRect();
    const wxPoint closing_click = MenuPointerWatch::PopupMenu(
        this, button->GetMenu(), wxPoint(title.x, title.y + title.height + 1),
        [this, &by_key](const wxPoint& screen) {
          const bool switching = OnPointerMoved(screen);
          if (switching) by_key = false;
          return switching;
        },
        [this, &by_key](int step) {
          const bool switching = OnArrowKey(step);
          if (switching) by_key = true;
          return switching;
        },
        [this, &state, opened] {
          // Looked up again: a command run since may have rebuilt the bar.
          if (ZlMenuButton* closed = FindButton(opened)) {
            closed->SetHoverTracking(true);
            closed->SetNormal();
          }
          state.open_title = kOpenNothing;
        },
        by_key);
    if (closing_click != wxDefaultPosition) {
      // GTK keeps the click that closed the menu from the title under it.
      const int clicked = TitleAt(closing_click);
      // A click on the open title ends the loop and is kept for replay; a click on another title
      // opens that title next.
      if (clicked == opened) {
        state.next_title = kBackOnOpenTitle;
        swallowed_press_ = clicked;
      } else if (clicked != kOpenNothing) {
        state.next_title = clicked;
      }
    }
    id = state.next_title;
  }
  state = OpenMenuState{};
  // Delivered once this call has unwound and no menu is up.
  if (swallowed_press_ != kOpenNothing) CallAfter(&ZLMenuBar::DeliverSwallowedPress);
  if (id == kBackOnOpenTitle) return;
  menu_mode_ = menu_mode_ == 0 ? 1 : 0;
}

void ZLMenuBar::DeliverSwallowedPress() {
  // Handed on as the title would have had it: after the menu closed on it,
  // the press only resets the mode.
  ZlMenuButton* button = FindButton(swallowed_press_);
  // Cleared before delivery, because the delivered press runs OnMenuButton.
  swallowed_press_ = kOpenNothing;
  // The title may be gone if the bar was rebuilt meanwhile.
  if (button == nullptr) return;
  wxCommandEvent press(wxEVT_BUTTON, button->GetId());
  press.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(press);
}

int ZLMenuBar::TitleAt(const wxPoint& screen) const {
  for (ZlMenuButton* button : buttons_)
    if (button->GetScreenRect().Contains(screen)) return button->GetId();
  return kOpenNothing;
}

bool ZLMenuBar::OnArrowKey(int step) {
  OpenMenuState& state = TheOpenMenu();
  const int count = static_cast<int>(buttons_.size());
  for (int i = 0; i < count; ++i) {
    if (buttons_[i]->GetId() != state.open_title) continue;
    // Wraps both ways. With 4 titles, step -1 from index 0 gives ((-1 % 4) + 4) % 4 = 3, and +1
    // from index 3 gives 0.
    const int next = ((i + step) % count + count) % count;
    // A bar with one title has no neighbour, so the menu stays open.
    if (next == i) return false;
    state.next_title = buttons_[next]->GetId();
    return true;
  }
  return false;
}

bool ZLMenuBar::OnPointerMoved(const wxPoint& screen) {
  OpenMenuState& state = TheOpenMenu();
  const int title = TitleAt(screen);
  // Back over the open title, the menu stays open, and a close from now on ends on it.
  if (title == state.open_title) {
    state.next_title = kBackOnOpenTitle;
    return false;
  }
  // Over another title, the menu closes and that title opens next. Off every title, next is
  // kOpenNothing and the menu stays open.
  state.next_title = title;
  return title != kOpenNothing;
}
