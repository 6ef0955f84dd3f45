#include "domain/service/domain_conversion_run.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <exception>

#include "domain/service/domain_atomic_output_file.h"
#include "domain/service/domain_file_name.h"
#include "domain/service/domain_image_encoder.h"
#include "domain/service/domain_page_list.h"
#include "domain/service/domain_pdf_context.h"
#include "domain/service/domain_pdf_document.h"

std::atomic<bool> DomainConversionRun::stop_requested_{false};

namespace {

int DigitsOf(int number) {
  int digits = 1;
  while (number >= 10) {
    number /= 10;
    ++digits;
  }
  return digits;
}

// Failures of one page only: the other pages are still written.
bool IsPageFailure(int result) { return result == PDF_ERR_RENDER || result == PDF_ERR_PAGE_TREE; }

// Failures after which further pages cannot succeed either.
bool EndsTheRun(int result) { return result != PDF_OK && !IsPageFailure(result) && result != PDF_ERR_CANCELLED; }

}  // namespace

DomainConversionRun::DomainConversionRun(const DomainConversionRequest& request)
    : request_(request),
      page_count_(0),
      next_work_(0),
      page_failure_(PDF_OK),
      fatal_failure_(PDF_OK),
      system_error_(0),
      changes_(0),
      changes_seen_(0),
      stopping_(false) {}

DomainConversionRun::~DomainConversionRun() { StopWorkers(); }

void DomainConversionRun::RequestStop(bool stop) { stop_requested_.store(stop); }

bool DomainConversionRun::StopRequested() { return stop_requested_.load(); }

std::string DomainConversionRun::ImageFileName(const std::string& source_utf8, int page, int page_count,
                                               const char* extension) {
  const std::string number = std::to_string(page);
  const int width = DigitsOf(page_count);
  const std::string padding(static_cast<size_t>(std::max(0, width - static_cast<int>(number.size()))), '0');
  const std::string suffix = "-" + padding + number + "." + extension;
  // A source name near the limit is cut rather than the page number or the
  // extension, which tell the images apart and open them.
  return DomainFileName::Shorten(DomainFileName::StemOf(source_utf8), DomainFileName::kMaxBytes - suffix.size()) +
         suffix;
}

// Everything that can be refused is refused here, before any file is made.
int DomainConversionRun::Prepare() {
  encoder_ = DomainImageEncoder::ForFormat(request_.format, request_.jpeg_quality);
  if (!encoder_) return PDF_ERR_FORMAT;
  DomainPdfContext context;
  if (context.Get() == nullptr) return PDF_ERR_INTERNAL;
  DomainPdfDocument document(context.Get());
  const int opened = document.Open(request_.source_utf8, request_.password);
  if (opened != PDF_OK) return opened;
  page_count_ = document.PageCount();
  if (!DomainPageList::Parse(request_.page_list.c_str(), page_count_, &list_pages_)) {
    return PDF_ERR_PAGE_LIST;
  }
  if (!DomainAtomicOutputFile::CanWriteIn(request_.output_dir_utf8)) {
    system_error_ = errno;
    return PDF_ERR_OUTPUT_DIR;
  }

  states_.assign(static_cast<size_t>(page_count_) + 1, kPending);
  notes_.assign(static_cast<size_t>(page_count_) + 1, PageNote{0, 0, 0});
  std::vector<bool> seen(static_cast<size_t>(page_count_) + 1, false);
  for (int page : list_pages_) {
    if (!seen[page]) unique_pages_.push_back(page);
    seen[page] = true;
  }
  if (request_.dpi <= 0) request_.dpi = kDefaultDpi;
  request_.dpi = std::min(request_.dpi, kMaxDpi);
  return PDF_OK;
}

int DomainConversionRun::Run() {
  if (StopRequested()) return PDF_ERR_CANCELLED;
  const int prepared = Prepare();
  if (prepared != PDF_OK) return prepared;
  StartWorkers(WorkerCount());
  const int result = ReportUntilDone();
  StopWorkers();
  CallRemainingPageNotes();
  if (result != PDF_OK) return result;
  std::lock_guard<std::mutex> lock(mutex_);
  return page_failure_;
}

