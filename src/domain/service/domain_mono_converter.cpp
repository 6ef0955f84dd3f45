#include "domain/service/domain_mono_converter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Mid-tones: neither paper nor ink.
constexpr int kToneLow = 32;
constexpr int kToneHigh = 224;
// Neighbours closer than this continue a smooth area.
constexpr int kSmoothStep = 16;
// A tile is a picture when at least 3/8 of its pixels are smooth mid-tones.
constexpr int kPictureShareEighths = 3;

// Bayer's 8 x 8 ordered dither matrix.
constexpr unsigned char kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},  {63, 31, 55, 23, 61, 29, 53, 21}};

// Per matrix cell the gray below which a dithered pixel is ink.
struct DitherLevels {
  unsigned char level[8][8];
  DitherLevels() {
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) level[y][x] = static_cast<unsigned char>(kBayer[y][x] * 4 + 2);
  }
};

const DitherLevels& Levels() {
  static const DitherLevels levels;
  return levels;
}

bool Smooth(int a, int b) { return std::abs(a - b) < kSmoothStep; }

// Packs `width` pixels of `row` into ink bits; `picture[x / kTile]` tells
// which tiles are dithered.
void PackRow(const unsigned char* row, int width, int y, const std::vector<char>& picture, unsigned char* out) {
  const DitherLevels& levels = Levels();
  const unsigned char* dither_row = levels.level[y & 7];
  std::memset(out, 0, (static_cast<size_t>(width) + 7) / 8);
  for (int x = 0; x < width; ++x) {
    const int limit = picture[x / DomainMonoConverter::kTile] ? dither_row[x & 7] : DomainMonoConverter::kInkBelow;
    if (row[x] < limit) out[x >> 3] |= static_cast<unsigned char>(0x80 >> (x & 7));
  }
}

}  // namespace

bool DomainMonoConverter::IsPictureTile(const DomainImageView& gray, int left, int top) {
  const int right = std::min(gray.width, left + kTile);
  const int bottom = std::min(gray.height, top + kTile);
  int smooth_tones = 0;
  for (int y = top; y < bottom; ++y) {
    const unsigned char* row = gray.Row(y);
    const unsigned char* below = y + 1 < gray.height ? gray.Row(y + 1) : row;
    for (int x = left; x < right; ++x) {
      const int value = row[x];
      if (value < kToneLow || value >= kToneHigh) continue;
      const int next = x + 1 < gray.width ? row[x + 1] : value;
      if (Smooth(value, next) && Smooth(value, below[x])) ++smooth_tones;
    }
  }
  return smooth_tones * 8 >= (right - left) * (bottom - top) * kPictureShareEighths;
}

DomainImageView DomainMonoConverter::Convert(const DomainImageView& gray, Method method,
                                             std::vector<unsigned char>* storage) {
  DomainImageView mono = gray;
  mono.bits = 1;
  mono.channels = 1;
  const size_t row_bytes = mono.RowBytes();
  mono.stride = static_cast<std::ptrdiff_t>(row_bytes + 1);
  const size_t needed = static_cast<size_t>(mono.stride) * static_cast<size_t>(gray.height);
  if (storage->size() < needed) storage->resize(needed);
  mono.png_stream = storage->data();
  mono.pixels = storage->data() + 1;

  const int tiles_across = (gray.width + kTile - 1) / kTile;
  std::vector<char> picture(static_cast<size_t>(tiles_across), method == Method::kDither ? 1 : 0);
  for (int top = 0; top < gray.height; top += kTile) {
    if (method == Method::kAuto) {
      for (int tile = 0; tile < tiles_across; ++tile) picture[tile] = IsPictureTile(gray, tile * kTile, top) ? 1 : 0;
    }
    const int bottom = std::min(gray.height, top + kTile);
    for (int y = top; y < bottom; ++y) {
      PackRow(gray.Row(y), gray.width, y, picture, storage->data() + 1 + static_cast<size_t>(y) * mono.stride);
    }
  }
  return mono;
}
