// The output options of the conversion entry (WebP, gray and black and
// white, transparency, multi-page TIFF, joined pages, sizes in pixels),
// each read back with a decoder of its own format's library and compared
// with the colour rendering of the same page.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <png.h>
#include <tiffio.h>
#include <webp/decode.h>

#include "domain/service/domain_conversion_run.h"
#include "domain/service/domain_mono_converter.h"
#include "domain/service/domain_pdf_context.h"
#include "domain/service/domain_pdf_document.h"
#include "domain/service/domain_webp_encoder.h"
#include "domain/service/pdf_service.h"
#include "support/gif_file.h"
#include "support/jpeg_file.h"
#include "support/patience.h"
#include "support/temp_home.h"
#include "support/test_pdf.h"

namespace {

namespace fs = std::filesystem;

// Pixels as a decoder gave them, with what the file said about itself.
struct Decoded {
  int width = 0;
  int height = 0;
  int channels = 0;  // of `pixels`: 1 gray, 2 gray and alpha, 3 RGB, 4 RGBA
  std::vector<unsigned char> pixels;
  int bit_depth = 0;     // as stored
  int compression = 0;   // TIFF only
  int pages = 0;         // TIFF directories
  int palette_size = 0;  // GIF and BMP colour tables

  const unsigned char* At(int x, int y) const { return pixels.data() + (static_cast<size_t>(y) * width + x) * channels; }
  bool Valid() const { return width > 0 && height > 0; }
};

// ---- Decoders -------------------------------------------------------------

bool ReadPng(FILE* file, bool header_only, Decoded* out) {
  Decoded& image = *out;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int depth = 0;
  int colour = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colour, nullptr, nullptr, nullptr);
  if (depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  png_read_update_info(png, info);
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.channels = png_get_channels(png, info);
  image.bit_depth = depth;
  if (header_only) {
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
  }
  image.pixels.resize(static_cast<size_t>(width) * height * image.channels);
  std::vector<png_bytep> rows(height);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = image.pixels.data() + static_cast<size_t>(y) * width * image.channels;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// With `header_only`, the size and depth without the pixels.
Decoded DecodePng(const std::string& path, bool header_only = false) {
  Decoded image;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return image;
  const bool read = ReadPng(file, header_only, &image);
  std::fclose(file);
  return read ? image : Decoded();
}

// Directory `page` of a TIFF through libtiff's RGBA reader, which
// understands every photometric and codec we write; kept as gray when the
// file has one sample (plus alpha) per pixel.
Decoded DecodeTiff(const std::string& path, int page = 0) {
  Decoded image;
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  if (tiff == nullptr) return image;
  image.pages = TIFFNumberOfDirectories(tiff);
  if (!TIFFSetDirectory(tiff, static_cast<tdir_t>(page))) {
    TIFFClose(tiff);
    return image;
  }
  uint32_t width = 0;
  uint32_t height = 0;
  uint16_t samples = 0;
  uint16_t bits = 0;
  uint16_t compression = 0;
  uint16_t extra_count = 0;
  uint16_t* extra = nullptr;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extra_count, &extra);
  std::vector<uint32_t> rgba(static_cast<size_t>(width) * height);
  if (TIFFReadRGBAImageOriented(tiff, width, height, rgba.data(), ORIENTATION_TOPLEFT, 0)) {
    const bool alpha = extra_count > 0;
    const bool gray = samples - (alpha ? 1 : 0) == 1;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.channels = (gray ? 1 : 3) + (alpha ? 1 : 0);
    image.bit_depth = bits;
    image.compression = compression;
    for (uint32_t value : rgba) {
      image.pixels.push_back(static_cast<unsigned char>(TIFFGetR(value)));
      if (!gray) {
        image.pixels.push_back(static_cast<unsigned char>(TIFFGetG(value)));
        image.pixels.push_back(static_cast<unsigned char>(TIFFGetB(value)));
      }
      if (alpha) image.pixels.push_back(static_cast<unsigned char>(TIFFGetA(value)));
    }
  }
  TIFFClose(tiff);
  return image;
}

Decoded DecodeWebp(const std::string& path) {
  Decoded image;
  const std::string bytes = testsupport::ReadWholeFile(path);
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &features) != VP8_STATUS_OK) {
    return image;
  }
  int width = 0;
  int height = 0;
  uint8_t* rgba = WebPDecodeRGBA(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &width, &height);
  if (rgba == nullptr) return image;
  image.width = width;
  image.height = height;
  image.channels = features.has_alpha ? 4 : 3;
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
    image.pixels.insert(image.pixels.end(), rgba + i * 4, rgba + i * 4 + image.channels);
  }
  WebPFree(rgba);
  return image;
}

Decoded DecodeJpeg(const std::string& path) {
  testsupport::JpegPixels jpeg;
  Decoded image;
  if (!testsupport::ReadJpegFile(path, false, &jpeg)) return image;
  image.width = jpeg.width;
  image.height = jpeg.height;
  image.channels = jpeg.components;
  image.bit_depth = 8;
  image.pixels = std::move(jpeg.pixels);
  return image;
}

// GIF as RGB, with the size of its colour table.
Decoded DecodeGif(const std::string& path) {
  testsupport::GifPixels gif;
  Decoded image;
  if (!testsupport::ReadGifFile(path, &gif)) return image;
  image.width = gif.width;
  image.height = gif.height;
  image.channels = 3;
  image.bit_depth = gif.bits_per_pixel;
  image.palette_size = gif.palette_size;
  image.pixels = std::move(gif.rgb);
  return image;
}

