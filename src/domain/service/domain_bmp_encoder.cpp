/*
 * Writes uncompressed BMP files, either a whole image in one gathered write or band by band
 * through a row writer. Both paths build the same headers and colour table and pad each row with
 * zeros to a four-byte multiple. They also turn RGB rows into BGR where the view is not already
 * BGR. The whole-image path emits rows bottom-up, while the band writer declares a negative height
 * so that rows can follow top row first.
 */
#include "domain/service/domain_bmp_encoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// The low byte goes first, since every BMP header field is little-endian.
void PutLe16(std::vector<unsigned char>* out, std::uint16_t value) {
  out->push_back(static_cast<unsigned char>(value));
  out->push_back(static_cast<unsigned char>(value >> 8));
}

void PutLe32(std::vector<unsigned char>* out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out->push_back(static_cast<unsigned char>(value >> shift));
}

// Every reader understands rows padded to four bytes.
std::uint32_t PaddedRowBytes(const DomainImageView& image) {
  // Adds 3 and clears the low two bits: a 10-byte row becomes 12, and a 12-byte row stays 12.
  return (static_cast<std::uint32_t>(image.RowBytes()) + 3) & ~3u;
}

// Colour table entries: gray pages are 8-bit indices into 256 grays, black
// and white ones 1-bit indices (0 white, 1 black: our ink bits as they are).
int PaletteSize(const DomainImageView& image) {
  if (image.IsBilevel()) return 2;
  // Any other channel count takes no colour table.
  return image.channels == 1 ? 256 : 0;
}

// BITMAPFILEHEADER + BITMAPINFOHEADER + colour table, uncompressed.  Rows
// go bottom-up, or top-down (a negative height) for an image written band
// by band.
std::vector<unsigned char> Headers(const DomainImageView& image, bool top_down) {
  const int palette = PaletteSize(image);
  // A 14-byte file header and a 40-byte info header, then 4 bytes per table entry: 1078 for gray,
  // 62 for black and white, and 54 for colour.
  const std::uint32_t header_bytes = 14 + 40 + 4 * static_cast<std::uint32_t>(palette);
  const std::uint32_t pixel_bytes = PaddedRowBytes(image) * static_cast<std::uint32_t>(image.height);
  // Dots per inch become pixels per metre, rounded: 300 dpi gives 11811.
  const std::uint32_t pixels_per_metre = static_cast<std::uint32_t>(image.dpi / 0.0254 + 0.5);
  const std::int32_t height = top_down ? -image.height : image.height;
  std::vector<unsigned char> out;
  out.push_back('B');
  out.push_back('M');
  PutLe32(&out, header_bytes + pixel_bytes);
  PutLe32(&out, 0);
  PutLe32(&out, header_bytes);
  PutLe32(&out, 40);
  PutLe32(&out, static_cast<std::uint32_t>(image.width));
  PutLe32(&out, static_cast<std::uint32_t>(height));
  PutLe16(&out, 1);
  // Bits per sample times channels, for example 8 × 3 = 24.
  PutLe16(&out, static_cast<std::uint16_t>(image.bits * image.channels));
  PutLe32(&out, 0);  // BI_RGB
  PutLe32(&out, pixel_bytes);
  PutLe32(&out, pixels_per_metre);
  PutLe32(&out, pixels_per_metre);
  PutLe32(&out, static_cast<std::uint32_t>(palette));
  PutLe32(&out, 0);
  for (int i = 0; i < palette; ++i) {
    const unsigned char level =
        image.IsBilevel() ? (i == 0 ? 255 : 0) : static_cast<unsigned char>(i);
    out.insert(out.end(), {level, level, level, 0});
  }
  return out;
}

bool FitsInBmp(const DomainImageView& image) {
  // Assumes the largest header (a 256-entry table) and multiplies in 64 bits, so the product
  // cannot wrap before the comparison.
  return 54 + 1024 + static_cast<std::uint64_t>(PaddedRowBytes(image)) * image.height <= 0xFFFFFFFFu;
}

// Copies `bytes` of RGB pixels into `out` as BGR; returns `out`.
const unsigned char* SwapRedAndBlue(const unsigned char* row, size_t bytes, unsigned char* out) {
  // Steps one 3-byte pixel at a time; the green byte keeps its place.
  for (size_t x = 0; x < bytes; x += 3) {
    out[x] = row[x + 2];
    out[x + 1] = row[x + 1];
    out[x + 2] = row[x];
  }
  return out;
}

