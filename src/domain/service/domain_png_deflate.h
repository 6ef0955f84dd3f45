// Deflates the filtered rows of a PNG image into one zlib stream.
//
// Runs of blank rows (filtered with Up to all zeros: a row equal to the one
// above) are frequent on rendered pages, and libdeflate spends nearly as
// long on them as on any other bytes.  Long runs are written here as deflate
// blocks of their own, a few bits per row; libdeflate compresses the rows
// between them, and the pieces are joined into one stream.
#ifndef TARNLY_DOMAIN_SERVICE_DOMAIN_PNG_DEFLATE_H
#define TARNLY_DOMAIN_SERVICE_DOMAIN_PNG_DEFLATE_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "domain/service/domain_deflate_scanner.h"

struct libdeflate_compressor;

class DomainPngDeflate {
 public:
  DomainPngDeflate();
  ~DomainPngDeflate();
  DomainPngDeflate(const DomainPngDeflate&) = delete;
  DomainPngDeflate& operator=(const DomainPngDeflate&) = delete;

  // `rows`: `height` rows, each a filter type byte and `row_bytes` bytes.
  // `blank[y]` is true when row y repeats the row above: it is filtered
  // with Up (its type byte must say so), which makes all its bytes zero.
  // Those zeros need not be in `rows` yet: they are written here only
  // where libdeflate reads them, and long runs of blank rows are never
  // read.  The zlib stream is written to the start of `out` (which may be
  // left longer); returns its length, 0 when it cannot be made.
  size_t Compress(unsigned char* rows, size_t row_bytes, int height, const std::vector<bool>& blank,
                  std::vector<unsigned char>* out);

  // How many pieces the last stream was joined from (1: one call of
  // libdeflate for the whole image).
  int pieces() const { return pieces_; }

 private:
  class BitWriter;

  size_t CompressWhole(unsigned char* rows, size_t row_bytes, int height, const std::vector<bool>& blank,
                       std::vector<unsigned char>* out);
  bool Splice(unsigned char* rows, size_t row_bytes, int height, const std::vector<bool>& blank,
              std::vector<unsigned char>* out);
  bool AppendDeflated(const unsigned char* data, size_t length, bool last, BitWriter* writer);

  libdeflate_compressor* compressor_;
  DomainDeflateScanner scanner_;
  std::vector<unsigned char> piece_;
  int pieces_ = 0;
};

#endif