uint32_t Le32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// BMP by hand (no library on the system reads it): 1, 8 and 24 bits, with
// the colour table for the first two, either row order.
Decoded DecodeBmp(const std::string& path) {
  Decoded image;
  const std::string bytes = testsupport::ReadWholeFile(path);
  if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M' || Le32(bytes, 2) != bytes.size()) return image;
  const int bits = static_cast<int>(Le32(bytes, 28) & 0xFFFF);
  const int width = static_cast<int>(Le32(bytes, 18));
  const int signed_height = static_cast<int>(Le32(bytes, 22));
  const int height = std::abs(signed_height);
  const size_t offset = Le32(bytes, 10);
  const size_t row_bytes = ((static_cast<size_t>(width) * bits + 7) / 8 + 3) & ~size_t{3};
  if (offset + row_bytes * height != bytes.size()) return image;
  image.palette_size = static_cast<int>(Le32(bytes, 46));
  image.width = width;
  image.height = height;
  image.channels = 3;
  image.bit_depth = bits;
  image.pixels.resize(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    const size_t stored = signed_height < 0 ? y : height - 1 - y;
    const unsigned char* row = reinterpret_cast<const unsigned char*>(bytes.data()) + offset + row_bytes * stored;
    for (int x = 0; x < width; ++x) {
      unsigned char bgr[3];
      if (bits == 24) {
        std::memcpy(bgr, row + x * 3, 3);
      } else {
        const int index = bits == 8 ? row[x] : (row[x / 8] >> (7 - x % 8)) & 1;
        std::memcpy(bgr, bytes.data() + 54 + index * 4, 3);
      }
      unsigned char* out = image.pixels.data() + (static_cast<size_t>(y) * width + x) * 3;
      out[0] = bgr[2];
      out[1] = bgr[1];
      out[2] = bgr[0];
    }
  }
  return image;
}

Decoded DecodeAny(const std::string& path) {
  const std::string extension = fs::path(path).extension().string();
  if (extension == ".png") return DecodePng(path);
  if (extension == ".tif") return DecodeTiff(path);
  if (extension == ".webp") return DecodeWebp(path);
  if (extension == ".jpg") return DecodeJpeg(path);
  if (extension == ".gif") return DecodeGif(path);
  if (extension == ".bmp") return DecodeBmp(path);
  return Decoded();
}

// ---- The colour rendering and comparisons -------------------------------

Decoded RenderColour(const std::string& pdf, int page, double zoom) {
  Decoded image;
  DomainPdfContext context;
  DomainPdfDocument document(context.Get());
  if (document.Open(pdf) != PDF_OK) return image;
  DomainPixmapPtr pixmap(nullptr, DomainPixmapDeleter{context.Get()});
  if (document.RenderPage(page - 1, zoom, nullptr, &pixmap) != PDF_OK) return image;
  fz_context* ctx = context.Get();
  image.width = fz_pixmap_width(ctx, pixmap.get());
  image.height = fz_pixmap_height(ctx, pixmap.get());
  image.channels = 3;
  const unsigned char* samples = fz_pixmap_samples(ctx, pixmap.get());
  for (int y = 0; y < image.height; ++y) {
    const unsigned char* row = samples + y * fz_pixmap_stride(ctx, pixmap.get());
    image.pixels.insert(image.pixels.end(), row, row + image.width * 3);
  }
  return image;
}

int Luma(const unsigned char* rgb) { return (rgb[0] * 30 + rgb[1] * 59 + rgb[2] * 11 + 50) / 100; }

// The gray of a decoded pixel, composited onto white when it has alpha.
int GrayOf(const Decoded& image, int x, int y) {
  const unsigned char* p = image.At(x, y);
  const bool colour = image.channels >= 3;
  int gray = colour ? Luma(p) : p[0];
  if (image.channels == 2 || image.channels == 4) {
    const int alpha = p[image.channels - 1];
    gray = (gray * alpha + 255 * (255 - alpha) + 127) / 255;
  }
  return gray;
}

// Mean absolute difference of gray levels over the whole page.
double MeanGrayDifference(const Decoded& image, const Decoded& colour) {
  if (image.width != colour.width || image.height != colour.height) return 255;
  double total = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) total += std::abs(GrayOf(image, x, y) - Luma(colour.At(x, y)));
  return total / (static_cast<double>(image.width) * image.height);
}

// Share of pixels where the black-and-white image agrees with the colour
// rendering cut at the ink level: text pages must keep nearly every pixel.
double InkAgreement(const Decoded& mono, const Decoded& colour, int left, int top, int right, int bottom) {
  int agree = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) agree += (GrayOf(mono, x, y) < 128) == (Luma(colour.At(x, y)) < DomainMonoConverter::kInkBelow);
  }
  return static_cast<double>(agree) / ((right - left) * (bottom - top));
}

double MeanGray(const Decoded& image, int left, int top, int size, bool colour_reference) {
  double total = 0;
  for (int y = top; y < top + size; ++y)
    for (int x = left; x < left + size; ++x) total += colour_reference ? Luma(image.At(x, y)) : GrayOf(image, x, y);
  return total / (size * size);
}

