/*
 * Chooses an encoder by format code and gives every encoder its shared file helpers. The default
 * band writer copies each band into one buffer and calls the encoder's Write on the whole image at
 * Finish. The other helpers open a buffered stream, close it with its errors checked, and send
 * several pieces of memory after the stream's contents with writev, resuming after short writes.
 */
#include "domain/service/domain_image_encoder.h"

#include "domain/service/domain_bmp_encoder.h"
#include "domain/service/domain_gif_encoder.h"
#include "domain/service/domain_jpeg_encoder.h"
#include "domain/service/domain_png_encoder.h"
#include "domain/service/domain_tiff_encoder.h"
#include "domain/service/domain_webp_encoder.h"
#include "domain/service/pdf_service.h"

#include <limits.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Gathers the bands of an image whose format writes it in one piece.
class GatheringRowWriter : public DomainRowWriter {
 public:
  GatheringRowWriter(const DomainImageEncoder& encoder, const DomainImageView& shape, const std::string& path)
      : encoder_(encoder), shape_(shape), path_(path), filled_(0) {
    // The stride is set to RowBytes so the copied rows sit packed, and png_stream is cleared
    // because no spare byte comes before each row.
    shape_.stride = static_cast<std::ptrdiff_t>(shape_.RowBytes());
    shape_.png_stream = nullptr;
    pixels_.resize(shape_.RowBytes() * static_cast<size_t>(shape_.height));
    shape_.pixels = pixels_.data();
  }

  bool WriteRows(const DomainImageView& rows) override {
    // A band that would run past the opened height is refused before anything is copied.
    if (filled_ + rows.height > shape_.height) return false;
    for (int y = 0; y < rows.height; ++y) {
      // Only RowBytes of each source row are copied, so the band's own stride and padding do not
      // matter.
      std::memcpy(pixels_.data() + static_cast<size_t>(filled_ + y) * shape_.stride, rows.Row(y), shape_.RowBytes());
    }
    filled_ += rows.height;
    return true;
  }

  // Write runs only once every row has come in: with a height of 100 fed bands of 40 and 40,
  // filled_ is 80 and Finish fails.
  bool Finish() override { return filled_ == shape_.height && encoder_.Write(shape_, path_); }

 private:
  const DomainImageEncoder& encoder_;
  DomainImageView shape_;
  std::string path_;
  int filled_;
  std::vector<unsigned char> pixels_;
};

}  // namespace

// Codes not listed give null; quality and lossless reach only the JPEG and WebP encoders.
std::unique_ptr<DomainImageEncoder> DomainImageEncoder::ForFormat(int format, int quality, bool lossless) {
  switch (format) {
    case PDF_FORMAT_PNG: return std::make_unique<DomainPngEncoder>();
    case PDF_FORMAT_TIF: return std::make_unique<DomainTiffEncoder>();
    case PDF_FORMAT_JPG: return std::make_unique<DomainJpegEncoder>(quality);
    case PDF_FORMAT_BMP: return std::make_unique<DomainBmpEncoder>();
    case PDF_FORMAT_GIF: return std::make_unique<DomainGifEncoder>();
    case PDF_FORMAT_WEBP: return std::make_unique<DomainWebpEncoder>(quality, lossless);
    default: return nullptr;
  }
}

std::unique_ptr<DomainRowWriter> DomainImageEncoder::OpenRows(const DomainImageView& shape,
                                                              const std::string& path_utf8) const {
  return std::make_unique<GatheringRowWriter>(*this, shape, path_utf8);
}

FILE* DomainImageEncoder::OpenForWriting(const std::string& path_utf8) {
  // The C library's own buffer (one file system block) is kept for the
  // encoders that stream: larger ones showed no sure gain on a machine
  // whose write times vary several times from run to run
  // (docs/performance.md).  BMP pages skip it (WriteGathered).
  return Utf8Fopen(path_utf8.c_str(), "wb");
}

bool DomainImageEncoder::CloseChecked(FILE* file) {
  // The error state is read before fclose, because the stream cannot be used afterwards, and
  // fclose runs even when the flush failed.
  const bool flushed = std::fflush(file) == 0 && std::ferror(file) == 0;
  return (std::fclose(file) == 0) && flushed;
}

bool DomainImageEncoder::WriteGathered(FILE* file, const std::vector<Piece>& pieces) {
  // The flush comes first so that bytes still in the stream's buffer land before the pieces
  // written straight to the descriptor.
  if (std::fflush(file) != 0) return false;
  const int fd = fileno(file);
  std::vector<iovec> left;
  left.reserve(pieces.size());
  for (const Piece& piece : pieces) {
    // Empty pieces are dropped, so a writev that returns zero can be taken as a failure.
    if (piece.size > 0) left.push_back({const_cast<unsigned char*>(piece.data), piece.size});
  }
  size_t next = 0;
  while (next < left.size()) {
    // Each call takes at most IOV_MAX entries; more pieces need several calls.
    const int count = static_cast<int>(std::min<size_t>(left.size() - next, IOV_MAX));
    ssize_t written = ::writev(fd, left.data() + next, count);
    // A call interrupted before writing anything is retried with the same entries.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    // Skip what went out; a short write resumes inside a piece.
    while (next < left.size() && static_cast<size_t>(written) >= left[next].iov_len) {
      written -= static_cast<ssize_t>(left[next].iov_len);
      ++next;
    }
    if (written > 0) {
      left[next].iov_base = static_cast<unsigned char*>(left[next].iov_base) + written;
      left[next].iov_len -= static_cast<size_t>(written);
    }
  }
  return true;
}
