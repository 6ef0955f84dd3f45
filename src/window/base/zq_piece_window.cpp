#include "window/base/zq_piece_window.h"

#include <wx/dcbuffer.h>

#include "common/image_util.h"

wxIMPLEMENT_DYNAMIC_CLASS(ZqPieceWindow, wxPanel);

wxBEGIN_EVENT_TABLE(ZqPieceWindow, wxPanel)
  EVT_PAINT(ZqPieceWindow::OnPaint)
wxEND_EVENT_TABLE()

ZqPieceWindow::ZqPieceWindow(wxWindow* parent, wxBitmap* background, wxWindowID id,
                             const wxPoint& pos, const wxSize& size, long style,
                             const wxString& name) {
  Create(parent, background, id, pos, size, style, name);
}

ZqPieceWindow::~ZqPieceWindow() { delete background_; }

bool ZqPieceWindow::Create(wxWindow* parent, wxBitmap* background, wxWindowID id,
                           const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name) {
  if (!wxPanel::Create(parent, id, pos, size, style, name)) return false;
  // The pane paints every pixel itself: no erase before painting.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  background_ = background;
  return true;
}

void ZqPieceWindow::Update(CjxSubject* /*subject*/, void* /*payload*/) {}

void ZqPieceWindow::Draw(wxDC& dc) {
  if (background_ && background_->IsOk()) dc.DrawBitmap(*background_, 0, 0, true);
}

void ZqPieceWindow::OnPaint(wxPaintEvent& /*event*/) {
  // Where the toolkit buffers paints itself (GTK 3) this is a plain paint
  // context, limited to the part that changed: a pane under a busy control
  // is painted often.
  wxAutoBufferedPaintDC dc(this);
  // A buffer starts undefined; where the picture does not reach (no
  // picture, or a pane larger than it) show the window colour, not noise.
  const wxSize client = GetClientSize();
  const wxSize picture = background_ != nullptr ? ImageUtil::LogicalSize(*background_) : wxSize(0, 0);
  const bool covered = picture.x >= client.x && picture.y >= client.y;
  if (!covered) {
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
  }
  Draw(dc);
}