std::set<std::string> FilesIn(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

struct NoteLog {
  std::vector<std::vector<int>> notes;  // page, note, value
};

void RecordNote(void* context, int page, int note, int value) {
  static_cast<NoteLog*>(context)->notes.push_back({page, note, value});
}

int StopAfterFirstPage(void*, int done, int) { return done >= 1 ? -2 : 0; }

class PdfServiceOutputOptions : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(PDF_OK, CreatePdfService(&service_));
    service_.page_note = RecordNote;
    dir_ = testsupport::MakeScratchDir("options");
  }
  void TearDown() override { FreePdfService(&service_); }

  int Convert(const std::string& pdf, const char* pages, int format, const std::string& out,
              PdfProgressFunc progress = nullptr) {
    return service_.convert(&service_, pdf.c_str(), pages, format, out.c_str(), &notes_, progress);
  }

  // A PDF of `pages` pages in three sizes, each with text, coloured shapes
  // and a gradient picture a third of the page wide.
  std::string MakePdf(const std::string& name, int pages, bool picture = true) {
    testsupport::TestPdfOptions options;
    options.page_count = pages;
    options.mixed_sizes = true;
    options.image = picture;
    const std::string path = dir_ + "/" + name;
    EXPECT_TRUE(testsupport::MakeTestPdf(path, options));
    return path;
  }

  PdfService service_;
  NoteLog notes_;
  std::string dir_;
};

// ---- Tests ----------------------------------------------------------------

// The threshold keeps every pixel on its side of the cut and the dither
// keeps the tone of a flat area in clustered dots, in whole tiles and in
// the part of a tile at the end of a row (widths that are and are not a
// multiple of 16).
TEST(MonoConverter, ThresholdCutsEveryPixelAndDitherKeepsTheTone) {
  for (int width : {64, 37}) {
    SCOPED_TRACE(width);
    const int height = 32;
    std::vector<unsigned char> gray(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < gray.size(); ++i) gray[i] = static_cast<unsigned char>((i * 37) % 256);
    DomainImageView view{gray.data(), width, height, width, 72};
    view.channels = 1;
    std::vector<unsigned char> storage;
    DomainImageView mono = DomainMonoConverter::Convert(view, DomainMonoConverter::Method::kThreshold, &storage);
    int wrong = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const bool ink = (mono.Row(y)[x / 8] >> (7 - x % 8)) & 1;
        wrong += ink != (gray[static_cast<size_t>(y) * width + x] < DomainMonoConverter::kInkBelow);
      }
    EXPECT_EQ(0, wrong);
    for (int level : {40, 128, 200}) {
      std::fill(gray.begin(), gray.end(), static_cast<unsigned char>(level));
      mono = DomainMonoConverter::Convert(view, DomainMonoConverter::Method::kDither, &storage);
      int ink = 0;
      int changes = 0;  // from one pixel to the next along the rows
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          const int bit = (mono.Row(y)[x / 8] >> (7 - x % 8)) & 1;
          ink += bit;
          if (x > 0) changes += bit != ((mono.Row(y)[(x - 1) / 8] >> (7 - (x - 1) % 8)) & 1);
        }
      EXPECT_NEAR(255.0 * (1.0 - static_cast<double>(ink) / (width * height)), level, 12) << level;
      // In dots of several pixels, not scattered ones (which make Group 4
      // files several times larger): at most two changes in 8 pixels.
      EXPECT_LE(changes, height * (width / 4 + 2)) << level;
    }
  }
}

// A flat tile is a picture exactly when its tone is a mid-tone, whether the
// tile is whole inside the row or the last, cut one of a row.
TEST(MonoConverter, PictureTilesAreMidTonesWhereverTheTileLies) {
  const int width = 3 * DomainMonoConverter::kTile + 5;
  const int height = DomainMonoConverter::kTile;
  const struct {
    int tone;
    bool picture;
  } cases[] = {{31, false}, {32, true}, {128, true}, {223, true}, {224, false}, {255, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tone);
    std::vector<unsigned char> gray(static_cast<size_t>(width) * height, static_cast<unsigned char>(c.tone));
    DomainImageView view{gray.data(), width, height, width, 72};
    view.channels = 1;
    for (int left = 0; left < width; left += DomainMonoConverter::kTile) {
      EXPECT_EQ(c.picture, DomainMonoConverter::IsPictureTile(view, left, 0)) << "tile at " << left;
    }
  }
}

