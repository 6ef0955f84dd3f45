// One call of the conversion entry: renders the pages of a page list on a
// few worker threads, each with its own MuPDF context and document handle,
// encodes and writes every page in the worker that rendered it, and reports
// progress from the calling thread in page-list order.
//
// A page named more than once in the list is written once (its file name
// would be the same every time); every mention still counts in the
// progress, so `total` is always the length of the list.
//
// A multi-page TIFF or a joined image is one file for all pages: workers
// still render their pages side by side, then take turns in page order to
// add them to it, so that a worker holds at most one page while it waits.
// A black-and-white page of a multi-page TIFF is small once coded, so its
// worker codes it and hands it in without waiting: whichever worker brings
// the page whose turn it is adds it and every page waiting behind it.  A
// few coded pages per worker may wait; beyond that a worker waits for its
// turn as above.  The file gets its name only after the last page
// (DomainAtomicOutputFile).
//
// Each worker draws within a memory budget (its MuPDF context's allocator)
// and a time budget (a watchdog, the calling thread, pulls the cookie of a
// page that takes too long and interrupts its context).  After a stop the
// pages under way may finish within a short grace; then the rest are cut
// off, and written pages after the first one that is not done are removed,
// so that the folder holds the first pages of the list without a gap.
#ifndef TARNLY_DOMAIN_SERVICE_DOMAIN_CONVERSION_RUN_H
#define TARNLY_DOMAIN_SERVICE_DOMAIN_CONVERSION_RUN_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <mupdf/fitz.h>
}

#include "domain/service/domain_pdf_document.h"
#include "domain/service/domain_tiff_encoder.h"
#include "domain/service/pdf_service.h"

class DomainAtomicOutputFile;
class DomainImageEncoder;
class DomainJoinedImage;
class DomainPdfContext;
class DomainMultipageTiff;
struct DomainImageView;

struct DomainConversionRequest {
  std::string source_utf8;
  std::string page_list;
  int format = PDF_FORMAT_PNG;
  std::string output_dir_utf8;
  int dpi = 0;      // 0: kDefaultDpi
  int workers = 0;  // 0: one per core; at most DomainConversionRun::kMaxWorkers either way
  int jpeg_quality = 0;  // 0: the JPEG encoder's default
  std::string password;  // of a protected source; empty for none
  int color = PDF_COLOR_RGB;
  bool lossless = false;
  int page_layout = PDF_LAYOUT_SEPARATE;
  int join_columns = 1;
  int join_gap = 0;
  bool transparent = false;
  int fit_width = 0;   // pixels; 0: not constrained
  int fit_height = 0;
  int page_timeout = 0;      // seconds; 0: PDF_DEFAULT_PAGE_TIMEOUT
  int memory_budget_mb = 0;  // per worker; 0: PDF_DEFAULT_MEMORY_BUDGET_MB
  // How long pages under way may still take after a stop.
  int stop_grace_ms = PDF_DEFAULT_STOP_GRACE_MS;
  void* context = nullptr;
  PdfProgressFunc progress = nullptr;
  PdfPageNoteFunc page_note = nullptr;
  // Called on the worker with each page it has drawn (and coded), before
  // the page goes to its file; tests hold a worker there.
  std::function<void(int page)> page_ready;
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
  // Coded pages that may wait for their turn at a multi-page TIFF, per
  // worker: enough to ride out a slow page ahead of them.
  static constexpr size_t kWaitingPagesPerWorker = 4;

  explicit DomainConversionRun(const DomainConversionRequest& request);
  ~DomainConversionRun();
  DomainConversionRun(const DomainConversionRun&) = delete;
  DomainConversionRun& operator=(const DomainConversionRun&) = delete;

  // Runs the conversion; returns a PdfServiceResult.
  int Run();
  // After Run: errno behind a write or output folder failure, 0 if none.
  int SystemError() const { return system_error_; }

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
    fz_cookie cookie = {};                // abort stops a drawing
    DomainPdfContext* context = nullptr;  // while the worker has one
    int page = 0;                         // the page under way; 0: none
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

  // A page handed in ahead of its turn at the multi-page TIFF.
  struct WaitingPage {
    int page;
    int result;  // of drawing and coding it; only a page with PDF_OK goes in
    PageNote note;
    DomainTiffEncoder::FaxPage coded;
  };

  // A worker's memory, kept from page to page.
  struct WorkerStorage {
    std::vector<unsigned char> pixels;  // the rendered page
    std::vector<unsigned char> mono;    // its black-and-white form
  };