// Gray, bilevel and four-channel rows go out as they are.
bool NeedsSwap(const DomainImageView& image) { return image.channels == 3 && !image.bgr; }

// The source of the at most three zero bytes of row padding.
const unsigned char kZeros[3] = {0, 0, 0};

// A BMP written band by band, top row first.
class BmpRowWriter : public DomainRowWriter {
 public:
  // Takes ownership of the file, which is closed here unless Finish already did so.
  explicit BmpRowWriter(FILE* file) : file_(file) {}
  ~BmpRowWriter() override {
    if (file_ != nullptr) std::fclose(file_);
  }

  // Must run before WriteRows: it keeps the full image's shape, sizes the one-row swap buffer and
  // writes top-down headers.
  bool Start(const DomainImageView& shape) {
    shape_ = shape;
    const std::vector<unsigned char> headers = Headers(shape, true);
    swapped_.resize(shape.RowBytes());
    return std::fwrite(headers.data(), 1, headers.size(), file_) == headers.size();
  }

  bool WriteRows(const DomainImageView& rows) override {
    const size_t bytes = shape_.RowBytes();
    const size_t padding = PaddedRowBytes(shape_) - bytes;
    for (int y = 0; y < rows.height; ++y) {
      // Each row is swapped into one reused buffer and written before the next row overwrites it.
      const unsigned char* row = NeedsSwap(shape_) ? SwapRedAndBlue(rows.Row(y), bytes, swapped_.data()) : rows.Row(y);
      if (std::fwrite(row, 1, bytes, file_) != bytes || std::fwrite(kZeros, 1, padding, file_) != padding) {
        return false;
      }
    }
    rows_written_ += rows.height;
    return true;
  }

  bool Finish() override {
    // Clearing file_ first keeps the destructor from closing the file again.
    FILE* file = file_;
    file_ = nullptr;
    // Fails when closing fails or when the rows written differ from the declared height.
    return DomainImageEncoder::CloseChecked(file) && rows_written_ == shape_.height;
  }

 private:
  FILE* file_;
  DomainImageView shape_{};
  std::vector<unsigned char> swapped_;
  int rows_written_ = 0;
};

}  // namespace

bool DomainBmpEncoder::Write(const DomainImageView& image, const std::string& path_utf8) const {
  if (!FitsInBmp(image)) return false;
  FILE* file = OpenForWriting(path_utf8);
  if (file == nullptr) return false;
  const std::vector<unsigned char> headers = Headers(image, false);
  const size_t pixel_bytes = image.RowBytes();
  const size_t padding = PaddedRowBytes(image) - pixel_bytes;
  // Pages rendered in BGR (and gray ones) are written straight from the
  // renderer's rows; RGB ones are swapped into a copy first.
  std::vector<unsigned char> swapped;
  // One buffer holds all rows, because every piece must stay valid until the gathered write.
  if (NeedsSwap(image)) swapped.resize(pixel_bytes * static_cast<size_t>(image.height));
  std::vector<Piece> pieces;
  pieces.reserve(1 + 2 * static_cast<size_t>(image.height));
  pieces.push_back({headers.data(), headers.size()});
  // Bottom row first, matching the positive height in the headers.
  for (int y = image.height - 1; y >= 0; --y) {
    const unsigned char* row = image.Row(y);
    if (NeedsSwap(image)) row = SwapRedAndBlue(row, pixel_bytes, swapped.data() + static_cast<size_t>(y) * pixel_bytes);
    pieces.push_back({row, pixel_bytes});
    pieces.push_back({kZeros, padding});
  }
  const bool written = WriteGathered(file, pieces);
  // The file is closed even when the write failed.
  return CloseChecked(file) && written;
}

std::unique_ptr<DomainRowWriter> DomainBmpEncoder::OpenRows(const DomainImageView& shape,
                                                            const std::string& path_utf8) const {
  if (!FitsInBmp(shape)) return nullptr;
  FILE* file = OpenForWriting(path_utf8);
  if (file == nullptr) return nullptr;
  auto writer = std::make_unique<BmpRowWriter>(file);
  // On failure the writer is destroyed, which closes the file.
  if (!writer->Start(shape)) return nullptr;
  return writer;
}
