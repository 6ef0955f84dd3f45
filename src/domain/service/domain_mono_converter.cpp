#include "domain/service/domain_mono_converter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// Smooth mid-tones among pixels [left, right) of `row`, one at a time.
int CountSmoothTones(const unsigned char* row, const unsigned char* below, int left, int right, int width) {
  int count = 0;
  for (int x = left; x < right; ++x) {
    const int value = row[x];
    if (value < kToneLow || value >= kToneHigh) continue;
    const int next = x + 1 < width ? row[x + 1] : value;
    if (Smooth(value, next) && Smooth(value, below[x])) ++count;
  }
  return count;
}

#ifdef __SSE2__
// The same for the 16 pixels from `x`, which must have a right neighbour.
int CountSmoothTones16(const unsigned char* row, const unsigned char* below, int x) {
  const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
  const __m128i right = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x + 1));
  const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(below + x));
  // Unsigned comparisons through saturated subtraction: a - b == 0 when a <= b.
  const __m128i zero = _mm_setzero_si128();
  const __m128i low = _mm_cmpeq_epi8(_mm_subs_epu8(_mm_set1_epi8(kToneLow - 1), pixels), zero);  // >= low
  const __m128i high = _mm_cmpeq_epi8(_mm_subs_epu8(pixels, _mm_set1_epi8(static_cast<char>(kToneHigh - 1))), zero);
  const __m128i step = _mm_set1_epi8(kSmoothStep - 1);
  auto close = [&](__m128i other) {
    const __m128i difference = _mm_or_si128(_mm_subs_epu8(pixels, other), _mm_subs_epu8(other, pixels));
    return _mm_cmpeq_epi8(_mm_subs_epu8(difference, step), zero);
  };
  const __m128i smooth = _mm_and_si128(_mm_and_si128(low, high), _mm_and_si128(close(right), close(under)));
  return __builtin_popcount(static_cast<unsigned>(_mm_movemask_epi8(smooth)));
}
#endif

// The top bit of a byte first: movemask gives the first pixel in bit 0.
struct BitReversal {
  unsigned char table[256];
  BitReversal() {
    for (int i = 0; i < 256; ++i) {
      int reversed = 0;
      for (int bit = 0; bit < 8; ++bit) reversed |= ((i >> bit) & 1) << (7 - bit);
      table[i] = static_cast<unsigned char>(reversed);
    }
  }
};

const BitReversal& Reversal() {
  static const BitReversal reversal;
  return reversal;
}

// Packs `width` pixels of `row` into ink bits; `picture[x / kTile]` tells
// which tiles are dithered.  A tile is 16 pixels, two output bytes.
void PackRow(const unsigned char* row, int width, int y, const std::vector<char>& picture, unsigned char* out) {
  const DitherLevels& levels = Levels();
  const unsigned char* dither_row = levels.level[y & 7];
  std::memset(out, 0, (static_cast<size_t>(width) + 7) / 8);
  int x = 0;
#ifdef __SSE2__
  static_assert(DomainMonoConverter::kTile == 16, "one tile is one SSE2 register");
  const unsigned char* reversed = Reversal().table;
  unsigned char pattern[16];
  for (int i = 0; i < 16; ++i) pattern[i] = dither_row[i & 7];
  const __m128i dither = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern));
  const __m128i threshold = _mm_set1_epi8(static_cast<char>(DomainMonoConverter::kInkBelow));
  const __m128i zero = _mm_setzero_si128();
  for (; x + 16 <= width; x += 16) {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
    const __m128i limit = picture[x / 16] ? dither : threshold;
    // Ink where pixel < limit: limit - pixel (saturated) is not zero.
    const unsigned paper = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(limit, pixels), zero)));
    const unsigned ink = ~paper & 0xFFFFu;
    out[x >> 3] = reversed[ink & 0xFF];
    out[(x >> 3) + 1] = reversed[ink >> 8];
  }
#endif
  for (; x < width; ++x) {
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
#ifdef __SSE2__
    // A whole tile with a right neighbour inside the row.
    if (right - left == kTile && right < gray.width) {
      smooth_tones += CountSmoothTones16(row, below, left);
      continue;
    }
#endif
    smooth_tones += CountSmoothTones(row, below, left, right, gray.width);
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
