// The C entries of the conversion service; the work is done by the Domain*
// classes of this folder.  No C++ exception leaves these functions.
#include "domain/service/pdf_service.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <string>

#include "domain/service/domain_conversion_run.h"
#include "domain/service/domain_image_encoder.h"
#include "domain/service/domain_pdf_context.h"
#include "domain/service/domain_pdf_document.h"
#include "domain/service/domain_text_mark.h"

// A document kept open with the context it was opened on.
struct PdfDocumentHandle {
  // Locked by RenderDocumentPageEntry for the whole render, so calls on one handle from several
  // threads run one after another instead of using the context at the same time.
  std::mutex mutex;
  // Must stay declared before the document: members are built in declaration order and destroyed
  // in reverse, so the document is made from a live context and is gone before the context ends.
  DomainPdfContext context;
  DomainPdfDocument document{context.Get()};
};

// Wraps MuPDF's cookie so callers hold an opaque pointer; the empty braces zero it, so abort
// starts at 0 and a render runs until AbortRenderEntry sets it.
struct PdfRenderCookie {
  fz_cookie cookie = {};
};

namespace {

// Divided by 72 points per inch to get the zoom: 96 / 72 gives about 1.33 pixels per point when no
// box is given.
constexpr double kPreviewDpi = 96.0;
// Without a box, a poster-sized page is still kept to a size a preview pane
// can use instead of hundreds of megabytes.
constexpr double kPreviewMaxSide = 4096.0;

// Put into service->impl by CreatePdf2xxService and deleted by FreePdf2xxService; none of the
// entries below reads it.
struct InspectionState {
  std::string folder;  // where the program is installed; kept for diagnostics
};

// Takes no service argument: the request goes to DomainConversionRun's static RequestStop, with
// any nonzero value passed as true and zero as false.
void CancelEntry(int stop) { DomainConversionRun::RequestStop(stop != 0); }

// Reaches the contexts that called InterruptOnInterruptAll: each InspectionContext, and each
// document handle's context.
void InterruptInspectionsEntry() { DomainPdfContext::InterruptAll(); }

// The context of one inspection: ended by interrupt_inspections.
struct InspectionContext : DomainPdfContext {
  // Registers in the constructor, so an inspection can be interrupted from the moment its context
  // exists, before the document is even opened.
  InspectionContext() { InterruptOnInterruptAll(); }
};

PdfOpenResult OpenCheckEntry(Pdf2xxService*, const char* path_utf8) {
  // Starts as not readable with the missing-file code, which is what a null path returns.
  PdfOpenResult result = {0, PDF_ERR_NO_FILE};
  if (path_utf8 == nullptr) return result;
  try {
    InspectionContext context;
    DomainPdfDocument document(context.Get());
    result.error = document.Open(path_utf8);
    double width = 0;
    double height = 0;
    // Readable means the first page loads too, not just the trailer.
    if (result.error == PDF_OK && !document.PageSize(0, &width, &height)) result.error = PDF_ERR_DAMAGED;
  } catch (const std::exception&) {
    // Any standard exception, such as a failed allocation, becomes the internal-failure code and
    // leaves readable at 0.
    result.error = PDF_ERR_INTERNAL;
  }
  result.readable = result.error == PDF_OK ? 1 : 0;
  return result;
}

// Returns the page count or the negated error code, e.g. a wrong password gives -PDF_ERR_PASSWORD;
// the damage flag is cleared first, so it reads 0 whenever the count fails.
int PageCountCheckedEntry(Pdf2xxService*, const char* path_utf8, const char* password, int* tree_damaged) {
  if (tree_damaged != nullptr) *tree_damaged = 0;
  if (path_utf8 == nullptr) return -PDF_ERR_NO_FILE;
  try {
    InspectionContext context;
    DomainPdfDocument document(context.Get());
    // A null password becomes an empty string before it reaches Open.
    const int opened = document.Open(path_utf8, password != nullptr ? password : "");
    if (opened != PDF_OK) return -opened;
    if (tree_damaged != nullptr) *tree_damaged = document.PageTreeDamaged() ? 1 : 0;
    return document.PageCount();
  } catch (const std::exception&) {
    return -PDF_ERR_INTERNAL;
  }
}

// The same count without the damage flag: null for tree_damaged makes the checked entry skip it.
int PageCountWithPasswordEntry(Pdf2xxService* service, const char* path_utf8, const char* password) {
  return PageCountCheckedEntry(service, path_utf8, password, nullptr);
}

// The int argument is ignored and no password is used.
int PageCountEntry(Pdf2xxService* service, const char* path_utf8, int) {
  return PageCountWithPasswordEntry(service, path_utf8, nullptr);
}

// Pixels per point that fit the page into the box; a box side of 0 does not
// constrain, and no box at all means the preview resolution.
double PreviewZoom(double width_pt, double height_pt, int max_width, int max_height) {
  double zoom = 0;
  if (max_width > 0) zoom = max_width / width_pt;
  // Fitting both sides takes the smaller zoom: a 612 x 792 pt page in an 800 x 600 box gives
  // min(1.31, 0.76) = 0.76; with only the width set it stays 1.31.
  if (max_height > 0) zoom = zoom > 0 ? std::min(zoom, max_height / height_pt) : max_height / height_pt;
  if (zoom > 0) return zoom;
  // Without a box the smaller of preview dpi and side cap wins: a 792 pt page gets 1.33, while a
  // 10000 pt poster gets 4096 / 10000 = 0.41, so its longer side comes to 4096 pixels.
  return std::min(kPreviewDpi / 72.0, kPreviewMaxSide / std::max(width_pt, height_pt));
}

// The pixmap's pixels as tightly packed RGB rows in malloc'd memory.  A
// picture fitted into a box may come out one pixel over it (a page box that
// does not start on a whole pixel); that sliver is left out.
unsigned char* CopyToMalloc(fz_context* ctx, fz_pixmap* pixmap, int max_width, int max_height, int* out_width,
                            int* out_height) {
  int width = fz_pixmap_width(ctx, pixmap);
  int height = fz_pixmap_height(ctx, pixmap);
  // Clipping to the box drops the one-pixel sliver; a side of 0 leaves that side as rendered.
  if (max_width > 0) width = std::min(width, max_width);
  if (max_height > 0) height = std::min(height, max_height);
  // Three bytes per pixel are copied from each row, so the pixmap is taken to be RGB without
  // alpha.
  const size_t row_bytes = static_cast<size_t>(width) * 3;
  // The caller owns this block and releases it with free; on a failed malloc the sizes stay as the
  // entry cleared them.
  unsigned char* pixels = static_cast<unsigned char*>(std::malloc(row_bytes * height));
  if (pixels == nullptr) return nullptr;
  const unsigned char* source = fz_pixmap_samples(ctx, pixmap);
  // Rows are read at the pixmap's stride, which can be wider than the clipped, packed row_bytes
  // they are written at.
  const std::ptrdiff_t stride = fz_pixmap_stride(ctx, pixmap);
  for (int y = 0; y < height; ++y) std::memcpy(pixels + y * row_bytes, source + y * stride, row_bytes);
  if (out_width != nullptr) *out_width = width;
  if (out_height != nullptr) *out_height = height;
  return pixels;
}

// Page `page` (from 1) of an open document fitted into the box; null when
// it cannot be rendered or the cookie was pulled.
unsigned char* RenderFitted(fz_context* ctx, DomainPdfDocument& document, int page, int max_width, int max_height,
                            fz_cookie* cookie, int* out_width, int* out_height) {
  double width = 0;
  double height = 0;
  // Pages count from 1 here and from 0 in the document; a zero or negative size is refused before
  // PreviewZoom divides by it.
  if (!document.PageSize(page - 1, &width, &height) || width <= 0 || height <= 0) return nullptr;
  // Owns the rendered pixmap and drops it through the context when this function returns, after
  // its pixels have been copied out.
  DomainPixmapPtr pixmap(nullptr, DomainPixmapDeleter{ctx});
  const double zoom = PreviewZoom(width, height, max_width, max_height);
  if (document.RenderPage(page - 1, zoom, cookie, &pixmap) != PDF_OK) return nullptr;
  return CopyToMalloc(ctx, pixmap.get(), max_width, max_height, out_width, out_height);
}

void ClearSize(int* out_width, int* out_height) {
  if (out_width != nullptr) *out_width = 0;
  if (out_height != nullptr) *out_height = 0;
}

unsigned char* RenderPageEntry(Pdf2xxService*, const char* path_utf8, int page, int max_width, int max_height,
                               int* out_width, int* out_height) {
  // Sizes are zeroed first so every failure path below leaves 0 x 0 for the caller.
  ClearSize(out_width, out_height);
  if (path_utf8 == nullptr) return nullptr;
  try {
    // Each call opens the file afresh on its own context, without a password and without a cookie;
    // it can be cut short through interrupt_inspections.
    InspectionContext context;
    DomainPdfDocument document(context.Get());
    if (document.Open(path_utf8) != PDF_OK) return nullptr;
    return RenderFitted(context.Get(), document, page, max_width, max_height, nullptr, out_width, out_height);
  } catch (const std::exception&) {
    return nullptr;
  }
}

// Gives the caller a handle that stays open for repeated renders; page_count gets the count on
// success or the negated error code, and the handle is freed here unless opening succeeded.
PdfDocumentHandle* OpenDocumentEntry(Pdf2xxService*, const char* path_utf8, const char* password, int* page_count) {
  if (page_count != nullptr) *page_count = -PDF_ERR_NO_FILE;
  if (path_utf8 == nullptr) return nullptr;
  try {
    auto handle = std::make_unique<PdfDocumentHandle>();
    handle->context.InterruptOnInterruptAll();
    const int opened = handle->document.Open(path_utf8, password != nullptr ? password : "");
    if (page_count != nullptr) *page_count = opened == PDF_OK ? handle->document.PageCount() : -opened;
    // release hands ownership to the caller, who ends it with close_document; on failure the
    // unique_ptr deletes the half-made handle.
    return opened == PDF_OK ? handle.release() : nullptr;
  } catch (const std::exception&) {
    if (page_count != nullptr) *page_count = -PDF_ERR_INTERNAL;
    return nullptr;
  }
}

unsigned char* RenderDocumentPageEntry(PdfDocumentHandle* document, int page, int max_width, int max_height,
                                       PdfRenderCookie* cookie, int* out_width, int* out_height) {
  ClearSize(out_width, out_height);
  if (document == nullptr) return nullptr;
  try {
    // The handle's context is used by one thread at a time.
    std::lock_guard<std::mutex> lock(document->mutex);
    document->context.InterruptOnInterruptAll();
    // A null cookie renders without an abort switch; otherwise AbortRenderEntry on the same cookie
    // can stop this render from another thread.
    return RenderFitted(document->context.Get(), document->document, page, max_width, max_height,
                        cookie != nullptr ? &cookie->cookie : nullptr, out_width, out_height);
  } catch (const std::exception&) {
    return nullptr;
  }
}

// Deleting the handle destroys the document, then the context; a null handle does nothing, as
// delete of null does nothing.
void CloseDocumentEntry(PdfDocumentHandle* document) { delete document; }

// The nothrow form returns null on a failed allocation instead of throwing, so no exception
// crosses the C boundary.
PdfRenderCookie* NewRenderCookieEntry() { return new (std::nothrow) PdfRenderCookie(); }

// MuPDF reads the switch while it draws; a plain store from another thread
// is how its cookies are meant to be used.
void AbortRenderEntry(PdfRenderCookie* cookie) {
  if (cookie != nullptr) cookie->cookie.abort = 1;
}

// The cookie must not be freed while a render that was given it is still running.
void FreeRenderCookieEntry(PdfRenderCookie* cookie) { delete cookie; }

int ConvertEntry(PdfService* self, const char* source_utf8, const char* page_list, int format,
                 const char* output_dir_utf8, void* context, PdfProgressFunc progress) {
  // Checked in this order, so a call missing several arguments reports the source first; self may
  // be null, and then dpi, quality and workers go in as 0 while other settings keep the request's
  // defaults.
  if (source_utf8 == nullptr) return PDF_ERR_NO_FILE;
  if (page_list == nullptr) return PDF_ERR_PAGE_LIST;
  if (output_dir_utf8 == nullptr) return PDF_ERR_OUTPUT_DIR;
  // Cleared before the run so a value from an earlier conversion cannot survive a run that ends in
  // an exception.
  if (self != nullptr) self->system_error = 0;
  try {
    DomainConversionRequest request;
    request.source_utf8 = source_utf8;
    request.page_list = page_list;
    request.format = format;
    request.output_dir_utf8 = output_dir_utf8;
    request.dpi = self != nullptr ? self->dpi : 0;
    request.jpeg_quality = self != nullptr ? self->jpeg_quality : 0;
    request.workers = self != nullptr ? self->workers : 0;
    if (self != nullptr && self->password != nullptr) request.password = self->password;
    if (self != nullptr) {
      request.color = self->color;
      request.lossless = self->lossless != 0;
      request.page_layout = self->page_layout;
      request.join_columns = self->join_columns;
      request.join_gap = self->join_gap;
      request.transparent = self->transparent != 0;
      request.fit_width = self->fit_width;
      request.fit_height = self->fit_height;
    }
    request.context = context;
    request.progress = progress;
    request.page_note = self != nullptr ? self->page_note : nullptr;
    request.page_timeout = self != nullptr ? self->page_timeout : 0;
    request.memory_budget_mb = self != nullptr ? self->memory_budget_mb : 0;
    // Only a positive grace replaces the request's own default.
    if (self != nullptr && self->stop_grace_ms > 0) request.stop_grace_ms = self->stop_grace_ms;
    const auto run = std::make_shared<DomainConversionRun>(request);
    const int result = run->Run();
    // Copied only when Run returns; after an exception it stays at the 0 set above.
    if (self != nullptr) self->system_error = run->SystemError();
    return result;
  } catch (const std::exception&) {
    return PDF_ERR_INTERNAL;
  }
}

}  // namespace

