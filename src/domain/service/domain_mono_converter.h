// Turns a gray page into black and white, one bit per pixel.
//
// Text must stay readable and pictures must keep their shapes, and no one
// rule does both: a threshold keeps the anti-aliased edges of glyphs crisp
// but turns a photograph or a tint into blots, while a dither keeps the
// tones of pictures but frays small text.  So the page is looked at in
// tiles of 16 x 16 pixels: a tile where most pixels are mid-tones whose
// neighbours are close to them (a picture, a shading, a tint) is dithered
// with an 8 x 8 ordered matrix, every other tile (text, line art, paper)
// takes the threshold.  An ordered dither keeps each tile to itself, so
// the choice of one tile never leaks into the next.
#ifndef TARNLY_DOMAIN_SERVICE_DOMAIN_MONO_CONVERTER_H
#define TARNLY_DOMAIN_SERVICE_DOMAIN_MONO_CONVERTER_H

#include <vector>

#include "domain/service/domain_image_encoder.h"

class DomainMonoConverter {
 public:
  enum class Method { kAuto, kThreshold, kDither };

  // A gray value below this is ink where the threshold applies: a pixel
  // about a fifth covered.  Cut at the middle, the thin bars and joins of
  // small letters fall away ("e" reads as "c", "m" as "in"); cut here,
  // they stay, and the stems come out as wide as a one-bit renderer that
  // inks every pixel a glyph touches would draw them.  Steadier edges
  // also code smaller in Group 4.
  static constexpr int kInkBelow = 200;
  static constexpr int kTile = 16;

  // The black-and-white image of `gray` (one 8-bit channel) by `method`,
  // in `storage` (grown as needed), every row after one spare byte so the
  // PNG encoder can work in place.  The result borrows `storage`.
  static DomainImageView Convert(const DomainImageView& gray, Method method, std::vector<unsigned char>* storage);

  // Whether the tile at (left, top) of `gray` looks like a picture.
  static bool IsPictureTile(const DomainImageView& gray, int left, int top);
};

#endif
