// One MuPDF context for one thread at a time.  Every instance is a context
// of its own rather than a clone of a shared one: MuPDF takes its allocator
// lock on every allocation and reference count, and with clones sharing
// that lock the workers of a conversion spent much of their time waiting
// for each other.  Nothing is lost by not sharing: the cached fonts and
// glyphs belong to a document, and every thread opens its own.
//
// Each context allocates through its own allocator, which keeps MuPDF
// within a memory budget (a request that would pass it is refused, and
// MuPDF reports it as its own out-of-memory error) and which, once the
// context is interrupted, refuses every request: whatever the context is
// doing then ends at its next allocation or file read (documents opened
// through DomainPdfFileStream read through the same switch).
#ifndef TARNLY_DOMAIN_SERVICE_DOMAIN_PDF_CONTEXT_H
#define TARNLY_DOMAIN_SERVICE_DOMAIN_PDF_CONTEXT_H

#include <atomic>
#include <cstddef>

extern "C" {
#include <mupdf/fitz.h>
}

class DomainPdfContext {
 public:
  // The budget of a context when none is given.
  static constexpr size_t kDefaultMemoryBudget = size_t{1} << 30;

  // `memory_budget`: bytes MuPDF may hold at once on this context (0:
  // kDefaultMemoryBudget), lowered to what the machine can give (see
  // MemoryBudgetFor).  Get() is null when MuPDF could not be set up.
  explicit DomainPdfContext(size_t memory_budget = 0);
  ~DomainPdfContext();
  DomainPdfContext(const DomainPdfContext&) = delete;
  DomainPdfContext& operator=(const DomainPdfContext&) = delete;

  fz_context* Get() const { return ctx_; }

  // From any thread: the work on this context ends soon (every later
  // allocation and guarded file read fails) until ClearInterrupt.
  void Interrupt() { interrupted_.store(true); }
  void ClearInterrupt() { interrupted_.store(false); }
  // While `*flag` is set, this context is interrupted too.
  void InterruptWhile(const std::atomic<bool>* flag) { interrupt_flag_.store(flag); }
  // From now on InterruptAll also interrupts this context; calls made
  // before this one do not.
  void InterruptOnInterruptAll();
  bool IsInterrupted() const;

  size_t MemoryBudget() const { return budget_; }
  // Whether a request was refused for the budget since the last clearing.
  bool BudgetExceeded() const { return budget_exceeded_.load(); }
  void ClearBudgetExceeded() { budget_exceeded_.store(false); }
  // Bytes MuPDF holds on this context now.
  size_t MemoryInUse() const { return in_use_.load(); }

  // The guard of a context made by this class; null for any other context.
  static DomainPdfContext* Of(fz_context* ctx);

  // Interrupts every context that asked for it (InterruptOnInterruptAll).
  // Safe in a signal handler.
  static void InterruptAll();

  // `wanted` bytes (0: kDefaultMemoryBudget), but no more than one share of
  // the machine's memory when `sharers` contexts work at once beside the
  // rest of the process.
  static size_t MemoryBudgetFor(size_t wanted, int sharers);

 private:
  static void* Allocate(void* user, size_t size);
  static void* Reallocate(void* user, void* old, size_t size);
  static void Release(void* user, void* block);
  // Takes `size` more bytes from the budget; false (nothing taken) when the
  // context is interrupted or the budget has no room.
  bool Take(size_t size);
  void Give(size_t size) { in_use_.fetch_sub(size, std::memory_order_relaxed); }

  size_t budget_;
  std::atomic<size_t> in_use_{0};
  std::atomic<bool> budget_exceeded_{false};
  std::atomic<bool> interrupted_{false};
  std::atomic<const std::atomic<bool>*> interrupt_flag_{nullptr};
  std::atomic<bool> watches_interrupt_all_{false};
  unsigned interrupt_all_seen_ = 0;
  fz_context* ctx_;

  static std::atomic<unsigned> interrupt_all_count_;
};

#endif
