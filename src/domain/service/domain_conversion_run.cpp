#include "domain/service/domain_conversion_run.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <exception>
#include <functional>

#include "domain/service/domain_atomic_output_file.h"
#include "domain/service/domain_file_name.h"
#include "domain/service/domain_image_encoder.h"
#include "domain/service/domain_joined_image.h"
#include "domain/service/domain_mono_converter.h"
#include "domain/service/domain_multipage_tiff.h"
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
bool IsPageFailure(int result) {
  return result == PDF_ERR_RENDER || result == PDF_ERR_PAGE_TREE || result == PDF_ERR_PAGE_MEMORY ||
         result == PDF_ERR_PAGE_TIME;
}

int NoteFor(int result) {
  switch (result) {
    case PDF_ERR_PAGE_TREE: return PDF_NOTE_NOT_IN_PAGE_TREE;
    case PDF_ERR_PAGE_MEMORY: return PDF_NOTE_MEMORY_BUDGET;
    case PDF_ERR_PAGE_TIME: return PDF_NOTE_TIME_BUDGET;
    default: return PDF_NOTE_NOT_RENDERED;
  }
}

// Failures after which further pages cannot succeed either.
bool EndsTheRun(int result) { return result != PDF_OK && !IsPageFailure(result) && result != PDF_ERR_CANCELLED; }

// MuPDF draws with premultiplied alpha; image files store it straight.
void Unpremultiply(const DomainImageView& view) {
  const int colours = view.channels - 1;
  for (int y = 0; y < view.height; ++y) {
    unsigned char* pixel = const_cast<unsigned char*>(view.Row(y));
    for (int x = 0; x < view.width; ++x, pixel += view.channels) {
      const int alpha = pixel[colours];
      if (alpha == 0 || alpha == 255) continue;
      for (int c = 0; c < colours; ++c) pixel[c] = static_cast<unsigned char>((pixel[c] * 255 + alpha / 2) / alpha);
    }
  }
}

// Passes the single file's turn on when a worker is done with it, also
// when an exception leaves early.
class TurnPasser {
 public:
  explicit TurnPasser(std::function<void()> pass) : pass_(std::move(pass)) {}
  ~TurnPasser() { pass_(); }
  TurnPasser(const TurnPasser&) = delete;
  TurnPasser& operator=(const TurnPasser&) = delete;

 private:
  std::function<void()> pass_;
};

}  // namespace

DomainConversionRun::DomainConversionRun(const DomainConversionRequest& request)
    : request_(request),
      page_count_(0),
      next_work_(0),
      page_failure_(PDF_OK),
      fatal_failure_(PDF_OK),
      changes_(0),
      changes_seen_(0),
      stopping_(false),
      cut_off_(false) {
  if (request_.page_timeout <= 0) request_.page_timeout = PDF_DEFAULT_PAGE_TIMEOUT;
  if (request_.memory_budget_mb <= 0) request_.memory_budget_mb = PDF_DEFAULT_MEMORY_BUDGET_MB;
}

DomainConversionRun::~DomainConversionRun() { EndWorkers(); }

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
  encoder_ = DomainImageEncoder::ForFormat(request_.format, request_.jpeg_quality, request_.lossless);
  if (!encoder_) return PDF_ERR_FORMAT;
  if (request_.page_layout == PDF_LAYOUT_MULTIPAGE && request_.format != PDF_FORMAT_TIF) return PDF_ERR_OPTIONS;
  if (request_.page_layout < PDF_LAYOUT_SEPARATE || request_.page_layout > PDF_LAYOUT_JOINED) return PDF_ERR_OPTIONS;
  ChoosePixels();
  memory_budget_ = DomainPdfContext::MemoryBudgetFor(static_cast<size_t>(request_.memory_budget_mb) << 20,
                                                     WorkerCount());
  DomainPdfContext context(memory_budget_);
  if (context.Get() == nullptr) return PDF_ERR_INTERNAL;
  // Nothing is under way yet: a stop ends the opening at once.
  context.InterruptWhile(&stop_requested_);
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
  request_.fit_width = std::max(0, request_.fit_width);
  request_.fit_height = std::max(0, request_.fit_height);
  if (request_.page_layout == PDF_LAYOUT_SEPARATE) return PDF_OK;
  SetUpDocument(&document);
  return PrepareSingleFile(&document);
}