  int Prepare();
  void ChoosePixels();
  int PrepareSingleFile(DomainPdfDocument* document);
  int PlanJoin(DomainPdfDocument* document);
  int StartJoin();
  bool CommitSingleFile();
  int WorkerCount() const;
  void StartWorkers(int count);
  // Starts one more worker.  Holds the lock.
  void AddWorker();
  void WorkerLoop(int worker_index);
  void SetUpDocument(DomainPdfDocument* document) const;
  // The worker's share of the pages, on its own open document.
  void ConvertPages(WorkerSlot* slot, DomainPdfDocument* document);
  bool TakeNextPage(WorkerSlot* slot, int* page, size_t* index);
  // Renders page `page` (number `index` in work order) into `pixmap` and
  // gives the image to write in `view`.
  int RenderForOutput(DomainPdfDocument* document, int page, size_t index, WorkerSlot* slot,
                      WorkerStorage* storage, DomainPixmapPtr* pixmap, DomainImageView* view, PageNote* note);
  // These two give errno in `error` when writing failed.
  int WritePageFile(WorkerSlot* slot, int page, const DomainImageView& view, int* error);
  // Adds the page to the multi-page TIFF or the joined image in its turn;
  // `view` is null for a page that could not be rendered (`result`).
  int WriteInTurn(size_t index, const DomainImageView* view, int result, int* error);
  bool WaitForTurn(size_t index);
  void PassTurn();
  // Codes a black-and-white page of the multi-page TIFF and hands it in.
  void CodeAndHandIn(WorkerSlot* slot, size_t index, const DomainImageView* view, int result, PageNote note);
  // Adds `ready` to the file in its turn, or leaves it waiting for it.
  void HandIn(WorkerSlot* slot, size_t index, WaitingPage ready);
  // Adds `page`, whose turn it is, and then every page waiting behind it.
  void AddFromTurn(WaitingPage page);
  void FinishPage(WorkerSlot* slot, int page, int result, PageNote note, int error = 0);
  // The slot's page is over (written, failed or handed in).  Holds the lock.
  void FreeSlot(WorkerSlot* slot);
  // Records how `page` ended.  Holds the lock.
  void RecordPage(int page, int result, PageNote note, int error);
  int ReportUntilDone();
  int CollectReportable(int* done, std::vector<PageNote>* notes);
  void TakeNote(int page, std::vector<PageNote>* notes);
  bool CallProgress(int done);
  void CallPageNotes(const std::vector<PageNote>& notes);
  void CallRemainingPageNotes();
  // Cuts off the pages that ran past their time budget, gives up on those
  // that do not end then (one image per page only) and puts new workers in
  // their place.  Holds the lock.
  void CutOffLatePages(std::chrono::steady_clock::time_point now);
  void Abandon(WorkerSlot* slot);
  // After a stop: waits for the pages under way (at most the grace), cuts
  // off the rest and keeps a gap-free start of the list.  PDF_OK when
  // every page was done after all, else PDF_ERR_CANCELLED.
  int EndAfterStop();
  // Takes no more pages, cuts off those under way and waits for the
  // workers (those that do not end within kCutOffWaitMs are left behind).
  void EndWorkers();
  // Removes the page files written after the first page of the list that
  // is not done; true when every page is done.
  bool KeepGapFreeStart();

  DomainConversionRequest request_;
  std::unique_ptr<DomainImageEncoder> encoder_;
  bool gray_ = false;   // pages rendered in gray
  bool mono_ = false;   // and turned into black and white
  bool alpha_ = false;  // on a transparent background
  // The one file of a multi-page TIFF or a joined image, declared before
  // its writers so that they are closed before it goes.
  std::unique_ptr<DomainAtomicOutputFile> single_file_;
  std::unique_ptr<DomainMultipageTiff> tiff_pages_;
  std::unique_ptr<DomainJoinedImage> joined_;
  std::vector<double> join_zooms_;  // by work order
  bool join_lowered_ = false;
  int join_dpi_ = 0;
  int page_count_;
  size_t memory_budget_ = 0;       // bytes per worker context
  std::vector<int> list_pages_;    // the page list as given, repeats kept
  std::vector<int> unique_pages_;  // work order: first mention of each page

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<PageState> states_;  // by page number
  std::vector<PageNote> notes_;    // by page number; note 0: none or told
  size_t next_work_;
  size_t turn_ = 0;  // work order number of the page the single file takes next
  std::condition_variable turn_changed_;  // also when a waiting page went in
  bool codes_ahead_ = false;  // pages are coded before their turn (HandIn)
  std::map<size_t, WaitingPage> waiting_;  // by work order
  int page_failure_;   // first failure of a single page (RENDER)
  int fatal_failure_;  // a failure that ends the run (WRITE, INTERNAL, ...)
  int system_error_ = 0;  // errno behind fatal_failure_ (or a refused folder)
  int changes_;        // counts finished pages, to wake the reporting thread
  int changes_seen_;
  bool stopping_;  // no new pages are taken
  bool cut_off_;   // pages under way are cut off and never written
  int wanted_workers_ = 0;
  std::deque<WorkerSlot> slots_;      // one per worker ever started; never shrinks
  std::vector<std::thread> workers_;  // in the order of slots_

  static std::atomic<bool> stop_requested_;
};

#endif
