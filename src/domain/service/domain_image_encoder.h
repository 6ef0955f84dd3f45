// Writes rendered pages as image files.  One subclass per format; each is
// stateless, so one instance may serve every worker thread at once.
#ifndef TARNLY_DOMAIN_SERVICE_DOMAIN_IMAGE_ENCODER_H
#define TARNLY_DOMAIN_SERVICE_DOMAIN_IMAGE_ENCODER_H

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// Pixels, rows top to bottom `stride` bytes apart.  Eight-bit samples in
// one of four layouts, by `channels`: 1 gray, 2 gray and alpha, 3 RGB,
// 4 RGB and alpha (alpha never premultiplied); or, with `bits` 1, one
// channel packed eight pixels to a byte, the first in the top bit, where a
// set bit is black (ink) and a clear one white (paper).
struct DomainImageView {
  const unsigned char* pixels;
  int width;
  int height;
  std::ptrdiff_t stride;
  int dpi;  // stored in the file's resolution fields
  // When every row has one spare byte before it (stride = RowBytes() + 1):
  // the first of those bytes, where the PNG encoder builds its data stream
  // in place, changing the pixels.  Null otherwise.
  unsigned char* png_stream = nullptr;
  // Channels in blue, green, red order: rendered so only for an encoder
  // whose WantsBgr() is true, and only such an encoder may be given it.
  bool bgr = false;
  int channels = 3;
  int bits = 8;
  // When set (from any thread) the encoder gives up at its next row or
  // strip and fails; null: never.
  const std::atomic<bool>* stop = nullptr;

  const unsigned char* Row(int y) const { return pixels + y * stride; }
  bool Stopped() const { return stop != nullptr && stop->load(std::memory_order_relaxed); }
  bool HasAlpha() const { return channels == 2 || channels == 4; }
  bool IsBilevel() const { return bits == 1; }
  size_t RowBytes() const {
    return bits == 1 ? (static_cast<size_t>(width) + 7) / 8 : static_cast<size_t>(width) * channels;
  }
};

// Takes an image a band of rows at a time, top to bottom, so that a joined
// image never has to be held whole where its format allows.
class DomainRowWriter {
 public:
  virtual ~DomainRowWriter() = default;
  // The next rows, in the shape the writer was opened for (`height` rows).
  virtual bool WriteRows(const DomainImageView& rows) = 0;
  // Completes the file after the last row; false on any failure.
  virtual bool Finish() = 0;
};

class DomainImageEncoder {
 public:
  // Sides no image of ours passes, whatever the format would take.
  static constexpr int kMaxSide = 65000;

  virtual ~DomainImageEncoder() = default;

  // Whether pages should come in blue, green, red order; every encoder
  // also takes RGB.
  virtual bool WantsBgr() const { return false; }
  // Whether the format keeps an alpha channel (transparent backgrounds);
  // other encoders get opaque pages.
  virtual bool KeepsAlpha() const { return false; }
  // Whether the format stores one bit per pixel; black-and-white pages for
  // the others are written in gray.
  virtual bool KeepsBilevel() const { return true; }
  // The longest side an image may have in this format.
  virtual int MaxSide() const { return kMaxSide; }

  // File name extension without the dot ("png").
  virtual const char* Extension() const = 0;
  // Writes `image` to `path_utf8`, replacing its contents.  False on any
  // failure, including a full disk; the caller removes the file then.
  virtual bool Write(const DomainImageView& image, const std::string& path_utf8) const = 0;
  // A writer of an image of `shape` (its pixels unused) into `path_utf8`,
  // fed band by band; null when the file cannot be started.  Formats that
  // need the whole image at once (GIF's palette, WebP) gather it here.
  virtual std::unique_ptr<DomainRowWriter> OpenRows(const DomainImageView& shape, const std::string& path_utf8) const;

  // The encoder of a PdfImageFormat code; null for an unknown code.
  // `quality` (1 to 100, 0 for the default) is used by JPEG and lossy WebP.
  static std::unique_ptr<DomainImageEncoder> ForFormat(int format, int quality = 0, bool lossless = false);

  // A buffered stream for writing `path_utf8`; null when it cannot be made.
  static FILE* OpenForWriting(const std::string& path_utf8);
  // Flushes and closes `file`; false when any write failed (a full disk
  // shows up here at the latest).
  static bool CloseChecked(FILE* file);

 protected:

  // Bytes that stay where they are until a gathered write is done.
  struct Piece {
    const unsigned char* data;
    size_t size;
  };
  // Writes `pieces` in order after what `file` holds, straight from the
  // caller's memory: a few system calls per image instead of one per
  // buffer-full, and no copy into the stream's buffer.
  static bool WriteGathered(FILE* file, const std::vector<Piece>& pieces);
};

#endif