// What the pages are rendered as: gray for gray and black-and-white (JPEG
// and WebP keep black and white as gray), an alpha channel where the
// format keeps one and the page has colours to show through it.
void DomainConversionRun::ChoosePixels() {
  gray_ = request_.color == PDF_COLOR_GRAY || request_.color == PDF_COLOR_MONO;
  mono_ = request_.color == PDF_COLOR_MONO && encoder_->KeepsBilevel();
  alpha_ = request_.transparent && encoder_->KeepsAlpha() && !mono_ && request_.color != PDF_COLOR_MONO;
}

void DomainConversionRun::SetUpDocument(DomainPdfDocument* document) const {
  document->RenderInBgr(encoder_->WantsBgr() && !gray_);
  document->RenderInGray(gray_);
  document->RenderWithAlpha(alpha_);
  document->SetMaxSide(encoder_->MaxSide());
  // A joined image works out every page's zoom itself.
  if (request_.page_layout != PDF_LAYOUT_JOINED) document->SetFitBox(request_.fit_width, request_.fit_height);
}

int DomainConversionRun::PrepareSingleFile(DomainPdfDocument* document) {
  const std::string extension = encoder_->Extension();
  const std::string name =
      DomainFileName::Shorten(DomainFileName::StemOf(request_.source_utf8),
                              DomainFileName::kMaxBytes - extension.size() - 1) + "." + extension;
  if (request_.page_layout == PDF_LAYOUT_JOINED) {
    const int planned = PlanJoin(document);
    if (planned != PDF_OK) return planned;
  }
  single_file_ = std::make_unique<DomainAtomicOutputFile>(request_.output_dir_utf8 + "/" + name);
  if (!single_file_->Create()) {
    system_error_ = errno;
    return PDF_ERR_WRITE;
  }
  if (request_.page_layout == PDF_LAYOUT_JOINED) return StartJoin();
  tiff_pages_ = std::make_unique<DomainMultipageTiff>();
  codes_ahead_ = mono_;
  return tiff_pages_->Open(single_file_->TempPath(), static_cast<int>(unique_pages_.size())) ? PDF_OK
                                                                                              : PDF_ERR_WRITE;
}

// Every page's zoom in the joined image: the resolution (or the fit box)
// asked for, lowered as a whole when the image would pass 100 megapixels
// or the format's longest side.  A page whose bounds cannot be read keeps
// an empty cell (it cannot be rendered either).
int DomainConversionRun::PlanJoin(DomainPdfDocument* document) {
  const size_t count = unique_pages_.size();
  std::vector<fz_rect> bounds(count, fz_empty_rect);
  std::vector<double> base(count, request_.dpi / 72.0);
  const bool fitted = request_.fit_width > 0 || request_.fit_height > 0;
  for (size_t i = 0; i < count; ++i) {
    if (!document->PageBounds(unique_pages_[i] - 1, &bounds[i])) bounds[i] = fz_empty_rect;
    if (fitted && !fz_is_empty_rect(bounds[i])) {
      base[i] = DomainPdfDocument::FitZoom(bounds[i], request_.fit_width, request_.fit_height);
    }
  }
  joined_ = std::make_unique<DomainJoinedImage>(request_.join_columns, request_.join_gap);
  std::vector<DomainJoinedImage::Size> sizes(count);
  auto measure = [&](double scale) {
    for (size_t i = 0; i < count; ++i) {
      const fz_irect box = DomainPdfDocument::PixelBox(bounds[i], base[i] * scale);
      sizes[i] = fz_is_empty_rect(bounds[i]) ? DomainJoinedImage::Size{0, 0}
                                             : DomainJoinedImage::Size{box.x1 - box.x0, box.y1 - box.y0};
    }
    return joined_->Measure(sizes);
  };
  const double max_side = encoder_->MaxSide();
  auto fits = [&](const DomainJoinedImage::Size& size) {
    return size.width > 0 && size.height > 0 && size.width <= max_side && size.height <= max_side &&
           static_cast<double>(size.width) * size.height <= DomainPdfDocument::kMaxPixels;
  };
  double scale = 1.0;
  DomainJoinedImage::Size size = measure(scale);
  if (size.width <= 0 || size.height <= 0) return PDF_ERR_RENDER;
  if (!fits(size)) {
    join_lowered_ = true;
    double guess = std::min({std::sqrt(DomainPdfDocument::kMaxPixels / (static_cast<double>(size.width) * size.height)),
                             max_side / size.width, max_side / size.height});
    if (fitted) {
      // Pages fitted into a box have zooms of their own: all shrink alike.
      for (scale = guess; scale > 1e-4 && !fits(size = measure(scale)); scale *= 0.99) {
      }
    } else {
      // Whole dots per inch, so that files and messages can state them.
      int dpi = static_cast<int>(std::floor(request_.dpi * guess));
      for (; dpi >= 1 && !fits(size = measure(dpi / static_cast<double>(request_.dpi))); --dpi) {
      }
      scale = dpi / static_cast<double>(request_.dpi);
    }
    if (!fits(size)) return PDF_ERR_TOO_LARGE;
  }
  join_zooms_.resize(count);
  for (size_t i = 0; i < count; ++i) join_zooms_[i] = base[i] * scale;
  join_dpi_ = std::max(1, static_cast<int>(std::lround(join_zooms_[0] * 72.0)));
  joined_->Plan(sizes);
  return PDF_OK;
}

