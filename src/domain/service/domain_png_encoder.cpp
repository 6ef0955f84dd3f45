#include "domain/service/domain_png_encoder.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <libdeflate.h>
#include <zlib.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "domain/service/domain_png_deflate.h"

// The PNG container is written here directly and the filtered pixels are
// deflated with libdeflate (DomainPngDeflate): measured on rendered pages it
// is both faster and tighter than zlib, and libpng's row-by-row path cost
// more than the compression itself.
namespace {

constexpr unsigned char kFilterNone = 0;
constexpr unsigned char kFilterUp = 2;
// A row is filtered with Up only when that makes its values much smaller.
// Unfiltered rows of text compress better (the same glyph rows recur all
// over the page), while on pictures and blank rows Up wins by far.
constexpr unsigned kUpAdvantage = 8;

void PutBe32(unsigned char* out, std::uint32_t value) {
  out[0] = static_cast<unsigned char>(value >> 24);
  out[1] = static_cast<unsigned char>(value >> 16);
  out[2] = static_cast<unsigned char>(value >> 8);
  out[3] = static_cast<unsigned char>(value);
}

bool WriteChunk(FILE* file, const char type[4], const unsigned char* data, size_t length) {
  unsigned char header[8];
  PutBe32(header, static_cast<std::uint32_t>(length));
  std::memcpy(header + 4, type, 4);
  std::uint32_t crc = libdeflate_crc32(0, header + 4, 4);
  if (length > 0) crc = libdeflate_crc32(crc, data, length);
  unsigned char trailer[4];
  PutBe32(trailer, crc);
  return std::fwrite(header, 1, 8, file) == 8 &&
         (length == 0 || std::fwrite(data, 1, length, file) == length) &&
         std::fwrite(trailer, 1, 4, file) == 4;
}

// PNG colour types by the view's channels: gray, gray and alpha, RGB, RGBA.
unsigned char ColourType(const DomainImageView& image) {
  static const unsigned char kTypes[] = {0, 4, 2, 6};
  return kTypes[image.channels - 1];
}

bool WriteHeader(FILE* file, const DomainImageView& image) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  unsigned char ihdr[13];
  PutBe32(ihdr, static_cast<std::uint32_t>(image.width));
  PutBe32(ihdr + 4, static_cast<std::uint32_t>(image.height));
  ihdr[8] = static_cast<unsigned char>(image.bits);  // bits per sample
  ihdr[9] = ColourType(image);
  ihdr[10] = 0;  // deflate
  ihdr[11] = 0;  // adaptive filtering (per-row filter byte)
  ihdr[12] = 0;  // not interlaced
  unsigned char phys[9];
  const std::uint32_t per_metre = static_cast<std::uint32_t>(image.dpi / 0.0254 + 0.5);
  PutBe32(phys, per_metre);
  PutBe32(phys + 4, per_metre);
  phys[8] = 1;  // unit: metre
  return std::fwrite(kSignature, 1, 8, file) == 8 && WriteChunk(file, "IHDR", ihdr, sizeof ihdr) &&
         WriteChunk(file, "pHYs", phys, sizeof phys);
}

// Per-thread compressor and buffers, kept from page to page.
struct PngScratch {
  DomainPngDeflate deflate;
  std::vector<unsigned char> filtered;  // for images without room for filter bytes
  std::vector<bool> blank;              // rows that the Up filter makes all zeros
  std::vector<unsigned char> out;
};

PngScratch& ThreadScratch() {
  thread_local PngScratch scratch;
  return scratch;
}

// How far from zero the bytes of a row are, read as signed values, left as
// they are and filtered with Up: the smaller, the better the row packs.
// One pass over both rows.  A signed byte v flipped in its top bit is
// v + 128, so the sum of |v| is the sum of absolute differences from 128,
// which SSE2 adds up sixteen bytes at a time (psadbw).
void FilterCosts(const unsigned char* row, const unsigned char* above, size_t length, std::uint64_t* none,
                 std::uint64_t* up) {
  size_t i = 0;
  std::uint64_t none_sum = 0;
  std::uint64_t up_sum = 0;
#ifdef __SSE2__
  const __m128i bias = _mm_set1_epi8(static_cast<char>(0x80));
  __m128i none_acc = _mm_setzero_si128();
  __m128i up_acc = _mm_setzero_si128();
  for (; i + 16 <= length; i += 16) {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
    const __m128i difference =
        _mm_sub_epi8(pixels, _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + i)));
    none_acc = _mm_add_epi64(none_acc, _mm_sad_epu8(_mm_xor_si128(pixels, bias), bias));
    up_acc = _mm_add_epi64(up_acc, _mm_sad_epu8(_mm_xor_si128(difference, bias), bias));
  }
  std::uint64_t lanes[2];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), none_acc);
  none_sum = lanes[0] + lanes[1];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), up_acc);
  up_sum = lanes[0] + lanes[1];
