// Group 4 strips from our encoder, stored in a TIFF and read back through
// libtiff's decoder, must give back every pixel.
#include <gtest/gtest.h>

#include <tiffio.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "domain/service/domain_fax_encoder.h"
#include "support/temp_home.h"

namespace {

// A black-and-white image, one byte per pixel while the cases are built.
struct Bitmap {
  int width;
  std::vector<std::vector<unsigned char>> rows;  // 1 black, 0 white

  std::vector<unsigned char> Packed(size_t y) const {
    std::vector<unsigned char> bits((static_cast<size_t>(width) + 7) / 8, 0);
    for (int x = 0; x < width; ++x)
      if (rows[y][x]) bits[x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
    return bits;
  }
};

// Writes `image` coded by DomainFaxEncoder in strips of `rows_per_strip`
// rows, with `junk` set in the bits past the width, and reads it back.
Bitmap RoundTrip(const Bitmap& image, int rows_per_strip, bool junk, const std::string& path) {
  Bitmap back{image.width, {}};
  const int height = static_cast<int>(image.rows.size());
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  if (tiff == nullptr) return back;
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(image.width));
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(rows_per_strip));
  DomainFaxEncoder encoder(image.width);
  uint32_t strip = 0;
  for (int y = 0; y < height; ++y) {
    std::vector<unsigned char> bits = image.Packed(y);
    if (junk && image.width % 8 != 0) bits.back() |= static_cast<unsigned char>(0xFF >> (image.width % 8));
    encoder.AddRow(bits.data());
    if ((y + 1) % rows_per_strip == 0 || y + 1 == height) {
      const std::vector<unsigned char>& data = encoder.Finish();
      TIFFWriteRawStrip(tiff, strip++, const_cast<unsigned char*>(data.data()), static_cast<tmsize_t>(data.size()));
    }
  }
  TIFFClose(tiff);

  tiff = TIFFOpen(path.c_str(), "r");
  if (tiff == nullptr) return back;
  std::vector<unsigned char> bits(static_cast<size_t>(TIFFScanlineSize(tiff)));
  for (int y = 0; y < height; ++y) {
    if (TIFFReadScanline(tiff, bits.data(), static_cast<uint32_t>(y)) != 1) break;
    std::vector<unsigned char> row(image.width);
    for (int x = 0; x < image.width; ++x) row[x] = (bits[x / 8] >> (7 - x % 8)) & 1;
    back.rows.push_back(row);
  }
  TIFFClose(tiff);
  return back;
}

// Rows of a white run and a black run of every length from 0 to past the
// longest code twice over (make-up codes, the shared long codes, repeats
// of the 2560 code), each colour first.
Bitmap EveryRunLength() {
  Bitmap image{5400, {}};
  for (int length = 0; length <= 2700; length += length < 200 ? 1 : 37) {
    for (int black_first = 0; black_first < 2; ++black_first) {
      std::vector<unsigned char> row(image.width, 0);
      for (int x = 0; x < 2 * length; ++x) row[x] = (x < length) == (black_first == 1) ? 1 : 0;
      image.rows.push_back(row);
    }
  }
  image.rows.emplace_back(image.width, 1);  // one black run the whole width
  std::vector<unsigned char> last(image.width, 0);
  last.back() = 1;  // 5399 white, then the last pixel black
  image.rows.push_back(last);
  return image;
}

// Noise of a given density, and rows that repeat the row above shifted a
// few pixels (vertical mode at every distance, pass mode where runs end).
Bitmap Textured(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  Bitmap image{width, {}};
  for (int y = 0; y < height; ++y) {
    std::vector<unsigned char> row(width, 0);
    const int kind = y % 4;
    if (kind == 0 || y == 0) {
      const unsigned density = 1 + random() % 99;
      for (int x = 0; x < width; ++x) row[x] = random() % 100 < density ? 1 : 0;
    } else if (kind == 1) {
      for (int x = 0; x < width; ++x) row[x] = (x / (1 + random() % 9)) % 2;
    } else {
      const int shift = static_cast<int>(random() % 9) - 4;
      const std::vector<unsigned char>& above = image.rows.back();
      for (int x = 0; x < width; ++x) row[x] = x - shift >= 0 && x - shift < width ? above[x - shift] : 0;
      if (random() % 2) row[random() % width] ^= 1;
    }
    image.rows.push_back(row);
  }
  return image;
}

// The first pixel where two rows differ, -1 if none.
int FirstDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
  for (size_t x = 0; x < a.size(); ++x)
    if (a[x] != b[x]) return static_cast<int>(x);
  return -1;
}

TEST(FaxEncoder, LibtiffDecodesEveryPixelBack) {
  const std::string dir = testsupport::MakeScratchDir("fax");
  const struct {
    const char* name;
    Bitmap image;
    int rows_per_strip;
  } cases[] = {
      {"every run length", EveryRunLength(), 100000},
      {"every run length, a strip every 7 rows", EveryRunLength(), 7},
      {"textured, 1275 wide", Textured(1275, 400, 1), 400},
      {"textured, 64 wide, strips of 3", Textured(64, 90, 2), 3},
      {"textured, 65 wide", Textured(65, 90, 3), 90},
      {"textured, 7 wide", Textured(7, 60, 4), 60},
      {"one pixel wide", Textured(1, 40, 5), 40},
      {"blank", Bitmap{300, std::vector<std::vector<unsigned char>>(20, std::vector<unsigned char>(300, 0))}, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool junk : {false, true}) {
      const Bitmap back = RoundTrip(c.image, c.rows_per_strip, junk, dir + "/case.tif");
      ASSERT_EQ(c.image.rows.size(), back.rows.size()) << "junk " << junk;
      for (size_t y = 0; y < back.rows.size(); ++y) {
        ASSERT_EQ(-1, FirstDifference(c.image.rows[y], back.rows[y])) << "row " << y << ", junk " << junk;
      }
    }
  }
}

}  // namespace