// Every type in gray and in black and white: the file holds what it says
// (bit depth, codec, palette) and its pixels match the colour page.
TEST_F(PdfServiceOutputOptions, GrayAndBlackAndWhiteMatchTheColourPageInEveryType) {
  const std::string pdf = MakePdf("doc.pdf", 1);
  const Decoded colour = RenderColour(pdf, 1, 100 / 72.0);
  ASSERT_TRUE(colour.Valid());
  service_.dpi = 100;
  const struct {
    int format;
    const char* extension;
    int color;
    int bit_depth;         // as stored
    int compression;       // TIFF only
    int palette_size;      // GIF and BMP
    double max_difference;  // mean gray difference from the colour page
  } cases[] = {
      {PDF_FORMAT_PNG, "png", PDF_COLOR_GRAY, 8, 0, 0, 1.5},
      {PDF_FORMAT_TIF, "tif", PDF_COLOR_GRAY, 8, 0, 0, 1.5},
      {PDF_FORMAT_BMP, "bmp", PDF_COLOR_GRAY, 8, 0, 256, 1.5},
      {PDF_FORMAT_GIF, "gif", PDF_COLOR_GRAY, 8, 0, 256, 1.5},
      {PDF_FORMAT_JPG, "jpg", PDF_COLOR_GRAY, 8, 0, 0, 3},
      {PDF_FORMAT_WEBP, "webp", PDF_COLOR_GRAY, 0, 0, 0, 3},
      {PDF_FORMAT_PNG, "png", PDF_COLOR_MONO, 1, 0, 0, 0},
      {PDF_FORMAT_TIF, "tif", PDF_COLOR_MONO, 1, COMPRESSION_CCITTFAX4, 0, 0},
      {PDF_FORMAT_BMP, "bmp", PDF_COLOR_MONO, 1, 0, 2, 0},
      {PDF_FORMAT_GIF, "gif", PDF_COLOR_MONO, 1, 0, 2, 0},
      // No one-bit pixels in these two: black and white is written in gray.
      {PDF_FORMAT_JPG, "jpg", PDF_COLOR_MONO, 8, 0, 0, 3},
      {PDF_FORMAT_WEBP, "webp", PDF_COLOR_MONO, 0, 0, 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.extension) + (c.color == PDF_COLOR_MONO ? " mono" : " gray"));
    service_.color = c.color;
    const std::string out = testsupport::MakeScratchDir("colour-modes");
    ASSERT_EQ(PDF_OK, Convert(pdf, "1", c.format, out));
    const Decoded image = DecodeAny(out + "/doc-1." + c.extension);
    ASSERT_EQ(colour.width, image.width);
    ASSERT_EQ(colour.height, image.height);
    if (c.bit_depth > 0) {
      EXPECT_EQ(c.bit_depth, image.bit_depth);
    }
    if (c.compression > 0) {
      EXPECT_EQ(c.compression, image.compression);
    }
    if (c.palette_size > 0) {
      EXPECT_EQ(c.palette_size, image.palette_size);
    }
    if (c.format == PDF_FORMAT_PNG || c.format == PDF_FORMAT_TIF || c.format == PDF_FORMAT_JPG) {
      EXPECT_EQ(1, image.channels) << "stored as gray";
    }
    if (c.max_difference > 0) {
      EXPECT_LE(MeanGrayDifference(image, colour), c.max_difference);
      continue;
    }
    std::set<int> levels;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) levels.insert(GrayOf(image, x, y));
    EXPECT_EQ((std::set<int>{0, 255}), levels);
    // The text and the shapes (the top half, above the picture) take the
    // threshold: nearly every pixel agrees with the colour page.
    EXPECT_GE(InkAgreement(image, colour, 0, 0, image.width, image.height / 3), 0.995);
    // The picture is dithered: a patch keeps its mean tone instead of
    // going all black or all white.
    const int patch = 48;
    const int left = colour.width / 2 + colour.width / 6 - patch / 2;
    const int top = colour.height - colour.height / 3 - colour.width / 6 - patch / 2;
    const double tone = MeanGray(colour, left, top, patch, true);
    ASSERT_GT(tone, 40);
    ASSERT_LT(tone, 215);
    EXPECT_NEAR(tone, MeanGray(image, left, top, patch, false), 20);
  }
}

TEST_F(PdfServiceOutputOptions, WebpIsLossyAtTheQualityOrLossless) {
  const std::string pdf = MakePdf("doc.pdf", 2);
  service_.dpi = 72;
  const Decoded colour = RenderColour(pdf, 2, 1.0);
  ASSERT_TRUE(colour.Valid());
  auto convert = [&](int quality, bool lossless) {
    service_.jpeg_quality = quality;
    service_.lossless = lossless ? 1 : 0;
    const std::string out = testsupport::MakeScratchDir("webp");
    EXPECT_EQ(PDF_OK, Convert(pdf, "2", PDF_FORMAT_WEBP, out));
    return out + "/doc-2.webp";
  };
  const std::string exact = convert(0, true);
  const Decoded decoded = DecodeWebp(exact);
  ASSERT_EQ(colour.width, decoded.width);
  ASSERT_EQ(3, decoded.channels);
  EXPECT_TRUE(decoded.pixels == colour.pixels) << "lossless keeps every pixel";

  const std::string fine = convert(90, false);
  const std::string coarse = convert(10, false);
  EXPECT_LE(MeanGrayDifference(DecodeWebp(fine), colour), 2.0);
  EXPECT_LT(fs::file_size(coarse), fs::file_size(fine) * 3 / 4) << "the quality reaches the encoder";
  EXPECT_GT(MeanGrayDifference(DecodeWebp(coarse), colour), MeanGrayDifference(DecodeWebp(fine), colour));
}

// Lossless WebP finds pixels repeated far above, as the letters and rules
// of a page are: a block of noise 800 rows below its first copy costs next
// to nothing the second time, and every pixel decodes back.
TEST(WebpEncoder, LosslessCodesRepeatsFarAboveAsCopies) {
  const int width = 300;
  const int height = 1200;
  const int block_rows = 200;
  const int repeat_at = 800;
  const size_t row_bytes = static_cast<size_t>(width) * 3;
  std::mt19937 noise(7);
  std::vector<unsigned char> once(row_bytes * height, 255);
  for (size_t i = 0; i < row_bytes * block_rows; ++i) once[i] = static_cast<unsigned char>(noise());
  std::vector<unsigned char> twice = once;
  std::copy(once.begin(), once.begin() + row_bytes * block_rows, twice.begin() + row_bytes * repeat_at);

  const std::string dir = testsupport::MakeScratchDir("webp-repeat");
  const DomainWebpEncoder encoder(0, true);
  auto write = [&](const std::vector<unsigned char>& pixels, const std::string& name) {
    const DomainImageView view{pixels.data(), width, height, static_cast<std::ptrdiff_t>(row_bytes), 72};
    EXPECT_TRUE(encoder.Write(view, dir + "/" + name));
    return dir + "/" + name;
  };
  const std::string once_path = write(once, "once.webp");
  const std::string twice_path = write(twice, "twice.webp");
  EXPECT_GT(fs::file_size(once_path), row_bytes * block_rows * 9 / 10) << "noise does not shrink";
  EXPECT_LT(fs::file_size(twice_path), fs::file_size(once_path) * 11 / 10);
  const Decoded decoded = DecodeWebp(twice_path);
  ASSERT_EQ(width, decoded.width);
  ASSERT_EQ(height, decoded.height);
  ASSERT_EQ(3, decoded.channels);
  EXPECT_TRUE(decoded.pixels == twice);
}

