#include "domain/service/domain_tiff_encoder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <tiffio.h>

#include "domain/service/domain_fax_encoder.h"

namespace {

// Two lossless codecs that every TIFF reader knows.  Pages of text and line
// art are mostly runs of paper colour: PackBits shrinks them more than
// eightfold at a third of the cost of deflate.  Pages where it does worse
// (pictures, shading) use deflate at level 1 through zlib; measured on
// rendered pages, that is faster than libdeflate's level 1, and the
// horizontal predictor makes text pages larger and slower.
constexpr int kDeflateLevel = 1;
constexpr tmsize_t kStripBytes = 256 * 1024;
constexpr int kPackBitsMinRatio = 8;
constexpr uint32_t kSampleEveryStrips = 8;

// The most bytes PackBits can make of `length` bytes: one header byte for
// every literal block of up to 128 bytes.
size_t PackBitsBound(size_t length) { return length + (length + 127) / 128; }

// How many bytes from `in` (at most `limit`, at least 1) equal the first.
// Eight bytes at a time: rows of rendered pages are mostly long runs.
size_t RunLength(const unsigned char* in, size_t limit) {
  const std::uint64_t pattern = 0x0101010101010101ull * in[0];
  size_t run = 1;
  for (; run + 8 <= limit; run += 8) {
    std::uint64_t word;
    std::memcpy(&word, in + run, 8);
    if (word != pattern) break;
  }
  while (run < limit && in[run] == in[0]) ++run;
  return run;
}

// PackBits of one row (TIFF 6.0, section 9): runs of 3 or more equal bytes
// become a repeat code, everything else literal blocks of up to 128 bytes.
// Writes at `out` (room for PackBitsBound bytes) and returns the end.
unsigned char* PackRow(const unsigned char* in, size_t length, unsigned char* out) {
  size_t i = 0;
  while (i < length) {
    const unsigned char value = in[i];
    const size_t run = RunLength(in + i, std::min<size_t>(128, length - i));
    if (run >= 3) {
      *out++ = static_cast<unsigned char>(257 - run);
      *out++ = value;
      i += run;
      continue;
    }
    size_t end = i;
    while (end < length && end - i < 128 &&
           !(end + 2 < length && in[end] == in[end + 1] && in[end] == in[end + 2])) {
      ++end;
    }
    *out++ = static_cast<unsigned char>(end - i - 1);
    std::memcpy(out, in + i, end - i);
    out += end - i;
    i = end;
  }
  return out;
}

// Packs the rows top..top+rows-1 into `out` (grown as needed, never shrunk)
// and returns the packed size.  A row equal to the one above packs the same,
// so its bytes are copied: most rows of a text page are blank or repeat.
size_t PackStrip(const DomainImageView& image, int top, int rows, std::vector<unsigned char>* out) {
  const size_t row_bytes = image.RowBytes();
  const size_t bound = PackBitsBound(row_bytes) * static_cast<size_t>(rows);
  if (out->size() < bound) out->resize(bound);
  unsigned char* const begin = out->data();
  unsigned char* end = begin;
  const unsigned char* above = nullptr;
  const unsigned char* above_packed = nullptr;
  size_t above_packed_size = 0;
  for (int y = top; y < top + rows; ++y) {
    const unsigned char* row = image.Row(y);
    unsigned char* const row_start = end;
    if (above != nullptr && std::memcmp(row, above, row_bytes) == 0) {
      std::memcpy(end, above_packed, above_packed_size);
      end += above_packed_size;
    } else {
      end = PackRow(row, row_bytes, end);
    }
    above = row;
    above_packed = row_start;
    above_packed_size = static_cast<size_t>(end - row_start);
  }
  return static_cast<size_t>(end - begin);
}

// Packs every eighth strip to see whether PackBits pays on this page.
bool PackBitsPays(const DomainImageView& image, uint32_t rows_per_strip) {
  std::vector<unsigned char> packed;
  size_t raw_total = 0;
  size_t packed_total = 0;
  const int step = static_cast<int>(rows_per_strip * kSampleEveryStrips);
  for (int top = 0; top < image.height; top += step) {
    const int rows = std::min<int>(static_cast<int>(rows_per_strip), image.height - top);
    packed_total += PackStrip(image, top, rows, &packed);
    raw_total += static_cast<size_t>(rows) * image.RowBytes();
  }
  return packed_total * kPackBitsMinRatio <= raw_total;
}

int IgnoreMessage(TIFF*, void*, const char*, const char*, va_list) { return 1; }

enum class Codec { kPackBits, kDeflate, kGroup4 };

// Samples and their meaning: black-and-white as fax machines store it (a
// set bit is black), gray, RGB, either with an alpha channel after it.
bool SetPixelFields(TIFF* tiff, const DomainImageView& image) {
  const bool gray = image.channels <= 2;
  uint16_t photometric = gray ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB;
  if (image.IsBilevel()) photometric = PHOTOMETRIC_MINISWHITE;
  bool set = TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, image.bits) &&
             TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, image.channels) &&
             TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, photometric);
  if (set && image.HasAlpha()) {
    const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    set = TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
  }
  return set;
}

