/*
 * A skinned button with a text caption. Each state's picture is cut into left, middle and right
 * slices. Slot 3 of each array holds the full face that SetText composes. Its middle is tiled as
 * wide as the caption, so the face grows with the text. Render draws the background, the face for
 * the current state (falling back to the normal face) and then the caption. SetText must run after
 * SetBitmaps, because the caption's width sets the size of each face.
 */
#include "window/base/dh_word_button.h"

#include <algorithm>
#include <cmath>

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "common/image_util.h"
#include "window/base/text_measure.h"

wxIMPLEMENT_DYNAMIC_CLASS(DhWordButton, DhButtonBase);

wxBEGIN_EVENT_TABLE(DhWordButton, DhButtonBase)
  EVT_PAINT(DhWordButton::OnPaint)
wxEND_EVENT_TABLE()

namespace {

// A copy whose mask colour became transparency, so that pieces and the
// composed picture keep their see-through parts.
wxBitmap WithAlphaForMask(const wxBitmap& bitmap) {
  // A bitmap that has no mask, or already has alpha, is returned as it is.
  if (!bitmap.IsOk() || bitmap.GetMask() == nullptr || bitmap.HasAlpha()) return bitmap;
  wxImage image = bitmap.ConvertToImage();
  if (!image.HasMask() || image.HasAlpha()) return bitmap;
  ImageUtil::MaskToAlpha(image);
  return ImageUtil::ScaledBitmap(image, bitmap.GetScaleFactor());
}

wxImage TransparentImage(int width, int height) {
  wxImage image(width, height, true);
  image.InitAlpha();
  // Every pixel starts fully see-through, so any part left uncovered stays transparent.
  std::fill_n(image.GetAlpha(), width * height, wxIMAGE_ALPHA_TRANSPARENT);
  return image;
}

// A caption on a disabled button: grey, lighter or darker as the caption
// itself, so it stays readable on its faded picture.
wxColour GreyedCaption(const wxColour& colour) {
  const int luminance = (colour.Red() * 299 + colour.Green() * 587 + colour.Blue() * 114) / 1000;
  // Light captions become light grey, and dark ones a mid grey.
  return luminance >= 128 ? wxColour(236, 238, 241) : wxColour(150, 155, 163);
}

}  // namespace

DhWordButton::DhWordButton(wxWindow* parent, wxWindowID id, const wxPoint& pos) {
  Create(parent, id, pos);
}

bool DhWordButton::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos) {
  if (!CreateButton(parent, id, pos, wxDefaultSize, wxBORDER_NONE, wxDefaultValidator)) return false;
  background_mode_ = kBackgroundColour;
  text_origin_ = wxPoint(0, 0);
  return true;
}

void DhWordButton::CutThreeParts(const wxBitmap& image, int left_width, int middle_width,
                                 wxBitmap parts[4]) {
  // All four slots are cleared, including the composed one, so a failed cut leaves nothing from
  // before.
  for (int i = 0; i < 4; ++i) parts[i] = wxNullBitmap;
  if (!image.IsOk()) return;
  // Slices are logical pixels, like the face description that gives them.
  const wxSize size = ImageUtil::LogicalSize(image);
  const int width = size.x;
  const int height = size.y;
  if (left_width < 0 || middle_width < 0 || left_width + middle_width > width) {
    // Slices that do not fit the image: the usual face check message, then
    // go on with the slices clipped to the image.
    ImageUtil::CropBitmap(image, 0, 0, std::max(0, left_width) + std::max(0, middle_width), height);
    // The slices are clipped to the image. For a width of 40, a left of 30 and a middle of 20, the
    // middle becomes 10 and there is no right slice.
    left_width = std::clamp(left_width, 0, width);
    middle_width = std::clamp(middle_width, 0, width - left_width);
  }
  // Cut with the image's own alpha kept: rounded caps stay see-through.
  const int right_start = left_width + middle_width;
  if (left_width > 0) parts[0] = ImageUtil::SubBitmap(image, wxRect(0, 0, left_width, height));
  if (middle_width > 0) parts[1] = ImageUtil::SubBitmap(image, wxRect(left_width, 0, middle_width, height));
  // The right slice is whatever lies past the middle; it is left empty when nothing is left.
  if (right_start < width) {
    parts[2] = ImageUtil::SubBitmap(image, wxRect(right_start, 0, width - right_start, height));
  }
}