// Where the page draws nothing the image is transparent; composited onto
// white it is the colour page.  Types without alpha stay opaque.
TEST_F(PdfServiceOutputOptions, TransparentBackgroundWhereThePageDrawsNothing) {
  const std::string pdf = MakePdf("doc.pdf", 1);
  service_.dpi = 72;
  service_.transparent = 1;
  const Decoded colour = RenderColour(pdf, 1, 1.0);
  const struct {
    int format;
    const char* extension;
    int color;
    int channels;
    double max_difference;
  } cases[] = {
      {PDF_FORMAT_PNG, "png", PDF_COLOR_RGB, 4, 0.5},  {PDF_FORMAT_PNG, "png", PDF_COLOR_GRAY, 2, 1.5},
      {PDF_FORMAT_TIF, "tif", PDF_COLOR_RGB, 4, 0.5},  {PDF_FORMAT_TIF, "tif", PDF_COLOR_GRAY, 2, 1.5},
      {PDF_FORMAT_WEBP, "webp", PDF_COLOR_RGB, 4, 2},  {PDF_FORMAT_JPG, "jpg", PDF_COLOR_RGB, 3, 2},
      {PDF_FORMAT_BMP, "bmp", PDF_COLOR_RGB, 3, 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extension + std::string(c.color == PDF_COLOR_GRAY ? " gray" : " colour"));
    service_.color = c.color;
    service_.lossless = 0;
    const std::string out = testsupport::MakeScratchDir("transparent");
    ASSERT_EQ(PDF_OK, Convert(pdf, "1", c.format, out));
    const Decoded image = DecodeAny(out + "/doc-1." + c.extension);
    ASSERT_EQ(colour.width, image.width);
    ASSERT_EQ(c.channels, image.channels);
    EXPECT_LE(MeanGrayDifference(image, colour), c.max_difference);
    if (c.channels % 2 != 0) continue;
    // The bottom right corner is bare paper; the red rectangle is opaque.
    EXPECT_EQ(0, image.At(image.width - 2, image.height - 2)[c.channels - 1]);
    EXPECT_EQ(255, image.At(30, image.height - 30)[c.channels - 1]);
  }
}

// One file per PDF holding the chosen pages in the order given; it
// appears only once complete.
TEST_F(PdfServiceOutputOptions, MultipageTiffHoldsTheChosenPagesInOrder) {
  const std::string pdf = MakePdf("doc.pdf", 4);
  service_.dpi = 50;
  service_.page_layout = PDF_LAYOUT_MULTIPAGE;
  service_.workers = 3;
  for (int color : {PDF_COLOR_RGB, PDF_COLOR_MONO}) {
    SCOPED_TRACE(color);
    service_.color = color;
    const std::string out = testsupport::MakeScratchDir("multipage");
    ASSERT_EQ(PDF_OK, Convert(pdf, "3,1,2,1", PDF_FORMAT_TIF, out));
    EXPECT_EQ((std::set<std::string>{"doc.tif"}), FilesIn(out));
    const int order[] = {3, 1, 2};
    for (int i = 0; i < 3; ++i) {
      const Decoded page = DecodeTiff(out + "/doc.tif", i);
      const Decoded colour = RenderColour(pdf, order[i], 50 / 72.0);
      EXPECT_EQ(3, page.pages);
      ASSERT_EQ(colour.width, page.width) << "page " << i;
      ASSERT_EQ(colour.height, page.height);
      if (color == PDF_COLOR_RGB) {
        EXPECT_TRUE(page.pixels == colour.pixels);
      } else {
        EXPECT_EQ(COMPRESSION_CCITTFAX4, page.compression);
        EXPECT_GE(InkAgreement(page, colour, 0, 0, page.width, page.height / 4), 0.99);
      }
    }
  }
  // Stopped after its first page: the pages under way may still go in, but
  // a file appears only with every page, never a part of one (nor a
  // hidden one).
  const std::string stopped = testsupport::MakeScratchDir("multipage-stop");
  const int result = Convert(pdf, "1-4", PDF_FORMAT_TIF, stopped, StopAfterFirstPage);
  if (result == PDF_OK) {
    EXPECT_EQ((std::set<std::string>{"doc.tif"}), FilesIn(stopped));
    EXPECT_EQ(4, DecodeTiff(stopped + "/doc.tif", 0).pages);
  } else {
    EXPECT_EQ(PDF_ERR_CANCELLED, result);
    EXPECT_TRUE(FilesIn(stopped).empty());
  }
  // Only TIFF holds pages.
  const std::string refused = testsupport::MakeScratchDir("multipage-png");
  EXPECT_EQ(PDF_ERR_OPTIONS, Convert(pdf, "1-4", PDF_FORMAT_PNG, refused));
  EXPECT_TRUE(FilesIn(refused).empty());
}