int DomainConversionRun::StartJoin() {
  const DomainJoinedImage::Size size = joined_->Planned();
  const int page_channels = (gray_ ? 1 : 3) + (alpha_ ? 1 : 0);
  DomainImageView shape{nullptr, size.width, size.height, 0, join_dpi_};
  shape.channels = mono_ ? 1 : page_channels;
  shape.bits = mono_ ? 1 : 8;
  shape.bgr = encoder_->WantsBgr() && !gray_;
  std::unique_ptr<DomainRowWriter> writer = encoder_->OpenRows(shape, single_file_->TempPath());
  if (!writer) return PDF_ERR_WRITE;
  joined_->Start(std::move(writer), shape, page_channels, alpha_ ? 0 : 255);
  return PDF_OK;
}

// After the last page: the multi-page TIFF or the joined image is completed
// and takes its name.  A multi-page TIFF without a single page is not made.
bool DomainConversionRun::CommitSingleFile() {
  bool finished = false;
  if (tiff_pages_) {
    if (tiff_pages_->PagesWritten() == 0) return true;
    finished = tiff_pages_->Finish();
  } else if (joined_) {
    finished = joined_->Finish();
  }
  return finished && single_file_->Commit();
}

int DomainConversionRun::Run() {
  if (StopRequested()) return PDF_ERR_CANCELLED;
  const int prepared = Prepare();
  if (prepared != PDF_OK) return prepared;
  StartWorkers(WorkerCount());
  int result = ReportUntilDone();
  if (result == PDF_ERR_CANCELLED) {
    result = EndAfterStop();
  } else {
    EndWorkers();
  }
  CallRemainingPageNotes();
  if (result != PDF_OK) return result;
  int outcome = PDF_OK;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    outcome = page_failure_;
  }
  // Every page went in, also when a stop came while the last ones did.
  if (!single_file_) return outcome;
  errno = 0;
  if (CommitSingleFile()) return outcome;
  system_error_ = errno;
  return PDF_ERR_WRITE;
}

int DomainConversionRun::WorkerCount() const {
  int count = request_.workers;
  if (count <= 0) count = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // Each worker holds a page and a MuPDF context of its own, so the count
  // has a bound, but one high enough that every core of a large machine
  // gets a worker.  Workers beyond the page count would have nothing to do.
  count = std::min(count, kMaxWorkers);
  if (unique_pages_.empty()) return count;
  return std::max(1, std::min(count, static_cast<int>(unique_pages_.size())));
}