void DhWordButton::SetBitmaps(const wxBitmap& normal, int left_width, int middle_width,
                              const wxBitmap& current, const wxBitmap& pressed) {
  // The three states are cut with the same slice widths so their faces line up.
  CutThreeParts(WithAlphaForMask(normal), left_width, middle_width, normal_bitmap_);
  CutThreeParts(WithAlphaForMask(current), left_width, middle_width, current_bitmap_);
  CutThreeParts(WithAlphaForMask(pressed), left_width, middle_width, pressed_bitmap_);
}

void DhWordButton::SetBackgroundBitmap(const wxBitmap& picture, int mode) {
  background_.SetPicture(picture);
  background_mode_ = mode;
}

void DhWordButton::SetText(const wxString& caption, const wxFont& font) {
  if (caption != label_) {
    label_ = caption;
    wxControl::SetLabel(caption);
  }
  SetFont(font);
  // The text origin and the font must be set before composing, because ComposeBitmap measures the
  // caption with the current font.
  UpdateTextOrigin();
  OnComposed();
  normal_bitmap_[3] = ComposeBitmap(normal_bitmap_[0], normal_bitmap_[1], normal_bitmap_[2]);
  if (normal_bitmap_[3].IsOk()) {
    // The normal face sets the control's size; the other faces are drawn at the same origin.
    SetSize(ImageUtil::LogicalSize(normal_bitmap_[3]));
    disabled_bitmap_ = ImageUtil::DisabledLook(normal_bitmap_[3]);
  } else {
    // No usable normal image: keep the caption readable on the background.
    SetSize(TextMeasure::Extent(this, label_.empty() ? wxString(" ") : label_));
    disabled_bitmap_ = wxNullBitmap;
  }
  // A state whose left slice is missing gets no face of its own, and DrawStateBitmap then shows
  // the normal face.
  current_bitmap_[3] = current_bitmap_[0].IsOk()
      ? ComposeBitmap(current_bitmap_[0], current_bitmap_[1], current_bitmap_[2]) : wxNullBitmap;
  pressed_bitmap_[3] = pressed_bitmap_[0].IsOk()
      ? ComposeBitmap(pressed_bitmap_[0], pressed_bitmap_[1], pressed_bitmap_[2]) : wxNullBitmap;
  Refresh();
}

void DhWordButton::UpdateTextOrigin() {
  // The caption starts where the middle slice begins, just after the left cap.
  text_origin_.x = ImageUtil::LogicalSize(normal_bitmap_[0]).x;
}

int DhWordButton::CaptionWidth() const {
  // As the buffered painting draws it, so the last letter stays on the
  // picture at any display scale.
  return label_.empty() ? 0 : TextMeasure::Extent(this, label_).GetWidth();
}