// Group 4 is lossless: a black-and-white TIFF holds exactly the pixels of
// the black-and-white PNG of the same pages, one file per page, all pages
// in one file and joined into one image.
TEST_F(PdfServiceOutputOptions, BlackAndWhiteTiffHoldsThePixelsOfTheBlackAndWhitePng) {
  const std::string pdf = MakePdf("doc.pdf", 3);
  service_.dpi = 90;
  service_.color = PDF_COLOR_MONO;
  auto convert = [&](int layout, int format) {
    service_.page_layout = layout;
    const std::string out = testsupport::MakeScratchDir("mono-tiff");
    EXPECT_EQ(PDF_OK, Convert(pdf, "1-3", format, out));
    return out;
  };
  const std::string png = convert(PDF_LAYOUT_SEPARATE, PDF_FORMAT_PNG);
  const std::string tif = convert(PDF_LAYOUT_SEPARATE, PDF_FORMAT_TIF);
  const std::string multipage = convert(PDF_LAYOUT_MULTIPAGE, PDF_FORMAT_TIF);
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(page);
    const std::string name = "/doc-" + std::to_string(page);
    const Decoded expected = DecodePng(png + name + ".png");
    ASSERT_EQ(1, expected.bit_depth);
    for (const Decoded& actual : {DecodeTiff(tif + name + ".tif"), DecodeTiff(multipage + "/doc.tif", page - 1)}) {
      EXPECT_EQ(COMPRESSION_CCITTFAX4, actual.compression);
      ASSERT_EQ(expected.width, actual.width);
      ASSERT_EQ(expected.height, actual.height);
      EXPECT_TRUE(expected.pixels == actual.pixels);
    }
  }
  const Decoded joined_png = DecodePng(convert(PDF_LAYOUT_JOINED, PDF_FORMAT_PNG) + "/doc.png");
  const Decoded joined_tif = DecodeTiff(convert(PDF_LAYOUT_JOINED, PDF_FORMAT_TIF) + "/doc.tif");
  EXPECT_EQ(COMPRESSION_CCITTFAX4, joined_tif.compression);
  ASSERT_EQ(joined_png.width, joined_tif.width);
  ASSERT_EQ(joined_png.height, joined_tif.height);
  EXPECT_TRUE(joined_png.pixels == joined_tif.pixels);
}

// Holds page 1 in its worker until the pages given are ready in the other
// worker (and, when asked, until the conversion has answered a stop).
// Only a hang runs into the deadline: the old turn-taking kept the other
// worker waiting with page 2 until page 1 was in.
struct PageOneHold {
  std::mutex mutex;
  std::condition_variable changed;
  std::set<int> ready;
  std::set<int> wait_for;
  bool stop_asked = false;  // the next progress call answers "stop"
  bool stop_answered = false;
  bool others_went_on = false;

  void PageReady(int page) {
    std::unique_lock<std::mutex> lock(mutex);
    ready.insert(page);
    changed.notify_all();
    if (page != 1) return;
    others_went_on = changed.wait_for(lock, testsupport::kPatience, [this] {
      return std::includes(ready.begin(), ready.end(), wait_for.begin(), wait_for.end());
    });
    if (!stop_asked) return;
    stop_asked = false;
    changed.wait_for(lock, testsupport::kPatience, [this] { return stop_answered; });
  }

  static int Progress(void* context, int, int) {
    PageOneHold* hold = static_cast<PageOneHold*>(context);
    std::lock_guard<std::mutex> lock(hold->mutex);
    if (hold->stop_answered || !hold->others_went_on || hold->ready.count(1) == 0) return 0;
    hold->stop_answered = true;
    hold->changed.notify_all();
    return -2;
  }
};

DomainConversionRequest MonoMultipageRequest(const std::string& pdf, const std::string& pages, PageOneHold* hold) {
  DomainConversionRequest request;
  request.source_utf8 = pdf;
  request.page_list = pages;
  request.format = PDF_FORMAT_TIF;
  request.output_dir_utf8 = testsupport::MakeScratchDir("held");
  request.dpi = 40;
  request.workers = 2;
  request.color = PDF_COLOR_MONO;
  request.page_layout = PDF_LAYOUT_MULTIPAGE;
  request.page_ready = [hold](int page) { hold->PageReady(page); };
  return request;
}

// A worker whose black-and-white page is ready before the pages ahead of
// it hands the page in and goes on to its next one: here page 1 is held in
// its worker until the other worker has drawn pages 2 to 4.  The pages
// still go into the file in order, each holding the pixels of its own
// black-and-white PNG.
TEST_F(PdfServiceOutputOptions, BlackAndWhitePagesReadyOutOfTurnGoIntoTheFileInOrder) {
  // Without the picture: MuPDF keeps one decoded copy of an image for all
  // workers, at the detail the page that drew it first wanted, so pages
  // of other sizes may draw it a shade differently from run to run.
  const std::string pdf = MakePdf("doc.pdf", 5, false);
  service_.dpi = 40;
  service_.color = PDF_COLOR_MONO;
  const std::string png = testsupport::MakeScratchDir("out-of-turn-png");
  ASSERT_EQ(PDF_OK, Convert(pdf, "1-5", PDF_FORMAT_PNG, png));

  PageOneHold hold;
  hold.wait_for = {2, 3, 4};
  const DomainConversionRequest request = MonoMultipageRequest(pdf, "1-5", &hold);
  ASSERT_EQ(PDF_OK, std::make_shared<DomainConversionRun>(request)->Run());
  EXPECT_TRUE(hold.others_went_on);
  const std::string tif = request.output_dir_utf8 + "/doc.tif";
  for (int page = 1; page <= 5; ++page) {
    SCOPED_TRACE(page);
    const Decoded expected = DecodePng(png + "/doc-" + std::to_string(page) + ".png");
    const Decoded actual = DecodeTiff(tif, page - 1);
    EXPECT_EQ(5, actual.pages);
    EXPECT_EQ(COMPRESSION_CCITTFAX4, actual.compression);
    ASSERT_EQ(expected.width, actual.width);
    ASSERT_EQ(expected.height, actual.height);
    EXPECT_TRUE(expected.pixels == actual.pixels);
  }
}

