// A MuPDF stream over a file that stops reading once the context it was
// opened on is interrupted (DomainPdfContext): every later read fails with
// MuPDF's abort error, so opening, repairing and reading a document end at
// the next buffer of the file instead of running to the end of a huge one.
#ifndef TARNLY_DOMAIN_SERVICE_DOMAIN_PDF_FILE_STREAM_H
#define TARNLY_DOMAIN_SERVICE_DOMAIN_PDF_FILE_STREAM_H

#include <string>

extern "C" {
#include <mupdf/fitz.h>
}

class DomainPdfFileStream {
 public:
  virtual ~DomainPdfFileStream() = default;

  // Opens `path` (the name's own bytes) for reading; throws MuPDF's error
  // when it cannot be opened.  The caller drops the stream.
  static fz_stream* Open(fz_context* ctx, const std::string& path);
};

#endif