wxBitmap DhWordButton::ComposeBitmap(const wxBitmap& left, const wxBitmap& middle,
                                     const wxBitmap& right) const {
  if (!left.IsOk()) return wxNullBitmap;
  // Composed in the pixels of the pieces (twice as many at scale 2).
  const double scale = left.GetScaleFactor();
  // The caption is measured in logical pixels and scaled to the pieces' own pixels. A 37-pixel
  // caption at scale 2 gives 74, and with 20-pixel caps the face is 114 pixels wide.
  const int caption_width = static_cast<int>(std::lround(CaptionWidth() * scale));
  const int right_width = right.IsOk() ? right.GetWidth() : 0;
  const int width = left.GetWidth() + caption_width + right_width;
  const int height = left.GetHeight();
  // The face takes the left slice's height and is see-through only when the left slice has alpha.
  wxImage result = left.HasAlpha() ? TransparentImage(width, height) : wxImage(width, height, true);
  result.Paste(left.ConvertToImage(), 0, 0);
  // The middle part is tiled under the caption; an empty caption gets none.
  if (middle.IsOk() && caption_width > 0) {
    const wxImage tile = middle.ConvertToImage();
    wxImage centre = left.HasAlpha() ? TransparentImage(caption_width, tile.GetHeight())
                                     : wxImage(caption_width, tile.GetHeight(), true);
    // The tile is repeated from the left edge, and the last copy is clipped at the caption's
    // width.
    for (int x = 0; x < caption_width; x += tile.GetWidth()) centre.Paste(tile, x, 0);
    result.Paste(centre, left.GetWidth(), 0);
  }
  if (right.IsOk()) result.Paste(right.ConvertToImage(), left.GetWidth() + caption_width, 0);
  return ImageUtil::ScaledBitmap(result, scale);
}

wxBitmap DhWordButton::GetLabelledBitmap() const {
  if (!normal_bitmap_[3].IsOk()) return wxNullBitmap;
  // Rebuilding the bitmap from an image gives a separate bitmap, so drawing the label does not
  // touch the normal face.
  wxBitmap copy = ImageUtil::ScaledBitmap(normal_bitmap_[3].ConvertToImage(), normal_bitmap_[3].GetScaleFactor());
  wxMemoryDC dc(copy);
  DrawLabel(dc);
  // Deselecting the bitmap finishes the drawing into it before it is returned.
  dc.SelectObject(wxNullBitmap);
  return copy;
}

bool DhWordButton::SetBackgroundColour(const wxColour& colour) {
  // Setting a colour switches back from picture mode, so DrawBackground uses the colour.
  background_mode_ = kBackgroundColour;
  return wxControl::SetBackgroundColour(colour);
}

void DhWordButton::Render(wxDC& dc) {
  DrawBackground(dc);
  switch (GetState()) {
    case DH_BUTTON_CURRENT: DrawStateBitmap(dc, current_bitmap_[3]); break;
    case DH_BUTTON_PRESSED: DrawStateBitmap(dc, pressed_bitmap_[3]); break;
    case DH_BUTTON_DISABLED: DrawStateBitmap(dc, disabled_bitmap_); break;
    default: DrawStateBitmap(dc, normal_bitmap_[3]); break;
  }
  DrawLabel(dc);
}

void DhWordButton::OnPaint(wxPaintEvent&) {
  wxBufferedPaintDC dc(this);
  Render(dc);
}

void DhWordButton::DrawBackground(wxDC& dc) {
  if (background_mode_ == kBackgroundPicture) {
    background_.Draw(dc, GetRect());
    return;
  }
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(GetBackgroundColour()));
  dc.DrawRectangle(wxPoint(0, 0), GetClientSize());
}

void DhWordButton::DrawStateBitmap(wxDC& dc, const wxBitmap& bitmap) {
  // A state with no face falls back to the normal face; with neither, only the background shows.
  const wxBitmap& shown = bitmap.IsOk() ? bitmap : normal_bitmap_[3];
  if (shown.IsOk()) dc.DrawBitmap(shown, 0, 0, true);
}

void DhWordButton::DrawLabel(wxDC& dc) const {
  if (label_.empty()) return;
  dc.SetFont(GetFont());
  dc.SetTextForeground(GetState() == DH_BUTTON_DISABLED ? GreyedCaption(GetForegroundColour()) : GetForegroundColour());
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  // text_origin_ keeps the y of 0 set in Create, so the caption starts at the face's top.
  dc.DrawText(label_, text_origin_);
}