// Pages waiting for their turn when a stop comes still go in once the page
// ahead of them, under way at the stop, is in: here every page was taken
// before the stop, so the file is complete and the run is too.
TEST_F(PdfServiceOutputOptions, BlackAndWhitePagesWaitingAtAStopStillGoIn) {
  const std::string pdf = MakePdf("doc.pdf", 4);
  PageOneHold hold;
  hold.wait_for = {2, 3, 4};
  hold.stop_asked = true;
  DomainConversionRequest request = MonoMultipageRequest(pdf, "1-4", &hold);
  request.stop_grace_ms = 600000;  // page 1 is never cut off
  request.context = &hold;
  request.progress = PageOneHold::Progress;
  EXPECT_EQ(PDF_OK, std::make_shared<DomainConversionRun>(request)->Run());
  EXPECT_TRUE(hold.others_went_on);
  EXPECT_TRUE(hold.stop_answered);
  EXPECT_EQ((std::set<std::string>{"doc.tif"}), FilesIn(request.output_dir_utf8));
  EXPECT_EQ(4, DecodeTiff(request.output_dir_utf8 + "/doc.tif", 3).pages);
}

// Pages stacked or in columns with the gap between them, each page where
// the layout puts it, in every type.
TEST_F(PdfServiceOutputOptions, JoinedPagesLieWhereTheLayoutPutsThem) {
  // A4, Letter landscape, small.  No picture: MuPDF may scale a picture a
  // level differently once another page has put it in its cache.
  const std::string pdf = MakePdf("doc.pdf", 3, false);
  service_.dpi = 36;
  service_.page_layout = PDF_LAYOUT_JOINED;
  service_.join_gap = 7;
  service_.workers = 2;
  Decoded pages[3];
  for (int i = 0; i < 3; ++i) pages[i] = RenderColour(pdf, i + 1, 0.5);
  const int widest = std::max({pages[0].width, pages[1].width, pages[2].width});
  const int stacked = pages[0].height + pages[1].height + pages[2].height + 14;
  const int first_row = std::max(pages[0].height, pages[1].height);
  // Where page `page` (from 0) lies: pages narrower than the widest are
  // centred across their column.
  const struct {
    int columns;
    int format;
    const char* extension;
    int width;
    int height;
    int page;
    int x;
    int y;
    bool exact;
  } cases[] = {
      {1, PDF_FORMAT_PNG, "png", widest, stacked, 0, (widest - pages[0].width) / 2, 0, true},
      {2, PDF_FORMAT_PNG, "png", 2 * widest + 7, first_row + 7 + pages[2].height, 2,
       (widest - pages[2].width) / 2, first_row + 7, true},
      {1, PDF_FORMAT_TIF, "tif", widest, stacked, 2, (widest - pages[2].width) / 2,
       pages[0].height + pages[1].height + 14, true},
      {3, PDF_FORMAT_BMP, "bmp", 3 * widest + 14, std::max(first_row, pages[2].height), 2,
       2 * widest + 14 + (widest - pages[2].width) / 2, 0, true},
      {1, PDF_FORMAT_JPG, "jpg", widest, stacked, 1, (widest - pages[1].width) / 2, pages[0].height + 7, false},
      {2, PDF_FORMAT_GIF, "gif", 2 * widest + 7, first_row + 7 + pages[2].height, 2,
       (widest - pages[2].width) / 2, first_row + 7, false},
      {1, PDF_FORMAT_WEBP, "webp", widest, stacked, 0, (widest - pages[0].width) / 2, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.extension) + " in " + std::to_string(c.columns) + " columns");
    service_.join_columns = c.columns;
    const std::string out = testsupport::MakeScratchDir("joined");
    ASSERT_EQ(PDF_OK, Convert(pdf, "1-3", c.format, out));
    EXPECT_EQ((std::set<std::string>{std::string("doc.") + c.extension}), FilesIn(out));
    const Decoded joined = DecodeAny(out + "/doc." + c.extension);
    ASSERT_EQ(c.width, joined.width);
    ASSERT_EQ(c.height, joined.height);
    const Decoded& page = pages[c.page];
    double difference = 0;
    for (int y = 0; y < page.height; ++y)
      for (int x = 0; x < page.width; ++x) difference += std::abs(GrayOf(joined, c.x + x, c.y + y) - Luma(page.At(x, y)));
    difference /= static_cast<double>(page.width) * page.height;
    EXPECT_LE(difference, c.exact ? 0.0 : 3.0);
    // The gap below the first page, or beside it, is white.
    const int gap_x = c.columns == 1 ? widest / 2 : widest + 3;
    const int gap_y = c.columns == 1 ? pages[0].height + 3 : 5;
    EXPECT_GE(GrayOf(joined, gap_x, gap_y), c.exact ? 255 : 245);
  }
  EXPECT_TRUE(notes_.notes.empty());
}