#endif
  for (; i < length; ++i) {
    const int value = static_cast<signed char>(row[i]);
    const int difference = static_cast<signed char>(static_cast<unsigned char>(row[i] - above[i]));
    none_sum += static_cast<unsigned>(value < 0 ? -value : value);
    up_sum += static_cast<unsigned>(difference < 0 ? -difference : difference);
  }
  *none = none_sum;
  *up = up_sum;
}

// Filters the rows of `stream` in place: every row of `row_bytes` pixels
// bytes is preceded by the byte that receives its filter type.  The last
// row goes first, so each row is compared with the row above as rendered.
// `blank` tells which rows repeat the row above: Up makes them all zeros,
// which the deflater writes only where it reads them (most such rows are
// in long runs that it never reads).
void FilterInPlace(unsigned char* stream, int height, size_t row_bytes, std::vector<bool>* blank) {
  const size_t stride = row_bytes + 1;
  blank->assign(static_cast<size_t>(height), false);
  for (int y = height - 1; y >= 0; --y) {
    unsigned char* row = stream + static_cast<size_t>(y) * stride + 1;
    row[-1] = kFilterNone;
    if (y == 0) continue;
    const unsigned char* above = row - stride;
    if (std::memcmp(row, above, row_bytes) == 0) {
      // A repeated row (most often blank): Up makes it all zeros.
      row[-1] = kFilterUp;
      (*blank)[static_cast<size_t>(y)] = true;
      continue;
    }
    std::uint64_t none = 0;
    std::uint64_t up = 0;
    FilterCosts(row, above, row_bytes, &none, &up);
    if (up * kUpAdvantage >= none) continue;
    row[-1] = kFilterUp;
    for (size_t i = 0; i < row_bytes; ++i) row[i] = static_cast<unsigned char>(row[i] - above[i]);
  }
}

// One-bit PNG gray has 0 for black, the opposite of our ink bits.
void InvertBits(unsigned char* row, size_t length) {
  for (size_t i = 0; i < length; ++i) row[i] = static_cast<unsigned char>(~row[i]);
}

// The PNG data stream of `image`: in place where every row has a spare byte
// before it (the image may be changed), else in a copy.
unsigned char* FilteredStream(const DomainImageView& image, PngScratch* scratch) {
  const size_t row_bytes = image.RowBytes();
  unsigned char* stream = image.png_stream;
  if (stream == nullptr || image.stride != static_cast<std::ptrdiff_t>(row_bytes + 1)) {
    scratch->filtered.resize((row_bytes + 1) * static_cast<size_t>(image.height));
    stream = scratch->filtered.data();
    for (int y = 0; y < image.height; ++y)
      std::memcpy(stream + static_cast<size_t>(y) * (row_bytes + 1) + 1, image.Row(y), row_bytes);
  }
  if (image.IsBilevel()) {
    for (int y = 0; y < image.height; ++y) InvertBits(stream + static_cast<size_t>(y) * (row_bytes + 1) + 1, row_bytes);
  }
  FilterInPlace(stream, image.height, row_bytes, &scratch->blank);
  return stream;
}

bool WritePixels(FILE* file, const DomainImageView& image) {
  PngScratch& scratch = ThreadScratch();
  unsigned char* stream = FilteredStream(image, &scratch);
  if (image.Stopped()) return false;
  const size_t compressed =
      scratch.deflate.Compress(stream, image.RowBytes(), image.height, scratch.blank, &scratch.out);
  return compressed > 0 && WriteChunk(file, "IDAT", scratch.out.data(), compressed);
}

// A PNG written band by band through zlib's stream interface (libdeflate
// has none), each row filtered as whole pages are.
class PngRowWriter : public DomainRowWriter {
 public:
  // zlib's fastest level: joined images are large, and level 1 packs
  // rendered pages nearly as well as the default level in a third of the
  // time.
  static constexpr int kLevel = 1;
  static constexpr size_t kChunkBytes = 256 * 1024;

