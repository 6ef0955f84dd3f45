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

DomainPdfContext::DomainPdfContext() : ctx_(fz_new_context(nullptr, nullptr, kStoreBytes)) {
  if (ctx_ == nullptr) return;
  fz_set_error_callback(ctx_, IgnoreMessage, nullptr);
  fz_set_warning_callback(ctx_, IgnoreMessage, nullptr);
}

DomainPdfContext::~DomainPdfContext() {
  if (ctx_ != nullptr) fz_drop_context(ctx_);
}
