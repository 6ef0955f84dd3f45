// One call of the conversion entry: renders the pages of a page list on a
// few worker threads, each with its own MuPDF context and document handle,
// encodes and writes every page in the worker that rendered it, and reports
// progress from the calling thread in page-list order.
//
// A page named more than once in the list is written once (its file name
// would be the same every time); every mention still counts in the
// progress, so `total` is always the length of the list.
#ifndef TARNLY_DOMAIN_SERVICE_DOMAIN_CONVERSION_RUN_H
#define TARNLY_DOMAIN_SERVICE_DOMAIN_CONVERSION_RUN_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <mupdf/fitz.h>
}

#include "domain/service/domain_pdf_document.h"
#include "domain/service/pdf_service.h"

class DomainImageEncoder;
class DomainPdfContext;

struct DomainConversionRequest {
  std::string source_utf8;
  std::string page_list;
  int format = PDF_FORMAT_PNG;
  std::string output_dir_utf8;
  int dpi = 0;      // 0: kDefaultDpi
  int workers = 0;  // 0: one per core; at most DomainConversionRun::kMaxWorkers either way
  int jpeg_quality = 0;  // 0: the JPEG encoder's default
  std::string password;  // of a protected source; empty for none
  int page_timeout = 0;       // seconds; 0: PDF_DEFAULT_PAGE_TIMEOUT
  int memory_budget_mb = 0;   // per worker; 0: PDF_DEFAULT_MEMORY_BUDGET_MB
  // How long pages under way may still take after a stop.
  int stop_grace_ms = 300;
  void* context = nullptr;
  PdfProgressFunc progress = nullptr;
  PdfPageNoteFunc page_note = nullptr;
};

// Made with std::make_shared: a worker that does not end when it is cut
// off (a single drawing step or an encoder that cannot be interrupted) is
// left to end on its own and keeps what it uses alive; it never writes.
class DomainConversionRun : public std::enable_shared_from_this<DomainConversionRun> {
 public:
  static constexpr int kDefaultDpi = 150;
  static constexpr int kMaxDpi = 2400;
  static constexpr int kMaxWorkers = 64;
  // Without a page finishing, the progress function is still called this
  // often so that its stop answer is heard in the middle of a long page.
  static constexpr int kHeartbeatMs = 200;
  // Cut-off workers that have not ended after this long are left behind.
  static constexpr int kCutOffWaitMs = 150;
  // How often the calling thread looks at the workers while it waits.
  static constexpr int kPollMs = 50;

  explicit DomainConversionRun(const DomainConversionRequest& request);
  ~DomainConversionRun();
  DomainConversionRun(const DomainConversionRun&) = delete;
  DomainConversionRun& operator=(const DomainConversionRun&) = delete;

  // Runs the conversion; returns a PdfServiceResult.
  int Run();

  // The cancel entry: a set request stops every running conversion (see
  // Pdf2xxService::cancel) and makes new ones return PDF_ERR_CANCELLED
  // until it is cleared.
  static void RequestStop(bool stop);
  static bool StopRequested();

  // "<source name without extension>-<page>.<ext>", the page zero-padded to
  // the digits of `page_count`; the source name is shortened as far as the
  // whole name needs to stay within DomainFileName::kMaxBytes.
  static std::string ImageFileName(const std::string& source_utf8, int page, int page_count,
                                   const char* extension);

 private:
  enum PageState { kPending, kWritten, kFailed };
  // A page note (PdfPageNote) waiting to be told on the calling thread.
  struct PageNote {
    int page;
    int note;
    int value;
  };
  // One worker as the calling thread sees it; guarded by mutex_.
  struct WorkerSlot {
    fz_cookie cookie = {};                 // abort stops a drawing
    DomainPdfContext* context = nullptr;   // while the worker has one
    int page = 0;                          // the page under way; 0: none
    std::chrono::steady_clock::time_point started;
    std::chrono::steady_clock::time_point cut_at;
    bool drawing = false;    // the page's time budget runs only while it is drawn
    bool timed_out = false;  // the page was cut off for its time budget
    // Cut off but still busy after kCutOffWaitMs (a step MuPDF does not
    // interrupt): its page has failed, a new worker took its place, and
    // whatever it still does is never written.
    bool abandoned = false;
    bool ended = false;
    std::atomic<bool> cut{false};  // the encoder of a cut-off page gives up
  };

  int Prepare();
  int WorkerCount() const;
  void StartWorkers(int count);
  // Starts one more worker.  Holds the lock.
  void AddWorker();
  void WorkerLoop(int worker_index);
  // The worker's share of the pages, on its own open document.
  void ConvertPages(WorkerSlot* slot, DomainPdfDocument* document);
  bool TakeNextPage(WorkerSlot* slot, int* page);
  int ConvertPage(WorkerSlot* slot, DomainPdfDocument* document, int page, std::vector<unsigned char>* storage,
                  PageNote* note);
  void FinishPage(WorkerSlot* slot, int page, int result, PageNote note);
  int ReportUntilDone();
  int CollectReportable(int* done, std::vector<PageNote>* notes);
  void TakeNote(int page, std::vector<PageNote>* notes);
  bool CallProgress(int done);
  void CallPageNotes(const std::vector<PageNote>& notes);
  void CallRemainingPageNotes();
  // Cuts off the pages that ran past their time budget, gives up on those
  // that do not end then and puts new workers in their place.  Holds the
  // lock.
  void CutOffLatePages(std::chrono::steady_clock::time_point now);
  void Abandon(WorkerSlot* slot);
  // After a stop: waits for the pages under way (at most the grace),
  // cuts off the rest and keeps a gap-free start of the list.  PDF_OK when
  // every page was done after all, else PDF_ERR_CANCELLED.
  int EndAfterStop();
  // Takes no more pages, cuts off those under way and waits for the
  // workers (those that do not end within kCutOffWaitMs are left behind).
  void EndWorkers();
  // Removes the pages written after the first one of the list that is not
  // done; true when every page is done.
  bool KeepGapFreeStart();

  DomainConversionRequest request_;
  std::unique_ptr<DomainImageEncoder> encoder_;
  int page_count_;
  size_t memory_budget_;          // bytes per worker context
  std::vector<int> list_pages_;    // the page list as given, repeats kept
  std::vector<int> unique_pages_;  // work order: first mention of each page

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<PageState> states_;  // by page number
  std::vector<PageNote> notes_;    // by page number; note 0: none or told
  size_t next_work_;
  int page_failure_;   // first failure of a single page (RENDER)
  int fatal_failure_;  // a failure that ends the run (WRITE, INTERNAL, ...)
  int changes_;        // counts finished pages, to wake the reporting thread
  int changes_seen_;
  bool stopping_;      // no new pages are taken
  bool cut_off_;       // pages under way are cut off and never written
  int wanted_workers_;
  std::deque<WorkerSlot> slots_;      // one per worker ever started; never shrinks
  std::vector<std::thread> workers_;  // in the order of slots_

  static std::atomic<bool> stop_requested_;
};

#endif