void DomainConversionRun::StartWorkers(int count) {
  std::lock_guard<std::mutex> lock(mutex_);
  wanted_workers_ = count;
  for (int i = 0; i < count; ++i) AddWorker();
}

void DomainConversionRun::AddWorker() {
  slots_.emplace_back();
  const int index = static_cast<int>(slots_.size()) - 1;
  // Each worker keeps the run alive for as long as it runs.
  std::shared_ptr<DomainConversionRun> self = shared_from_this();
  workers_.emplace_back([self, index] { self->WorkerLoop(index); });
}

void DomainConversionRun::EndWorkers() {
  std::unique_lock<std::mutex> lock(mutex_);
  stopping_ = true;
  cut_off_ = true;
  for (WorkerSlot& slot : slots_) {
    // MuPDF polls the cookie while it interprets a page; the context fails
    // every read and allocation from now on.
    slot.cookie.abort = 1;
    slot.cut.store(true);
    if (slot.context != nullptr) slot.context->Interrupt();
  }
  // Workers waiting for their turn at the single file give up.
  turn_changed_.notify_all();
  changed_.wait_for(lock, std::chrono::milliseconds(kCutOffWaitMs), [this] {
    // Those given up on already are not waited for again.
    return std::all_of(slots_.begin(), slots_.end(),
                       [](const WorkerSlot& slot) { return slot.ended || slot.abandoned; });
  });
  std::vector<bool> ended;
  for (const WorkerSlot& slot : slots_) ended.push_back(slot.ended);
  lock.unlock();
  for (size_t i = 0; i < workers_.size(); ++i) {
    if (!workers_[i].joinable()) continue;
    // One still inside a step that cannot be interrupted ends on its own;
    // it can no longer write (cut_off_).
    if (ended[i]) {
      workers_[i].join();
    } else {
      workers_[i].detach();
    }
  }
  workers_.clear();
}

int DomainConversionRun::EndAfterStop() {
  using Clock = std::chrono::steady_clock;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    stopping_ = true;
    const Clock::time_point grace_end = Clock::now() + std::chrono::milliseconds(request_.stop_grace_ms);
    auto busy = [this] {
      return std::any_of(slots_.begin(), slots_.end(), [](const WorkerSlot& slot) { return slot.page != 0; });
    };
    while (busy() && Clock::now() < grace_end) {
      CutOffLatePages(Clock::now());
      changed_.wait_until(lock, std::min(grace_end, Clock::now() + std::chrono::milliseconds(kPollMs)));
    }
  }
  EndWorkers();
  return KeepGapFreeStart() ? PDF_OK : PDF_ERR_CANCELLED;
}

bool DomainConversionRun::KeepGapFreeStart() {
  std::lock_guard<std::mutex> lock(mutex_);
  size_t first_open = 0;
  while (first_open < unique_pages_.size() && states_[unique_pages_[first_open]] != kPending) ++first_open;
  for (size_t i = first_open; i < unique_pages_.size(); ++i) {
    const int page = unique_pages_[i];
    // A single file for all pages is only ever named when it is complete.
    if (states_[page] == kWritten && request_.page_layout == PDF_LAYOUT_SEPARATE) {
      const std::string name = ImageFileName(request_.source_utf8, page, page_count_, encoder_->Extension());
      ::unlink((request_.output_dir_utf8 + "/" + name).c_str());
    }
    states_[page] = kPending;
    notes_[page].note = 0;
  }
  return first_open == unique_pages_.size();
}