int DomainConversionRun::WorkerCount() const {
  int count = request_.workers;
  if (count <= 0) count = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // Each worker holds a page and a MuPDF context of its own, so the count
  // has a bound, but one high enough that every core of a large machine
  // gets a worker.  Workers beyond the page count would have nothing to do.
  count = std::min(count, kMaxWorkers);
  return std::max(1, std::min(count, static_cast<int>(unique_pages_.size())));
}

void DomainConversionRun::StartWorkers(int count) {
  cookies_.assign(static_cast<size_t>(count), fz_cookie());
  for (int i = 0; i < count; ++i) workers_.emplace_back(&DomainConversionRun::WorkerLoop, this, i);
}

void DomainConversionRun::StopWorkers() {
  stopping_.store(true);
  // MuPDF polls the cookie while it interprets a page.
  for (fz_cookie& cookie : cookies_) cookie.abort = 1;
  for (std::thread& worker : workers_) {
    if (worker.joinable()) worker.join();
  }
  workers_.clear();
}

void DomainConversionRun::WorkerLoop(int worker_index) {
  // Out of memory anywhere here must not end the thread (and the process):
  // the worker reports it as a failed page instead.
  try {
    DomainPdfContext context;
    DomainPdfDocument document(context.Get());
    const int opened = context.Get() == nullptr ? PDF_ERR_INTERNAL : document.Open(request_.source_utf8, request_.password);
    if (opened != PDF_OK) {
      // The file changed or vanished since it was checked.
      FinishPage(0, opened == PDF_ERR_CANCELLED ? PDF_ERR_INTERNAL : opened, PageNote{0, 0, 0});
      return;
    }
    document.RenderInBgr(encoder_->WantsBgr());
    ConvertPages(worker_index, &document);
  } catch (const std::exception&) {
    FinishPage(0, PDF_ERR_INTERNAL, PageNote{0, 0, 0});
  }
}

void DomainConversionRun::ConvertPages(int worker_index, DomainPdfDocument* document) {
  std::vector<unsigned char> storage;
  int page = 0;
  while (TakeNextPage(&page)) {
    int result = PDF_ERR_INTERNAL;
    int error = 0;
    PageNote note{page, 0, 0};
    // An exception must not end the thread (and the process); out of
    // memory while encoding ends the run instead.
    try {
      result = ConvertPage(document, page, &cookies_[worker_index], &storage, &note, &error);
    } catch (const std::exception&) {
      result = PDF_ERR_INTERNAL;
    }
    FinishPage(page, result, note, error);
  }
}

bool DomainConversionRun::TakeNextPage(int* page) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (stopping_.load() || next_work_ >= unique_pages_.size()) return false;
  *page = unique_pages_[next_work_++];
  return true;
}

int DomainConversionRun::ConvertPage(DomainPdfDocument* document, int page, fz_cookie* cookie,
                                     std::vector<unsigned char>* storage, PageNote* note, int* error) {
  DomainPixmapPtr pixmap(nullptr, DomainPixmapDeleter{nullptr});
  double zoom_used = 0;
  const int rendered = document->RenderPage(page - 1, request_.dpi / 72.0, cookie, &pixmap, storage, &zoom_used);
  if (IsPageFailure(rendered)) {
    note->note = rendered == PDF_ERR_PAGE_TREE ? PDF_NOTE_NOT_IN_PAGE_TREE : PDF_NOTE_NOT_RENDERED;
  }
  if (rendered != PDF_OK) return rendered;
  // The image records the resolution it really has, which the pixel cap
  // may have lowered.
  const int dpi = std::max(1, static_cast<int>(std::lround(zoom_used * 72.0)));
  if (dpi < request_.dpi) {
    note->note = PDF_NOTE_LOWER_RESOLUTION;
    note->value = dpi;
  }
  fz_pixmap* pix = pixmap.get();
  fz_context* ctx = pixmap.get_deleter().ctx;
  DomainRgbView view{fz_pixmap_samples(ctx, pix), fz_pixmap_width(ctx, pix), fz_pixmap_height(ctx, pix),
                     fz_pixmap_stride(ctx, pix), dpi};
  view.bgr = fz_pixmap_colorspace(ctx, pix) == fz_device_bgr(ctx);
  // Drawn into the worker's storage, every row after a spare byte: the PNG
  // encoder works in place there instead of copying the page.
  if (fz_pixmap_samples(ctx, pix) == storage->data() + 1) view.png_stream = storage->data();
  const std::string name = ImageFileName(request_.source_utf8, page, page_count_, encoder_->Extension());
  DomainAtomicOutputFile file(request_.output_dir_utf8 + "/" + name);
  // errno is taken at once, before the file's clean-up can change it: it
  // tells a full disk from other trouble.
  errno = 0;
  if (!file.Create() || !encoder_->Write(view, file.TempPath())) {
    *error = errno;
    return PDF_ERR_WRITE;
  }
  // A stop that arrived while encoding wins: nothing new appears after it.
  if (stopping_.load()) return PDF_ERR_CANCELLED;
  if (file.Commit()) return PDF_OK;
  *error = errno;
  return PDF_ERR_WRITE;
}

