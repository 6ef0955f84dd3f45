#include "domain/service/domain_pdf_context.h"

namespace {

// Resource store of each context.  MuPDF's default (256 MB) would let cached
// fonts and images of a large document dominate the memory use, once per
// worker.
constexpr size_t kStoreBytes = 64u << 20;

// Real-world PDFs trigger many harmless warnings; the service reports its
// own result codes instead of MuPDF's console chatter.
void IgnoreMessage(void*, const char*) {}

}  // namespace

// No locks: a context is used by one thread at a time and owns its store,
// glyph cache and FreeType library.  The one piece of MuPDF that keeps state
// in statics across contexts is its text shaping for HTML layout, which PDF
// pages never reach; a shared FreeType lock for its sake cost 10 to 20% on
// text-heavy files (glyphs of both workers rendered in turn).
DomainPdfContext::DomainPdfContext() : ctx_(fz_new_context(nullptr, nullptr, kStoreBytes)) {
  if (ctx_ == nullptr) return;
  fz_set_error_callback(ctx_, IgnoreMessage, nullptr);
  fz_set_warning_callback(ctx_, IgnoreMessage, nullptr);
}

DomainPdfContext::~DomainPdfContext() {
  if (ctx_ != nullptr) fz_drop_context(ctx_);
}