void DomainConversionRun::WorkerLoop(int worker_index) {
  WorkerSlot* slot = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    slot = &slots_[worker_index];
  }
  // Out of memory anywhere here must not end the thread (and the process):
  // the worker reports it as a failed page instead.
  try {
    DomainPdfContext context(memory_budget_);
    struct Registration {
      DomainConversionRun* run;
      WorkerSlot* slot;
      Registration(DomainConversionRun* r, WorkerSlot* s, DomainPdfContext* context) : run(r), slot(s) {
        std::lock_guard<std::mutex> lock(run->mutex_);
        slot->context = context;
        if (run->cut_off_) context->Interrupt();
      }
      ~Registration() {
        std::lock_guard<std::mutex> lock(run->mutex_);
        slot->context = nullptr;
      }
    } registration(this, slot, &context);
    DomainPdfDocument document(context.Get());
    const int opened =
        context.Get() == nullptr ? PDF_ERR_INTERNAL : document.Open(request_.source_utf8, request_.password);
    if (opened == PDF_OK) {
      SetUpDocument(&document);
      ConvertPages(slot, &document);
    } else if (opened != PDF_ERR_CANCELLED) {
      // The file changed or vanished since it was checked.
      FinishPage(slot, 0, opened, PageNote{0, 0, 0});
    }
  } catch (const std::exception&) {
    FinishPage(slot, 0, PDF_ERR_INTERNAL, PageNote{0, 0, 0});
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    slot->ended = true;
  }
  changed_.notify_all();
}

void DomainConversionRun::ConvertPages(WorkerSlot* slot, DomainPdfDocument* document) {
  WorkerStorage storage;
  int page = 0;
  size_t index = 0;
  while (TakeNextPage(slot, &page, &index)) {
    int result = PDF_ERR_INTERNAL;
    int error = 0;
    PageNote note{page, 0, 0};
    // An exception must not end the thread (and the process); out of
    // memory while encoding ends the run instead.
    try {
      DomainPixmapPtr pixmap(nullptr, DomainPixmapDeleter{nullptr});
      DomainImageView view{nullptr, 0, 0, 0, 0};
      result = RenderForOutput(document, page, index, slot, &storage, &pixmap, &view, &note);
      if (codes_ahead_) {
        // Finished there, in its turn or when it is cut off.
        CodeAndHandIn(slot, index, result == PDF_OK ? &view : nullptr, result, note);
        continue;
      }
      if (request_.page_ready) request_.page_ready(page);
      if (request_.page_layout != PDF_LAYOUT_SEPARATE) {
        result = WriteInTurn(index, result == PDF_OK ? &view : nullptr, result, &error);
      } else if (result == PDF_OK) {
        result = WritePageFile(slot, page, view, &error);
      }
    } catch (const std::exception&) {
      result = PDF_ERR_INTERNAL;
    }
    FinishPage(slot, page, result, note, error);
  }
}

bool DomainConversionRun::TakeNextPage(WorkerSlot* slot, int* page, size_t* index) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (stopping_ || slot->abandoned || next_work_ >= unique_pages_.size()) return false;
  *index = next_work_;
  *page = unique_pages_[next_work_++];
  slot->page = *page;
  slot->started = std::chrono::steady_clock::now();
  slot->drawing = true;
  slot->timed_out = false;
  slot->cookie.abort = 0;
  slot->cut.store(false);
  if (slot->context != nullptr) {
    slot->context->ClearInterrupt();
    slot->context->ClearBudgetExceeded();
  }
  return true;
}

int DomainConversionRun::RenderForOutput(DomainPdfDocument* document, int page, size_t index, WorkerSlot* slot,
                                         WorkerStorage* storage, DomainPixmapPtr* pixmap, DomainImageView* view,
                                         PageNote* note) {
  double zoom_used = 0;
  bool lowered = false;
  const double zoom = joined_ ? join_zooms_[index] : request_.dpi / 72.0;
  const int rendered =
      document->RenderPage(page - 1, zoom, &slot->cookie, pixmap, &storage->pixels, &zoom_used, &lowered);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    slot->drawing = false;
  }
  if (rendered != PDF_OK) return rendered;
  // The image records the resolution it really has, which the pixel cap
  // may have lowered.
  const int dpi = std::max(1, static_cast<int>(std::lround(zoom_used * 72.0)));
  if (lowered || join_lowered_) {
    note->note = join_lowered_ ? PDF_NOTE_JOINED_LOWER_RESOLUTION : PDF_NOTE_LOWER_RESOLUTION;
    note->value = dpi;
  }
  fz_pixmap* pix = pixmap->get();
  fz_context* ctx = pixmap->get_deleter().ctx;
  *view = DomainImageView{fz_pixmap_samples(ctx, pix), fz_pixmap_width(ctx, pix), fz_pixmap_height(ctx, pix),
                          fz_pixmap_stride(ctx, pix), dpi};
  view->channels = fz_pixmap_components(ctx, pix);
  view->bgr = fz_pixmap_colorspace(ctx, pix) == fz_device_bgr(ctx);
  view->stop = &slot->cut;
  // Drawn into the worker's storage, every row after a spare byte: the PNG
  // encoder works in place there instead of copying the page.
  if (fz_pixmap_samples(ctx, pix) == storage->pixels.data() + 1) view->png_stream = storage->pixels.data();
  if (alpha_) Unpremultiply(*view);
  // A joined image turns into black and white band by band.
  if (mono_ && !joined_) *view = DomainMonoConverter::Convert(*view, DomainMonoConverter::Method::kAuto, &storage->mono);
  return PDF_OK;
}