// The 100 megapixels and each type's longest side hold for the joined
// image as a whole, which is drawn smaller and says so; a layout that
// cannot fit at all is refused and leaves nothing.
TEST_F(PdfServiceOutputOptions, JoinedImageKeepsWithinTheCapsAndSaysSo) {
  service_.page_layout = PDF_LAYOUT_JOINED;
  service_.dpi = 600;
  service_.color = PDF_COLOR_GRAY;
  testsupport::TestPdfOptions strips;  // 300 x 1800 pixels a page at 600 dpi
  strips.page_count = 10;
  strips.width_pt = 36;
  strips.height_pt = 216;
  strips.drawing = false;
  ASSERT_TRUE(testsupport::MakeTestPdf(dir_ + "/strips.pdf", strips));
  const struct {
    std::string pdf;
    int format;
    const char* extension;
    int columns;
    int max_side;
    double least_pixels;  // lowered only as far as needed
  } cases[] = {
      // Ten pages down: 18,000 pixels, past WebP's longest side.
      {dir_ + "/strips.pdf", PDF_FORMAT_WEBP, "webp", 1, 16383, 4.0e6},
      // 3 x 2 pages of A4 or Letter: 150 megapixels at 600 dpi.
      {MakePdf("doc.pdf", 6, false), PDF_FORMAT_PNG, "png", 3, 65000, 95e6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extension);
    notes_.notes.clear();
    service_.join_columns = c.columns;
    const std::string out = testsupport::MakeScratchDir("joined-cap");
    const std::string pages = "1-" + std::to_string(c.columns == 1 ? 10 : 6);
    ASSERT_EQ(PDF_OK, Convert(c.pdf, pages.c_str(), c.format, out));
    const std::string file = out + "/" + fs::path(c.pdf).stem().string() + "." + c.extension;
    const Decoded joined = c.format == PDF_FORMAT_PNG ? DecodePng(file, true) : DecodeAny(file);
    ASSERT_TRUE(joined.Valid());
    EXPECT_LE(std::max(joined.width, joined.height), c.max_side);
    EXPECT_LE(static_cast<double>(joined.width) * joined.height, 100e6);
    EXPECT_GE(static_cast<double>(joined.width) * joined.height, c.least_pixels);
    ASSERT_EQ(c.columns == 1 ? 10u : 6u, notes_.notes.size());
    for (const std::vector<int>& note : notes_.notes) {
      EXPECT_EQ(PDF_NOTE_JOINED_LOWER_RESOLUTION, note[1]);
      EXPECT_LT(note[2], 600);
      EXPECT_GT(note[2], 300);
    }
  }
  service_.join_columns = 1;
  service_.join_gap = 1000;  // 17 gaps of 1000 pixels pass WebP's 16383 with pages of any size
  service_.dpi = 2400;
  const std::string out = testsupport::MakeScratchDir("joined-too-large");
  testsupport::TestPdfOptions many;
  many.page_count = 18;
  ASSERT_TRUE(testsupport::MakeTestPdf(dir_ + "/many.pdf", many));
  EXPECT_EQ(PDF_ERR_TOO_LARGE, Convert(dir_ + "/many.pdf", "1-18", PDF_FORMAT_WEBP, out));
  EXPECT_TRUE(FilesIn(out).empty());
}

// A size in pixels replaces the resolution: each page fits the box with
// its proportions, and the caps still hold.
TEST_F(PdfServiceOutputOptions, PagesFitASizeInPixels) {
  const std::string pdf = MakePdf("doc.pdf", 3, false);  // 595x842, 792x612, 144x216 points
  const struct {
    int fit_width;
    int fit_height;
    int widths[3];
    int heights[3];
  } cases[] = {
      {400, 0, {400, 400, 400}, {566, 309, 600}},
      {0, 300, {212, 388, 200}, {300, 300, 300}},
      {400, 400, {283, 400, 267}, {400, 309, 400}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.fit_width) + " x " + std::to_string(c.fit_height));
    service_.fit_width = c.fit_width;
    service_.fit_height = c.fit_height;
    const std::string out = testsupport::MakeScratchDir("fit");
    ASSERT_EQ(PDF_OK, Convert(pdf, "1-3", PDF_FORMAT_PNG, out));
    for (int page = 0; page < 3; ++page) {
      const Decoded image = DecodePng(out + "/doc-" + std::to_string(page + 1) + ".png");
      EXPECT_NEAR(c.widths[page], image.width, 1) << "page " << page + 1;
      EXPECT_NEAR(c.heights[page], image.height, 1) << "page " << page + 1;
      EXPECT_LE(image.width, c.fit_width > 0 ? c.fit_width : image.width);
      EXPECT_LE(image.height, c.fit_height > 0 ? c.fit_height : image.height);
    }
  }
  EXPECT_TRUE(notes_.notes.empty());
  // Joined pages are fitted one by one, then stacked.
  service_.fit_width = 200;
  service_.fit_height = 0;
  service_.page_layout = PDF_LAYOUT_JOINED;
  const std::string joined = testsupport::MakeScratchDir("fit-joined");
  ASSERT_EQ(PDF_OK, Convert(pdf, "1-3", PDF_FORMAT_PNG, joined));
  const Decoded stack = DecodePng(joined + "/doc.png", true);
  EXPECT_EQ(200, stack.width);
  EXPECT_NEAR(284 + 155 + 300, stack.height, 3);
  service_.page_layout = PDF_LAYOUT_SEPARATE;
  // 60,000 pixels across an A4 page would be 85,000 down and 5 gigapixels.
  service_.fit_width = 60000;
  service_.fit_height = 0;
  const std::string out = testsupport::MakeScratchDir("fit-cap");
  ASSERT_EQ(PDF_OK, Convert(pdf, "1", PDF_FORMAT_PNG, out));
  ASSERT_EQ(1u, notes_.notes.size());
  EXPECT_EQ(PDF_NOTE_LOWER_RESOLUTION, notes_.notes[0][1]);
  const Decoded capped = DecodePng(out + "/doc-1.png", true);
  EXPECT_LE(static_cast<double>(capped.width) * capped.height, 100e6);
  EXPECT_GT(static_cast<double>(capped.width) * capped.height, 95e6);
}

}  // namespace