  PngRowWriter() { std::memset(&stream_, 0, sizeof stream_); }
  ~PngRowWriter() override {
    if (deflating_) deflateEnd(&stream_);
    if (file_ != nullptr) std::fclose(file_);
  }

  // Takes `file` over.
  bool Open(const DomainImageView& shape, FILE* file) {
    shape_ = shape;
    file_ = file;
    if (file_ == nullptr || !WriteHeader(file_, shape_)) return false;
    if (deflateInit(&stream_, kLevel) != Z_OK) return false;
    deflating_ = true;
    const size_t row_bytes = shape_.RowBytes();
    above_.assign(row_bytes, 0);
    row_.resize(row_bytes + 1);
    filtered_.resize(row_bytes + 1);
    out_.resize(kChunkBytes);
    stream_.next_out = out_.data();
    stream_.avail_out = static_cast<uInt>(out_.size());
    return true;
  }

  bool WriteRows(const DomainImageView& rows) override {
    const size_t row_bytes = shape_.RowBytes();
    for (int y = 0; y < rows.height; ++y) {
      unsigned char* row = row_.data() + 1;
      std::memcpy(row, rows.Row(y), row_bytes);
      if (shape_.IsBilevel()) InvertBits(row, row_bytes);
      std::uint64_t none = 0;
      std::uint64_t up = 0;
      FilterCosts(row, above_.data(), row_bytes, &none, &up);
      const unsigned char* chosen = row_.data();
      row_[0] = kFilterNone;
      if (up * kUpAdvantage < none) {
        filtered_[0] = kFilterUp;
        for (size_t i = 0; i < row_bytes; ++i) filtered_[i + 1] = static_cast<unsigned char>(row[i] - above_[i]);
        chosen = filtered_.data();
      }
      std::memcpy(above_.data(), row, row_bytes);
      if (!Deflate(chosen, row_bytes + 1, Z_NO_FLUSH)) return false;
      ++rows_written_;
    }
    return true;
  }

  bool Finish() override {
    if (rows_written_ != shape_.height || !Deflate(nullptr, 0, Z_FINISH)) return false;
    const bool written = WriteChunk(file_, "IEND", nullptr, 0);
    FILE* file = file_;
    file_ = nullptr;
    return DomainImageEncoder::CloseChecked(file) && written;
  }

 private:
  bool Deflate(const unsigned char* data, size_t size, int flush) {
    stream_.next_in = const_cast<unsigned char*>(data);
    stream_.avail_in = static_cast<uInt>(size);
    for (;;) {
      const int result = deflate(&stream_, flush);
      if (result == Z_STREAM_ERROR) return false;
      if (stream_.avail_out == 0 || (flush == Z_FINISH && result == Z_STREAM_END)) {
        const size_t filled = out_.size() - stream_.avail_out;
        if (filled > 0 && !WriteChunk(file_, "IDAT", out_.data(), filled)) return false;
        stream_.next_out = out_.data();
        stream_.avail_out = static_cast<uInt>(out_.size());
      }
      if (flush == Z_FINISH ? result == Z_STREAM_END : stream_.avail_in == 0) return true;
    }
  }

  DomainImageView shape_{};
  FILE* file_ = nullptr;
  z_stream stream_;
  bool deflating_ = false;
  int rows_written_ = 0;
  std::vector<unsigned char> above_;     // the row above, unfiltered (zeros above the first)
  std::vector<unsigned char> row_;       // filter type byte and the row
  std::vector<unsigned char> filtered_;  // the same filtered with Up
  std::vector<unsigned char> out_;
};

}  // namespace

std::unique_ptr<DomainRowWriter> DomainPngEncoder::OpenRows(const DomainImageView& shape,
                                                            const std::string& path_utf8) const {
  auto writer = std::make_unique<PngRowWriter>();
  if (!writer->Open(shape, OpenForWriting(path_utf8))) return nullptr;
  return writer;
}

bool DomainPngEncoder::Write(const DomainImageView& image, const std::string& path_utf8) const {
  FILE* file = OpenForWriting(path_utf8);
  if (file == nullptr) return false;
  const bool written =
      WriteHeader(file, image) && WritePixels(file, image) && WriteChunk(file, "IEND", nullptr, 0);
  return CloseChecked(file) && written;
}
