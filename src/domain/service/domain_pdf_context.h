// One MuPDF context for one thread at a time.  Every instance is a context
// of its own rather than a clone of a shared one: MuPDF takes its allocator
// lock on every allocation and reference count, and with clones sharing
// that lock the workers of a conversion spent much of their time waiting
// for each other.  Nothing is lost by not sharing: the cached fonts and
// glyphs belong to a document, and every thread opens its own.
#ifndef TARNLY_DOMAIN_SERVICE_DOMAIN_PDF_CONTEXT_H
#define TARNLY_DOMAIN_SERVICE_DOMAIN_PDF_CONTEXT_H

extern "C" {
#include <mupdf/fitz.h>
}

class DomainPdfContext {
 public:
  // Get() is null when MuPDF could not be set up (out of memory).
  DomainPdfContext();
  ~DomainPdfContext();
  DomainPdfContext(const DomainPdfContext&) = delete;
  DomainPdfContext& operator=(const DomainPdfContext&) = delete;

  fz_context* Get() const { return ctx_; }

 private:
  fz_context* ctx_;
};

#endif