void DomainConversionRun::FinishPage(int page, int result, const PageNote& note, int error) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (page > 0) {
      states_[page] = result == PDF_OK ? kWritten : kFailed;
      // A lowered resolution is news only for a page that was written.
      if (note.note != 0 && (result == PDF_OK || IsPageFailure(result))) notes_[page] = note;
    }
    if (IsPageFailure(result) && page_failure_ == PDF_OK) page_failure_ = result;
    if (EndsTheRun(result) && fatal_failure_ == PDF_OK) {
      fatal_failure_ = result;
      system_error_ = error;
    }
    ++changes_;
  }
  changed_.notify_one();
}

// Waits briefly for a page to finish, then advances `done` over the pages of
// the list whose work is over and takes their notes.  Returns a failure that
// ends the run.
int DomainConversionRun::CollectReportable(int* done, std::vector<PageNote>* notes) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait_for(lock, std::chrono::milliseconds(kHeartbeatMs / 2),
                    [this] { return changes_ != changes_seen_; });
  changes_seen_ = changes_;
  if (fatal_failure_ != PDF_OK) return fatal_failure_;
  while (*done < static_cast<int>(list_pages_.size()) && states_[list_pages_[*done]] != kPending) {
    TakeNote(list_pages_[*done], notes);
    ++*done;
  }
  return PDF_OK;
}

// Moves the note of `page`, if any, to `notes`; a page is told once however
// often the list names it.  The caller holds the lock.
void DomainConversionRun::TakeNote(int page, std::vector<PageNote>* notes) {
  PageNote& note = notes_[page];
  if (note.note == 0) return;
  notes->push_back(note);
  note.note = 0;
}

void DomainConversionRun::CallPageNotes(const std::vector<PageNote>& notes) {
  if (request_.page_note == nullptr) return;
  for (const PageNote& note : notes) request_.page_note(request_.context, note.page, note.note, note.value);
}

// After a stop or a failure that ended the run, pages finished but not yet
// reported still get their notes.  The workers have ended.
void DomainConversionRun::CallRemainingPageNotes() {
  std::vector<PageNote> notes;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (int page : unique_pages_) TakeNote(page, &notes);
  }
  CallPageNotes(notes);
}

bool DomainConversionRun::CallProgress(int done) {
  if (request_.progress == nullptr) return true;
  return request_.progress(request_.context, done, static_cast<int>(list_pages_.size())) != -2;
}

int DomainConversionRun::ReportUntilDone() {
  using Clock = std::chrono::steady_clock;
  const int total = static_cast<int>(list_pages_.size());
  if (!CallProgress(0)) return PDF_ERR_CANCELLED;
  Clock::time_point last_call = Clock::now();
  int reported = 0;
  std::vector<PageNote> notes;
  while (reported < total) {
    int done = reported;
    notes.clear();
    const int fatal = CollectReportable(&done, &notes);
    if (fatal != PDF_OK) return fatal;
    CallPageNotes(notes);
    while (reported < done) {
      if (!CallProgress(++reported)) return PDF_ERR_CANCELLED;
      last_call = Clock::now();
    }
    if (StopRequested()) return PDF_ERR_CANCELLED;
    if (reported < total && Clock::now() - last_call >= std::chrono::milliseconds(kHeartbeatMs)) {
      if (!CallProgress(reported)) return PDF_ERR_CANCELLED;
      last_call = Clock::now();
    }
  }
  return PDF_OK;
}
