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
// The file gets its name only after the last page (DomainAtomicOutputFile).
#ifndef TARNLY_DOMAIN_SERVICE_DOMAIN_CONVERSION_RUN_H
#define TARNLY_DOMAIN_SERVICE_DOMAIN_CONVERSION_RUN_H

#include <atomic>
#include <condition_variable>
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

class DomainAtomicOutputFile;
class DomainImageEncoder;
class DomainJoinedImage;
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
  void* context = nullptr;
  PdfProgressFunc progress = nullptr;
  PdfPageNoteFunc page_note = nullptr;
};

class DomainConversionRun {
 public:
  static constexpr int kDefaultDpi = 150;
  static constexpr int kMaxDpi = 2400;
  static constexpr int kMaxWorkers = 64;
  // Without a page finishing, the progress function is still called this
  // often so that its stop answer is heard in the middle of a long page.
  static constexpr int kHeartbeatMs = 200;

  explicit DomainConversionRun(const DomainConversionRequest& request);
  ~DomainConversionRun();
  DomainConversionRun(const DomainConversionRun&) = delete;
  DomainConversionRun& operator=(const DomainConversionRun&) = delete;

  // Runs the conversion; returns a PdfServiceResult.
  int Run();
  // After Run: errno behind a write or output folder failure, 0 if none.
  int SystemError() const { return system_error_; }

  // The cancel entry: a set request stops every running conversion within a
  // page and makes new ones return PDF_ERR_CANCELLED until it is cleared.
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
  void WorkerLoop(int worker_index);
  void SetUpDocument(DomainPdfDocument* document) const;
  // The worker's share of the pages, on its own open document.
  void ConvertPages(int worker_index, DomainPdfDocument* document);
  bool TakeNextPage(int* page, size_t* index);
  // Renders page `page` (number `index` in work order) into `pixmap` and
  // gives the image to write in `view`.
  int RenderForOutput(DomainPdfDocument* document, int page, size_t index, fz_cookie* cookie,
                      WorkerStorage* storage, DomainPixmapPtr* pixmap, DomainImageView* view, PageNote* note);
  // These two give errno in `error` when writing failed.
  int WritePageFile(int page, const DomainImageView& view, int* error);
  // Adds the page to the multi-page TIFF or the joined image in its turn;
  // `view` is null for a page that could not be rendered (`result`).
  int WriteInTurn(size_t index, const DomainImageView* view, int result, int* error);
  bool WaitForTurn(size_t index);
  void PassTurn();
  void FinishPage(int page, int result, const PageNote& note, int error = 0);
  int ReportUntilDone();
  int CollectReportable(int* done, std::vector<PageNote>* notes);
  void TakeNote(int page, std::vector<PageNote>* notes);
  bool CallProgress(int done);
  void CallPageNotes(const std::vector<PageNote>& notes);
  void CallRemainingPageNotes();
  void StopWorkers();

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
  std::vector<int> list_pages_;    // the page list as given, repeats kept
  std::vector<int> unique_pages_;  // work order: first mention of each page

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<PageState> states_;  // by page number
  std::vector<PageNote> notes_;    // by page number; note 0: none or told
  size_t next_work_;
  size_t turn_ = 0;  // work order number of the page the single file takes next
  std::condition_variable turn_changed_;
  int page_failure_;   // first failure of a single page (RENDER)
  int fatal_failure_;  // a failure that ends the run (WRITE, INTERNAL, ...)
  int system_error_ = 0;  // errno behind fatal_failure_ (or a refused folder)
  int changes_;        // counts finished pages, to wake the reporting thread
  int changes_seen_;
  std::atomic<bool> stopping_;
  std::vector<fz_cookie> cookies_;  // one per worker; abort stops a render
  std::vector<std::thread> workers_;

  static std::atomic<bool> stop_requested_;
};

#endif
