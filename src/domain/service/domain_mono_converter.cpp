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

// A clustered-dot screen at 45 degrees: two dots in every 8 x 8 cell
// (about 26 lines an inch at 150 dpi), numbered in the order their pixels
// turn black as a tone darkens, from the middle of each dot outwards.  Dots
// keep runs long and rows alike from one to the next, which Group 4 codes
// in a few bits; a dispersed (Bayer) dither of the same pictures made
// black-and-white TIFF files four times larger.
constexpr unsigned char kScreen[8][8] = {
    {62, 51, 17, 5, 1, 9, 43, 60},  {50, 37, 29, 13, 11, 25, 33, 49}, {16, 28, 34, 45, 48, 36, 31, 15},
    {4, 12, 44, 61, 59, 53, 19, 7},  {0, 10, 47, 58, 63, 55, 23, 3},   {8, 24, 35, 52, 54, 39, 27, 21},
    {42, 32, 30, 18, 22, 26, 38, 41}, {57, 46, 14, 6, 2, 20, 40, 56}};

// Per screen cell the gray below which a dithered pixel is ink.
struct DitherLevels {
  unsigned char level[8][8];
  DitherLevels() {
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) level[y][x] = static_cast<unsigned char>(kScreen[y][x] * 4 + 2);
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
// The same for a whole tile, rows [top, bottom) of the 16 pixels from
// `left`, which must have a right neighbour in the row.  A tile of bare
// paper, most of a text page, is told by one pass of loads.
int CountSmoothTones16(const DomainImageView& gray, int left, int top, int bottom) {
  const __m128i paper = _mm_set1_epi8(static_cast<char>(0xFF));
  __m128i all = paper;
  for (int y = top; y < bottom; ++y) {
    all = _mm_and_si128(all, _mm_loadu_si128(reinterpret_cast<const __m128i*>(gray.Row(y) + left)));
  }
  if (_mm_movemask_epi8(_mm_cmpeq_epi8(all, paper)) == 0xFFFF) return 0;

  const __m128i zero = _mm_setzero_si128();
  // Unsigned comparisons through saturated subtraction: a - b == 0 when a <= b.
  const __m128i tone_low = _mm_set1_epi8(kToneLow);
  const __m128i tone_span = _mm_set1_epi8(static_cast<char>(kToneHigh - kToneLow - 1));
  const __m128i step = _mm_set1_epi8(kSmoothStep - 1);
  auto distance = [](__m128i a, __m128i b) { return _mm_or_si128(_mm_subs_epu8(a, b), _mm_subs_epu8(b, a)); };
  __m128i counts = zero;  // per column, at most 16
  __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(gray.Row(top) + left));
  for (int y = top; y < bottom; ++y) {
    const unsigned char* row = gray.Row(y);
    const unsigned char* below_row = y + 1 < gray.height ? gray.Row(y + 1) : row;
    const __m128i right = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + left + 1));
    const __m128i below = _mm_loadu_si128(reinterpret_cast<const __m128i*>(below_row + left));
    // low <= pixel < high: pixel - low (wrapping) is at most high - low - 1.
    const __m128i tone = _mm_cmpeq_epi8(_mm_subs_epu8(_mm_sub_epi8(pixels, tone_low), tone_span), zero);
    const __m128i close =
        _mm_cmpeq_epi8(_mm_subs_epu8(_mm_max_epu8(distance(pixels, right), distance(pixels, below)), step), zero);
    counts = _mm_sub_epi8(counts, _mm_and_si128(tone, close));  // a true lane is -1
    pixels = below;
  }
  const __m128i sums = _mm_sad_epu8(counts, zero);
  return _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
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
#ifdef __SSE2__
  static_assert(kTile == 16, "one tile is one SSE2 register");
  if (right - left == kTile && right < gray.width) {
    smooth_tones = CountSmoothTones16(gray, left, top, bottom);
  } else
#endif
  {
    for (int y = top; y < bottom; ++y) {
      const unsigned char* row = gray.Row(y);
      const unsigned char* below = y + 1 < gray.height ? gray.Row(y + 1) : row;
      smooth_tones += CountSmoothTones(row, below, left, right, gray.width);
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