bool SetCodec(TIFF* tiff, Codec codec) {
  switch (codec) {
    case Codec::kPackBits: return TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS);
    case Codec::kGroup4: return TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    case Codec::kDeflate:
      return TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE) &&
             TIFFSetField(tiff, TIFFTAG_DEFLATE_SUBCODEC, DEFLATE_SUBCODEC_ZLIB) &&
             TIFFSetField(tiff, TIFFTAG_ZIPQUALITY, kDeflateLevel);
  }
  return false;
}

bool SetFields(TIFF* tiff, const DomainImageView& image, uint32_t rows_per_strip, Codec codec) {
  const float dpi = static_cast<float>(image.dpi);
  return TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(image.width)) &&
         TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(image.height)) &&
         SetPixelFields(tiff, image) && TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
         TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) && SetCodec(tiff, codec) &&
         TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, rows_per_strip) &&
         TIFFSetField(tiff, TIFFTAG_XRESOLUTION, dpi) && TIFFSetField(tiff, TIFFTAG_YRESOLUTION, dpi) &&
         TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
}

uint32_t RowsPerStrip(const DomainImageView& image) {
  const tmsize_t row_bytes = static_cast<tmsize_t>(image.RowBytes());
  return static_cast<uint32_t>(std::max<tmsize_t>(1, kStripBytes / std::max<tmsize_t>(1, row_bytes)));
}

bool WritePackedStrips(TIFF* tiff, const DomainImageView& image, uint32_t rows_per_strip) {
  std::vector<unsigned char> packed;
  uint32_t index = 0;
  for (int top = 0; top < image.height; top += static_cast<int>(rows_per_strip), ++index) {
    const int rows = std::min<int>(static_cast<int>(rows_per_strip), image.height - top);
    if (image.Stopped()) return false;
    const size_t size = PackStrip(image, top, rows, &packed);
    if (TIFFWriteRawStrip(tiff, index, packed.data(), static_cast<tmsize_t>(size)) < 0) return false;
  }
  return true;
}

// Codecs may work in the buffer they are given, so every strip is copied out
// of the rendered page first (a small cost next to compression).
bool WriteEncodedStrips(TIFF* tiff, const DomainImageView& image, uint32_t rows_per_strip) {
  const tmsize_t row_bytes = static_cast<tmsize_t>(image.RowBytes());
  std::vector<unsigned char> strip(static_cast<size_t>(row_bytes) * rows_per_strip);
  uint32_t index = 0;
  for (int top = 0; top < image.height; top += static_cast<int>(rows_per_strip), ++index) {
    const int rows = std::min<int>(static_cast<int>(rows_per_strip), image.height - top);
    if (image.Stopped()) return false;
    for (int y = 0; y < rows; ++y) {
      std::memcpy(strip.data() + y * row_bytes, image.Row(top + y), static_cast<size_t>(row_bytes));
    }
    if (TIFFWriteEncodedStrip(tiff, index, strip.data(), row_bytes * rows) < 0) return false;
  }
  return true;
}

bool WriteFaxStrip(TIFF* tiff, uint32_t index, DomainFaxEncoder* encoder) {
  const std::vector<unsigned char>& data = encoder->Finish();
  return TIFFWriteRawStrip(tiff, index, const_cast<unsigned char*>(data.data()), static_cast<tmsize_t>(data.size())) >= 0;
}

// How many rows are coded between looks at the image's stop flag.
constexpr int kFaxRowsBetweenStopChecks = 256;

// A TIFF written band by band: one row at a time through libtiff, which
// compresses a strip whenever it fills, or for black and white through our
// Group 4 encoder, a strip at a time.
class TiffRowWriter : public DomainRowWriter {
 public:
  explicit TiffRowWriter(TIFF* tiff) : tiff_(tiff) {}
  ~TiffRowWriter() override {
    if (tiff_ != nullptr) TIFFClose(tiff_);
  }

  bool Start(const DomainImageView& shape) {
    shape_ = shape;
    row_.resize(shape.RowBytes());
    rows_per_strip_ = RowsPerStrip(shape);
    if (shape.IsBilevel()) fax_ = std::make_unique<DomainFaxEncoder>(shape.width);
    return SetFields(tiff_, shape, rows_per_strip_, shape.IsBilevel() ? Codec::kGroup4 : Codec::kDeflate);
  }

