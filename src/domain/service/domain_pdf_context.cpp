#include "domain/service/domain_pdf_context.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <cstring>

std::atomic<unsigned> DomainPdfContext::interrupt_all_count_{0};

namespace {

// Resource store of each context.  MuPDF's default (256 MB) would let cached
// fonts and images of a large document dominate the memory use, once per
// worker.
constexpr size_t kStoreBytes = 64u << 20;

// Every block starts with its size, so that freeing it gives back what it
// took; the header keeps the block aligned as malloc's own are.
constexpr size_t kHeader = alignof(std::max_align_t) > sizeof(size_t) ? alignof(std::max_align_t) : sizeof(size_t);

// Real-world PDFs trigger many harmless warnings; the service reports its
// own result codes instead of MuPDF's console chatter.
void IgnoreMessage(void*, const char*) {}

size_t PhysicalMemory() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long page_size = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || page_size <= 0) return 0;
  return static_cast<size_t>(pages) * static_cast<size_t>(page_size);
}

size_t& SizeOf(void* block) { return *static_cast<size_t*>(block); }

}  // namespace

// No locks: a context is used by one thread at a time and owns its store,
// glyph cache and FreeType library.  The one piece of MuPDF that keeps state
// in statics across contexts is its text shaping for HTML layout, which PDF
// pages never reach; a shared FreeType lock for its sake cost 10 to 20% on
// text-heavy files (glyphs of both workers rendered in turn).
DomainPdfContext::DomainPdfContext(size_t memory_budget)
    : budget_(MemoryBudgetFor(memory_budget, 1)), ctx_(nullptr) {
  const fz_alloc_context allocator = {this, Allocate, Reallocate, Release};
  ctx_ = fz_new_context(&allocator, nullptr, kStoreBytes);
  if (ctx_ == nullptr) return;
  fz_set_error_callback(ctx_, IgnoreMessage, nullptr);
  fz_set_warning_callback(ctx_, IgnoreMessage, nullptr);
}

DomainPdfContext::~DomainPdfContext() {
  if (ctx_ != nullptr) fz_drop_context(ctx_);
}

void DomainPdfContext::InterruptOnInterruptAll() {
  interrupt_all_seen_ = interrupt_all_count_.load();
  watches_interrupt_all_.store(true);
}

bool DomainPdfContext::IsInterrupted() const {
  if (interrupted_.load(std::memory_order_relaxed)) return true;
  const std::atomic<bool>* flag = interrupt_flag_.load(std::memory_order_relaxed);
  if (flag != nullptr && flag->load(std::memory_order_relaxed)) return true;
  return watches_interrupt_all_.load(std::memory_order_relaxed) &&
         interrupt_all_count_.load(std::memory_order_relaxed) != interrupt_all_seen_;
}

DomainPdfContext* DomainPdfContext::Of(fz_context* ctx) {
  if (ctx == nullptr || ctx->alloc.malloc != Allocate) return nullptr;
  return static_cast<DomainPdfContext*>(ctx->alloc.user);
}

void DomainPdfContext::InterruptAll() { interrupt_all_count_.fetch_add(1); }

size_t DomainPdfContext::MemoryBudgetFor(size_t wanted, int sharers) {
  size_t budget = wanted > 0 ? wanted : kDefaultMemoryBudget;
  // One share more than there are contexts: the pages being drawn into,
  // the encoders and everything else of the process live beside them.
  const size_t machine = PhysicalMemory();
  if (machine > 0) budget = std::min(budget, machine / static_cast<size_t>(std::max(1, sharers) + 1));
  return budget;
}

bool DomainPdfContext::Take(size_t size) {
  if (IsInterrupted()) return false;
  size_t used = in_use_.load(std::memory_order_relaxed);
  // Only the thread of this context allocates on it, so the room checked is
  // the room taken.
  if (size > budget_ || used > budget_ - size) {
    budget_exceeded_.store(true);
    return false;
  }
  in_use_.fetch_add(size, std::memory_order_relaxed);
  return true;
}

void* DomainPdfContext::Allocate(void* user, size_t size) {
  auto* self = static_cast<DomainPdfContext*>(user);
  if (size > SIZE_MAX - kHeader || !self->Take(size)) return nullptr;
  void* block = std::malloc(size + kHeader);
  if (block == nullptr) {
    self->Give(size);
    return nullptr;
  }
  SizeOf(block) = size;
  return static_cast<char*>(block) + kHeader;
}

void* DomainPdfContext::Reallocate(void* user, void* old, size_t size) {
  if (old == nullptr) return Allocate(user, size);
  auto* self = static_cast<DomainPdfContext*>(user);
  if (size == 0) {
    Release(user, old);
    return nullptr;
  }
  void* block = static_cast<char*>(old) - kHeader;
  const size_t old_size = SizeOf(block);
  if (size > SIZE_MAX - kHeader) return nullptr;
  if (size > old_size && !self->Take(size - old_size)) return nullptr;
  void* grown = std::realloc(block, size + kHeader);
  if (grown == nullptr) {
    if (size > old_size) self->Give(size - old_size);
    return nullptr;
  }
  if (size < old_size) self->Give(old_size - size);
  SizeOf(grown) = size;
  return static_cast<char*>(grown) + kHeader;
}

void DomainPdfContext::Release(void* user, void* pointer) {
  if (pointer == nullptr) return;
  void* block = static_cast<char*>(pointer) - kHeader;
  static_cast<DomainPdfContext*>(user)->Give(SizeOf(block));
  std::free(block);
}