int DomainConversionRun::WritePageFile(WorkerSlot* slot, int page, const DomainImageView& view, int* error) {
  const std::string name = ImageFileName(request_.source_utf8, page, page_count_, encoder_->Extension());
  DomainAtomicOutputFile file(request_.output_dir_utf8 + "/" + name);
  // errno is taken at once, before the file's clean-up can change it: it
  // tells a full disk from other trouble.
  errno = 0;
  const bool encoded = file.Create() && encoder_->Write(view, file.TempPath());
  const int write_error = errno;
  // A page cut off meanwhile never appears, however far it got.
  std::lock_guard<std::mutex> lock(mutex_);
  if (cut_off_ || slot->abandoned) return PDF_ERR_CANCELLED;
  if (!encoded) {
    *error = write_error;
    return PDF_ERR_WRITE;
  }
  errno = 0;
  if (file.Commit()) return PDF_OK;
  *error = errno;
  return PDF_ERR_WRITE;
}

int DomainConversionRun::WriteInTurn(size_t index, const DomainImageView* view, int result, int* error) {
  if (!WaitForTurn(index)) return PDF_ERR_CANCELLED;
  TurnPasser passer([this] { PassTurn(); });
  if (result == PDF_ERR_CANCELLED) return result;
  bool written = true;
  errno = 0;
  if (tiff_pages_ && view != nullptr) written = tiff_pages_->Append(*view);
  if (joined_) written = joined_->Place(index, view);  // no page: an empty cell
  if (!written) *error = errno;
  return written ? result : PDF_ERR_WRITE;
}

bool DomainConversionRun::WaitForTurn(size_t index) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Pages under way at a stop still go in, in their turn, until they are
  // cut off.
  turn_changed_.wait(lock, [this, index] { return cut_off_ || turn_ == index; });
  return !cut_off_;
}

void DomainConversionRun::PassTurn() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++turn_;
  }
  turn_changed_.notify_all();
}

void DomainConversionRun::CodeAndHandIn(WorkerSlot* slot, size_t index, const DomainImageView* view, int result,
                                        PageNote note) {
  WaitingPage ready{note.page, result, note, {}};
  if (view != nullptr && !DomainTiffEncoder::CodeFaxPage(*view, &ready.coded)) ready.result = PDF_ERR_CANCELLED;
  if (request_.page_ready) request_.page_ready(ready.page);
  HandIn(slot, index, std::move(ready));
}

void DomainConversionRun::HandIn(WorkerSlot* slot, size_t index, WaitingPage ready) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (ready.result == PDF_ERR_CANCELLED && slot->timed_out && !cut_off_) ready.result = PDF_ERR_PAGE_TIME;
  const size_t room = kWaitingPagesPerWorker * static_cast<size_t>(std::max(1, wanted_workers_));
  turn_changed_.wait(lock, [&] { return cut_off_ || turn_ == index || waiting_.size() < room; });
  if (!cut_off_ && turn_ != index) {
    waiting_.emplace(index, std::move(ready));
  } else if (!cut_off_) {
    // The slot stays busy meanwhile, so that after a stop the pages that
    // can still go in do so within the grace.
    lock.unlock();
    AddFromTurn(std::move(ready));
    lock.lock();
  }
  // (Cut off: the page is not in the file and stays pending.)
  FreeSlot(slot);
  ++changes_;
  lock.unlock();
  changed_.notify_all();
}