extern "C" {

Pdf2xxService* CreatePdf2xxService(const char* folder_utf8) {
  try {
    // A failed allocation throws bad_alloc, which is caught below and turned into a null return.
    Pdf2xxService* service = new Pdf2xxService();
    service->cancel = CancelEntry;
    service->open_check = OpenCheckEntry;
    service->render_page = RenderPageEntry;
    service->page_count = PageCountEntry;
    service->open_document = OpenDocumentEntry;
    service->render_document_page = RenderDocumentPageEntry;
    service->close_document = CloseDocumentEntry;
    service->new_render_cookie = NewRenderCookieEntry;
    service->abort_render = AbortRenderEntry;
    service->free_render_cookie = FreeRenderCookieEntry;
    service->page_count_with_password = PageCountWithPasswordEntry;
    service->page_count_checked = PageCountCheckedEntry;
    service->interrupt_inspections = InterruptInspectionsEntry;
    // A null folder is stored as an empty string; FreePdf2xxService deletes this state along with
    // the service.
    service->impl = new InspectionState{folder_utf8 != nullptr ? folder_utf8 : ""};
    return service;
  } catch (const std::exception&) {
    return nullptr;
  }
}

void FreePdf2xxService(Pdf2xxService* service) {
  if (service == nullptr) return;
  // impl is cast back to the type CreatePdf2xxService stored in it before deleting.
  delete static_cast<InspectionState*>(service->impl);
  delete service;
}

// Fills a caller-owned struct rather than allocating one; the closing RequestStop(false) sets the
// stop request back to false, so a cancel from an earlier run does not stop the next one.
int CreatePdfService(PdfService* service) {
  if (service == nullptr) return PDF_ERR_INTERNAL;
  service->impl = nullptr;
  service->convert = ConvertEntry;
  service->dpi = 0;
  service->jpeg_quality = 0;
  service->workers = 0;
  service->page_note = nullptr;
  service->password = nullptr;
  service->page_timeout = 0;
  service->memory_budget_mb = 0;
  service->stop_grace_ms = 0;
  service->system_error = 0;
  service->color = PDF_COLOR_RGB;
  service->lossless = 0;
  service->page_layout = PDF_LAYOUT_SEPARATE;
  service->join_columns = 0;
  service->join_gap = 0;
  service->transparent = 0;
  service->fit_width = 0;
  service->fit_height = 0;
  DomainConversionRun::RequestStop(false);
  return PDF_OK;
}

// Frees no memory, as the struct belongs to the caller; it only clears the pointers so nothing
// stale is left in it.
void FreePdfService(PdfService* service) {
  if (service == nullptr) return;
  service->impl = nullptr;
  service->convert = nullptr;
  service->page_note = nullptr;
}

int PdfFormatMaxSide(int format) {
  try {
    const std::unique_ptr<DomainImageEncoder> encoder = DomainImageEncoder::ForFormat(format);
    // Returns 0 for a format with no encoder or on an exception; an encoder such as the WebP one
    // reports its side limit, 16383.
    return encoder ? encoder->MaxSide() : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

const char* PdfSystemErrorText(int error) {
  // Marked for the catalogs like the results above.
  switch (error) {
    case ENOENT: return N_("no such file or folder");
    case EACCES: return N_("permission denied");
    case EPERM: return N_("the operation is not permitted");
    case ENOSPC: return N_("the disk is full");
    case EDQUOT: return N_("the disk quota is used up");
    case EROFS: return N_("the disk is read-only");
    case ENOTDIR: return N_("a part of the path is not a folder");
    case EISDIR: return N_("it is a folder");
    case ELOOP: return N_("too many levels of symbolic links");
    case EIO: return N_("input/output error");
    case ENAMETOOLONG: return N_("the name is too long");
    // Both the per-process and the system-wide open-file limits give the same text.
    case EMFILE:
    case ENFILE: return N_("too many open files");
    case ENOMEM: return N_("out of memory");
    case EEXIST: return N_("a file of that name exists already");
    default: break;
  }
  // strerrordesc_np, a glibc function, gives the English description of other error numbers and
  // null for numbers it does not know; those descriptions are not marked for the catalogs.
  const char* description = strerrordesc_np(error);
  return description != nullptr ? description : N_("unknown system error");
}

const char* PdfServiceResultText(int code) {
  // Marked for the catalogs: the windows show these in the user's language.
  switch (code) {
    case PDF_OK: return N_("success");
    case PDF_ERR_NO_FILE: return N_("the file does not exist or cannot be opened");
    case PDF_ERR_NOT_PDF: return N_("the file is not a PDF");
    case PDF_ERR_DAMAGED: return N_("the PDF is damaged and cannot be read");
    case PDF_ERR_PASSWORD: return N_("the PDF is protected by a password");
    case PDF_ERR_PAGE_LIST: return N_("the page list is malformed or names pages beyond the document");
    case PDF_ERR_OUTPUT_DIR: return N_("the output folder does not exist or is not writable");
    case PDF_ERR_WRITE: return N_("an image could not be written (disk full or I/O error)");
    case PDF_ERR_FORMAT: return N_("unknown image format");
    // This code and the page-tree, page-memory and page-time codes say the other pages were
    // written, so they can come back after a partial output.
    case PDF_ERR_RENDER: return N_("a page could not be rendered (the other pages were written)");
    case PDF_ERR_CANCELLED: return N_("stopped");
    case PDF_ERR_INTERNAL: return N_("out of memory or internal failure");
    case PDF_ERR_PAGE_TREE:
      return N_("a page is missing from the damaged page tree (the other pages were written)");
    case PDF_ERR_TOO_LARGE: return N_("the joined image would be too large for the image type, even at 1 dpi");
    case PDF_ERR_OPTIONS: return N_("a multi-page file can only be a TIFF");
    case PDF_ERR_PAGE_MEMORY: return N_("a page needed more memory than allowed (the other pages were written)");
    case PDF_ERR_PAGE_TIME: return N_("a page took longer than allowed (the other pages were written)");
    default: return N_("unknown error");
  }
}

}  // extern "C"
