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

// RGB pixels, 3 bytes per pixel, rows top to bottom `stride` bytes apart.
struct DomainRgbView {
  const unsigned char* pixels;
  int width;
  int height;
  std::ptrdiff_t stride;
  int dpi;  // stored in the file's resolution fields
  // When every row has one spare byte before it (stride = 3 * width + 1):
  // the first of those bytes, where the PNG encoder builds its data stream
  // in place, changing the pixels.  Null otherwise.
  unsigned char* png_stream = nullptr;
  // Channels in blue, green, red order: rendered so only for an encoder
  // whose WantsBgr() is true, and only such an encoder may be given it.
  bool bgr = false;
  // When set (from any thread) the encoder gives up at its next row or
  // strip and fails; null: never.
  const std::atomic<bool>* stop = nullptr;

  const unsigned char* Row(int y) const { return pixels + y * stride; }
  bool Stopped() const { return stop != nullptr && stop->load(std::memory_order_relaxed); }
};

class DomainImageEncoder {
 public:
  virtual ~DomainImageEncoder() = default;

  // Whether pages should come in blue, green, red order; every encoder
  // also takes RGB.
  virtual bool WantsBgr() const { return false; }

  // File name extension without the dot ("png").
  virtual const char* Extension() const = 0;
  // Writes `image` to `path_utf8`, replacing its contents.  False on any
  // failure, including a full disk; the caller removes the file then.
  virtual bool Write(const DomainRgbView& image, const std::string& path_utf8) const = 0;

  // The encoder of a PdfImageFormat code; null for an unknown code.
  // `jpeg_quality` (1 to 100, 0 for the default) is used by JPEG only.
  static std::unique_ptr<DomainImageEncoder> ForFormat(int format, int jpeg_quality = 0);

 protected:
  // A buffered stream for writing `path_utf8`; null when it cannot be made.
  static FILE* OpenForWriting(const std::string& path_utf8);
  // Flushes and closes `file`; false when any write failed (a full disk
  // shows up here at the latest).
  static bool CloseChecked(FILE* file);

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