  bool WriteRows(const DomainImageView& rows) override {
    for (int y = 0; y < rows.height; ++y) {
      if (next_row_ >= shape_.height) return false;
      if (fax_) {
        fax_->AddRow(rows.Row(y));
        ++next_row_;
        const bool strip_full = next_row_ % static_cast<int>(rows_per_strip_) == 0 || next_row_ == shape_.height;
        if (strip_full && !WriteFaxStrip(tiff_, static_cast<uint32_t>((next_row_ - 1) / rows_per_strip_), fax_.get())) {
          return false;
        }
        continue;
      }
      // Codecs may work in the row they are given.
      std::memcpy(row_.data(), rows.Row(y), row_.size());
      if (TIFFWriteScanline(tiff_, row_.data(), static_cast<uint32_t>(next_row_++), 0) != 1) return false;
    }
    return true;
  }

  bool Finish() override {
    if (next_row_ != shape_.height) return false;
    const bool flushed = TIFFFlush(tiff_) == 1;
    TIFFClose(tiff_);
    tiff_ = nullptr;
    return flushed;
  }

 private:
  TIFF* tiff_;
  DomainImageView shape_{};
  std::vector<unsigned char> row_;
  uint32_t rows_per_strip_ = 1;
  std::unique_ptr<DomainFaxEncoder> fax_;
  int next_row_ = 0;
};

}  // namespace

TIFF* DomainTiffEncoder::OpenQuietly(const std::string& path_utf8) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (options == nullptr) return nullptr;
  TIFFOpenOptionsSetErrorHandlerExtR(options, IgnoreMessage, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, IgnoreMessage, nullptr);
  TIFF* tiff = TIFFOpenExt(path_utf8.c_str(), "w", options);
  TIFFOpenOptionsFree(options);
  return tiff;
}

bool DomainTiffEncoder::WriteImage(TIFF* tiff, const DomainImageView& image) {
  // Black and white always takes Group 4, which packs text pages tightest.
  if (image.IsBilevel()) {
    FaxPage page;
    return CodeFaxPage(image, &page) && WriteFaxPage(tiff, page);
  }
  const uint32_t rows_per_strip = RowsPerStrip(image);
  const Codec codec = PackBitsPays(image, rows_per_strip) ? Codec::kPackBits : Codec::kDeflate;
  return SetFields(tiff, image, rows_per_strip, codec) &&
         (codec == Codec::kPackBits ? WritePackedStrips(tiff, image, rows_per_strip)
                                    : WriteEncodedStrips(tiff, image, rows_per_strip));
}

// Black and white in one strip: Group 4 codes every row against the one
// above, so a strip boundary only costs bytes.
bool DomainTiffEncoder::CodeFaxPage(const DomainImageView& image, FaxPage* page) {
  DomainFaxEncoder encoder(image.width);
  for (int y = 0; y < image.height; ++y) {
    if (y % kFaxRowsBetweenStopChecks == 0 && image.Stopped()) return false;
    encoder.AddRow(image.Row(y));
  }
  const std::vector<unsigned char>& strip = encoder.Finish();
  page->width = image.width;
  page->height = image.height;
  page->dpi = image.dpi;
  page->strip.assign(strip.begin(), strip.end());
  return true;
}

bool DomainTiffEncoder::WriteFaxPage(TIFF* tiff, const FaxPage& page) {
  DomainImageView shape{nullptr, page.width, page.height, 0, page.dpi};
  shape.channels = 1;
  shape.bits = 1;
  return SetFields(tiff, shape, static_cast<uint32_t>(std::max(1, page.height)), Codec::kGroup4) &&
         TIFFWriteRawStrip(tiff, 0, const_cast<unsigned char*>(page.strip.data()),
                           static_cast<tmsize_t>(page.strip.size())) >= 0;
}

std::unique_ptr<DomainRowWriter> DomainTiffEncoder::OpenRows(const DomainImageView& shape,
                                                             const std::string& path_utf8) const {
  TIFF* tiff = OpenQuietly(path_utf8);
  if (tiff == nullptr) return nullptr;
  auto writer = std::make_unique<TiffRowWriter>(tiff);
  if (!writer->Start(shape)) return nullptr;
  return writer;
}

bool DomainTiffEncoder::Write(const DomainImageView& image, const std::string& path_utf8) const {
  TIFF* tiff = OpenQuietly(path_utf8);
  if (tiff == nullptr) return false;
  bool written = WriteImage(tiff, image);
  written = TIFFFlush(tiff) == 1 && written;
  TIFFClose(tiff);
  return written;
}
