#include "domain/service/domain_pdf_document.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

extern "C" {
#include <mupdf/pdf.h>
}

#include "domain/service/domain_page_tree.h"
#include "domain/service/domain_pdf_context.h"
#include "domain/service/domain_pdf_file_stream.h"
#include "domain/service/pdf_service.h"

namespace {

// The result for what MuPDF threw: a stop wins over the error it caused
// (an interrupted context fails its reads and allocations).
int ResultForCaught(fz_context* ctx, int otherwise) {
  const int caught = fz_caught(ctx);
  const DomainPdfContext* guard = DomainPdfContext::Of(ctx);
  if (caught == FZ_ERROR_ABORT || (guard != nullptr && guard->IsInterrupted())) return PDF_ERR_CANCELLED;
  return caught == FZ_ERROR_MEMORY ? PDF_ERR_INTERNAL : otherwise;
}

}  // namespace

DomainPdfDocument::DomainPdfDocument(fz_context* ctx) : ctx_(ctx), doc_(nullptr), page_count_(0), tree_damaged_(false) {}

DomainPdfDocument::~DomainPdfDocument() {
  if (doc_ != nullptr) fz_drop_document(ctx_, doc_);
}

int DomainPdfDocument::CheckFile(const std::string& path_utf8) {
  struct stat info;
  if (::stat(path_utf8.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return PDF_ERR_NO_FILE;
  FILE* file = Utf8Fopen(path_utf8.c_str(), "rb");
  if (file == nullptr) return PDF_ERR_NO_FILE;
  std::fclose(file);
  return PDF_OK;
}

// A file that MuPDF could not make a document of is called no PDF at all
// when it lacks the header too (readers accept it anywhere in the first
// kilobyte), and a damaged PDF when it has one.
int DomainPdfDocument::ClassifyUnreadable(const std::string& path_utf8) {
  FILE* file = Utf8Fopen(path_utf8.c_str(), "rb");
  if (file == nullptr) return PDF_ERR_NO_FILE;
  char head[1024];
  const size_t got = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  return std::string(head, got).find("%PDF-") == std::string::npos ? PDF_ERR_NOT_PDF : PDF_ERR_DAMAGED;
}

int DomainPdfDocument::Open(const std::string& path_utf8, const std::string& password) {
  if (ctx_ == nullptr) return PDF_ERR_INTERNAL;
  if (doc_ != nullptr) {
    fz_drop_document(ctx_, doc_);
    doc_ = nullptr;
    page_count_ = 0;
    tree_damaged_ = false;
  }
  const int checked = CheckFile(path_utf8);
  if (checked != PDF_OK) return checked;

  // Whatever the first bytes say: MuPDF rebuilds a PDF whose header or
  // cross-reference table is missing or damaged, as other readers do.
  int result = PDF_OK;
  fz_stream* file = nullptr;
  pdf_document* doc = nullptr;
  fz_var(file);
  fz_var(doc);
  fz_try(ctx_) {
    file = DomainPdfFileStream::Open(ctx_, path_utf8);
    doc = pdf_open_document_with_stream(ctx_, file);
    if (pdf_needs_password(ctx_, doc) &&
        (password.empty() || pdf_authenticate_password(ctx_, doc, password.c_str()) == 0)) {
      result = PDF_ERR_PASSWORD;
    } else {
      const DomainPageTree::Count pages = DomainPageTree::CheckAndCorrect(ctx_, doc);
      tree_damaged_ = pages.claimed != pages.found;
      page_count_ = fz_count_pages(ctx_, reinterpret_cast<fz_document*>(doc));
      if (page_count_ <= 0) result = PDF_ERR_DAMAGED;
    }
  }
  fz_always(ctx_) fz_drop_stream(ctx_, file);
  fz_catch(ctx_) result = ResultForCaught(ctx_, PDF_ERR_DAMAGED);

  if (result == PDF_OK) {
    doc_ = reinterpret_cast<fz_document*>(doc);
    return PDF_OK;
  }
  pdf_drop_document(ctx_, doc);
  page_count_ = 0;
  tree_damaged_ = false;
  return result == PDF_ERR_DAMAGED ? ClassifyUnreadable(path_utf8) : result;
}

bool DomainPdfDocument::PageSize(int page_index, double* width_pt, double* height_pt) {
  fz_rect bounds;
  if (!LoadBounds(page_index, &bounds)) return false;
  *width_pt = bounds.x1 - bounds.x0;
  *height_pt = bounds.y1 - bounds.y0;
  return true;
}

bool DomainPdfDocument::LoadBounds(int page_index, fz_rect* bounds) {
  if (doc_ == nullptr || page_index < 0 || page_index >= page_count_) return false;
  bool loaded = true;
  fz_page* page = nullptr;
  fz_var(page);
  fz_try(ctx_) {
    page = fz_load_page(ctx_, doc_, page_index);
    *bounds = fz_bound_page(ctx_, page);
  }
  fz_always(ctx_) fz_drop_page(ctx_, page);
  fz_catch(ctx_) loaded = false;
  return loaded;
}

bool DomainPdfDocument::PageBounds(int page_index, fz_rect* bounds) {
  return LoadBounds(page_index, bounds) && !fz_is_empty_rect(*bounds);
}

fz_irect DomainPdfDocument::PixelBox(const fz_rect& bounds, double zoom) {
  const float scale = static_cast<float>(zoom);
  return fz_round_rect(fz_transform_rect(bounds, fz_scale(scale, scale)));
}

double DomainPdfDocument::FitZoom(const fz_rect& bounds, int fit_width, int fit_height) {
  const double width = bounds.x1 - bounds.x0;
  const double height = bounds.y1 - bounds.y0;
  double zoom = 0;
  if (fit_width > 0 && width > 0) zoom = fit_width / width;
  if (fit_height > 0 && height > 0) zoom = zoom > 0 ? std::min(zoom, fit_height / height) : fit_height / height;
  return zoom;
}

double DomainPdfDocument::CappedZoom(double zoom, double width_pt, double height_pt, double max_side) {
  if (width_pt <= 0 || height_pt <= 0) return zoom;
  double capped = zoom;
  const double pixels = width_pt * capped * height_pt * capped;
  if (pixels > kMaxPixels) capped *= std::sqrt(kMaxPixels / pixels);
  const double longest = std::max(width_pt, height_pt) * capped;
  if (longest > max_side) capped *= max_side / longest;
  if (capped >= zoom) return zoom;
  // The epsilon keeps an exact fit (50 dpi for a 200-inch page) from
  // rounding down to the next whole number.
  const double whole_dpi = std::floor(capped * 72.0 + 1e-6);
  return whole_dpi >= 1 ? whole_dpi / 72.0 : capped;
}

// A pixmap for `box`; with `storage`, one that borrows its samples so that
// a worker renders page after page into the same memory instead of mapping
// and faulting in fresh pages for every one.  Its rows are laid out as a
// PNG data stream wants them: one spare byte before each row.
fz_pixmap* DomainPdfDocument::NewPixmap(const fz_irect& box, std::vector<unsigned char>* storage) {
  fz_colorspace* colours = gray_ ? fz_device_gray(ctx_) : bgr_ ? fz_device_bgr(ctx_) : fz_device_rgb(ctx_);
  const int alpha = alpha_ ? 1 : 0;
  if (storage == nullptr) return fz_new_pixmap_with_bbox(ctx_, colours, box, nullptr, alpha);
  const int width = box.x1 - box.x0;
  const int height = box.y1 - box.y0;
  const int channels = (gray_ ? 1 : 3) + alpha;
  const size_t stride = static_cast<size_t>(width) * channels + 1;
  const size_t needed = stride * static_cast<size_t>(height);
  // Called inside MuPDF's error handling, which a C++ exception must not
  // cross (it would leave the context's error stack pointing at a dead
  // frame): running out of memory becomes MuPDF's own error.
  bool grown = true;
  try {
    if (storage->size() < needed) storage->resize(needed);
  } catch (const std::bad_alloc&) {
    grown = false;
  }
  if (!grown) fz_throw(ctx_, FZ_ERROR_MEMORY, "no memory for the page");
  fz_pixmap* pixmap = fz_new_pixmap_with_data(ctx_, colours, width, height, nullptr, alpha,
                                              static_cast<int>(stride), storage->data() + 1);
  pixmap->x = box.x0;
  pixmap->y = box.y0;
  return pixmap;
}

fz_pixmap* DomainPdfDocument::RenderOrThrow(fz_page* page, double zoom, fz_cookie* cookie,
                                            std::vector<unsigned char>* storage, double* zoom_used,
                                            bool* lowered) {
  fz_pixmap* pixmap = nullptr;
  fz_device* device = nullptr;
  fz_var(pixmap);
  fz_var(device);
  fz_try(ctx_) {
    const fz_rect bounds = fz_bound_page(ctx_, page);
    if (fz_is_empty_rect(bounds)) fz_throw(ctx_, FZ_ERROR_GENERIC, "page has no area");
    const double fit = FitZoom(bounds, fit_width_, fit_height_);
    const double wanted = fit > 0 ? fit : zoom;
    const double capped = CappedZoom(wanted, bounds.x1 - bounds.x0, bounds.y1 - bounds.y0, max_side_);
    if (zoom_used != nullptr) *zoom_used = capped;
    if (lowered != nullptr) *lowered = capped < wanted;
    const float scale = static_cast<float>(capped);
    const fz_matrix ctm = fz_scale(scale, scale);
    fz_irect box = PixelBox(bounds, capped);
    // A page box that does not start on a whole pixel may round one pixel
    // past the fit box: that sliver is left out.
    if (fit_width_ > 0) box.x1 = std::min(box.x1, box.x0 + fit_width_);
    if (fit_height_ > 0) box.y1 = std::min(box.y1, box.y0 + fit_height_);
    pixmap = NewPixmap(box, storage);
    if (alpha_) {
      fz_clear_pixmap(ctx_, pixmap);
    } else {
      fz_clear_pixmap_with_value(ctx_, pixmap, 0xff);
    }
    device = fz_new_draw_device(ctx_, fz_identity, pixmap);
    fz_run_page(ctx_, page, device, ctm, cookie);
    fz_close_device(ctx_, device);
    if (cookie != nullptr && cookie->abort) fz_throw(ctx_, FZ_ERROR_ABORT, "stopped");
  }
  fz_always(ctx_) fz_drop_device(ctx_, device);
  fz_catch(ctx_) {
    fz_drop_pixmap(ctx_, pixmap);
    fz_rethrow(ctx_);
  }
  return pixmap;
}

int DomainPdfDocument::RenderPage(int page_index, double zoom, fz_cookie* cookie, DomainPixmapPtr* out,
                                  std::vector<unsigned char>* storage, double* zoom_used, bool* lowered) {
  if (doc_ == nullptr || page_index < 0 || page_index >= page_count_ || zoom <= 0) {
    return PDF_ERR_RENDER;
  }
  out->reset();  // it may borrow the storage's samples
  // A page the page tree cannot give is told apart from one whose contents
  // fail to draw.
  fz_page* page = nullptr;
  fz_var(page);
  DomainPdfContext* guard = DomainPdfContext::Of(ctx_);
  if (guard != nullptr) guard->ClearBudgetExceeded();
  fz_try(ctx_) page = fz_load_page(ctx_, doc_, page_index);
  fz_catch(ctx_) return BudgetResult(ResultForCaught(ctx_, PDF_ERR_PAGE_TREE));

  fz_pixmap* pixmap = nullptr;
  int result = PDF_OK;
  fz_var(pixmap);
  fz_var(result);
  fz_try(ctx_) pixmap = RenderOrThrow(page, zoom, cookie, storage, zoom_used, lowered);
  fz_always(ctx_) fz_drop_page(ctx_, page);
  fz_catch(ctx_) result = ResultForCaught(ctx_, PDF_ERR_RENDER);
  if (result == PDF_OK && cookie != nullptr && cookie->abort) result = PDF_ERR_CANCELLED;
  // MuPDF leaves out a part of a page it has no memory for and draws the
  // rest; a page that passed its budget fails as a whole instead.
  result = BudgetResult(result);
  if (result != PDF_OK) {
    fz_drop_pixmap(ctx_, pixmap);
    return result;
  }
  *out = DomainPixmapPtr(pixmap, DomainPixmapDeleter{ctx_});
  return PDF_OK;
}

int DomainPdfDocument::BudgetResult(int result) const {
  const DomainPdfContext* guard = DomainPdfContext::Of(ctx_);
  if (result == PDF_ERR_CANCELLED || guard == nullptr || !guard->BudgetExceeded()) return result;
  return PDF_ERR_PAGE_MEMORY;
}