void DomainConversionRun::AddFromTurn(WaitingPage page) {
  for (;;) {
    int result = page.result;
    int error = 0;
    if (result == PDF_OK) {
      errno = 0;
      if (!tiff_pages_->Append(page.coded)) {
        result = PDF_ERR_WRITE;
        error = errno;
      }
    }
    bool more = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      RecordPage(page.page, result, page.note, error);
      ++turn_;
      const auto next = waiting_.find(turn_);
      more = !cut_off_ && next != waiting_.end();
      if (more) {
        page = std::move(next->second);
        waiting_.erase(next);
      }
    }
    // A turn passed and maybe room made for a waiting page.
    turn_changed_.notify_all();
    changed_.notify_all();
    if (!more) return;
  }
}

void DomainConversionRun::FinishPage(WorkerSlot* slot, int page, int result, PageNote note, int error) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Its page was given up on already.
    if (slot->abandoned) return;
    if (result == PDF_ERR_CANCELLED && slot->timed_out && !cut_off_) result = PDF_ERR_PAGE_TIME;
    FreeSlot(slot);
    RecordPage(page, result, note, error);
  }
  changed_.notify_all();
}

void DomainConversionRun::FreeSlot(WorkerSlot* slot) {
  if (slot->abandoned) return;
  slot->page = 0;
  slot->drawing = false;
}

void DomainConversionRun::RecordPage(int page, int result, PageNote note, int error) {
  if (IsPageFailure(result)) {
    note.note = NoteFor(result);
    note.value = result == PDF_ERR_PAGE_TIME     ? request_.page_timeout
                 : result == PDF_ERR_PAGE_MEMORY ? static_cast<int>(memory_budget_ >> 20)
                                                 : 0;
  }
  // A page cut off by a stop is not done: it stays pending.
  if (page > 0 && result != PDF_ERR_CANCELLED) {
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

void DomainConversionRun::CutOffLatePages(std::chrono::steady_clock::time_point now) {
  const auto budget = std::chrono::seconds(request_.page_timeout);
  int live = 0;
  int stuck = 0;
  for (WorkerSlot& slot : slots_) {
    if (slot.page != 0 && slot.drawing && !slot.timed_out && now - slot.started >= budget) {
      slot.timed_out = true;
      slot.cut_at = now;
      slot.cookie.abort = 1;
      if (slot.context != nullptr) slot.context->Interrupt();
    } else if (slot.page != 0 && slot.timed_out && request_.page_layout == PDF_LAYOUT_SEPARATE &&
               now - slot.cut_at >= std::chrono::milliseconds(kCutOffWaitMs)) {
      // (A page of a single file holds its turn: it is waited for.)
      Abandon(&slot);
    }
    if (!slot.ended) ++(slot.abandoned ? stuck : live);
  }
  // Workers left behind count against the pool, so that a file of such
  // pages cannot start one thread after another.
  if (!stopping_ && live < wanted_workers_ && stuck <= wanted_workers_ && next_work_ < unique_pages_.size())
    AddWorker();
}

void DomainConversionRun::Abandon(WorkerSlot* slot) {
  const int page = slot->page;
  slot->abandoned = true;
  slot->cut.store(true);
  slot->page = 0;
  states_[page] = kFailed;
  notes_[page] = PageNote{page, PDF_NOTE_TIME_BUDGET, request_.page_timeout};
  if (page_failure_ == PDF_OK) page_failure_ = PDF_ERR_PAGE_TIME;
  ++changes_;
}

// Waits briefly for a page to finish, then advances `done` over the pages of
// the list whose work is over and takes their notes.  Returns a failure that
// ends the run.
int DomainConversionRun::CollectReportable(int* done, std::vector<PageNote>* notes) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait_for(lock, std::chrono::milliseconds(kPollMs), [this] { return changes_ != changes_seen_; });
  changes_seen_ = changes_;
  CutOffLatePages(std::chrono::steady_clock::now());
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
