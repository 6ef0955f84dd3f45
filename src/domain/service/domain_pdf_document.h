// An open PDF on one thread's MuPDF context: opening with the reason a file
// cannot be read, page count, page size and rendering to RGB pixels.
#ifndef TARNLY_DOMAIN_SERVICE_DOMAIN_PDF_DOCUMENT_H
#define TARNLY_DOMAIN_SERVICE_DOMAIN_PDF_DOCUMENT_H

#include <algorithm>
#include <memory>
#include <vector>
#include <string>

extern "C" {
#include <mupdf/fitz.h>
}

struct DomainPixmapDeleter {
  fz_context* ctx;
  void operator()(fz_pixmap* pixmap) const { fz_drop_pixmap(ctx, pixmap); }
};
using DomainPixmapPtr = std::unique_ptr<fz_pixmap, DomainPixmapDeleter>;

class DomainPdfDocument {
 public:
  // Pages are never rendered with more pixels than this (or wider or taller
  // than kMaxSide); a larger page gets a lower resolution instead.
  static constexpr double kMaxPixels = 100e6;
  static constexpr double kMaxSide = 65000;

  // `ctx` must outlive the document and belong to the calling thread.
  explicit DomainPdfDocument(fz_context* ctx);
  ~DomainPdfDocument();
  DomainPdfDocument(const DomainPdfDocument&) = delete;
  DomainPdfDocument& operator=(const DomainPdfDocument&) = delete;

  // Opens a UTF-8 path; returns a PdfServiceResult (PDF_OK, NO_FILE,
  // NOT_PDF, DAMAGED, PASSWORD or INTERNAL).  A document that needs a
  // password opens with its user or owner password; without one, or with a
  // wrong one, it gives PASSWORD.
  // A file without a proper header or cross-reference table opens when
  // MuPDF can rebuild it.  A page tree that claims more pages than it holds
  // is taken for what it holds (see DomainPageTree).
  int Open(const std::string& path_utf8, const std::string& password = std::string());
  int PageCount() const { return page_count_; }
  // Whether the page tree claimed another page count than it holds.
  bool PageTreeDamaged() const { return tree_damaged_; }

  // Pages are rendered as RGB unless this asks for blue, green, red order
  // (what BMP files hold, so their writer need not swap every pixel), or
  // for gray (one channel, which MuPDF draws faster than three).
  void RenderInBgr(bool bgr) { bgr_ = bgr; }
  void RenderInGray(bool gray) { gray_ = gray; }
  // Rendered onto a transparent background, with an alpha channel after
  // the colour (premultiplied, as MuPDF draws), instead of onto white.
  void RenderWithAlpha(bool alpha) { alpha_ = alpha; }
  // The longest side a rendered page may have (at most kMaxSide).
  void SetMaxSide(double max_side) { max_side_ = std::min(max_side, kMaxSide); }
  // Fits every page into `width` x `height` pixels instead of using the
  // zoom given to RenderPage (a side of 0 does not constrain; both 0: the
  // zoom is used).
  void SetFitBox(int width, int height) {
    fit_width_ = width;
    fit_height_ = height;
  }

  // Size of a page (counted from 0) in points, with its rotation applied;
  // false when the page cannot be loaded.
  bool PageSize(int page_index, double* width_pt, double* height_pt);
  // Its bounds in points, as rendering places them.
  bool PageBounds(int page_index, fz_rect* bounds);
  // The pixels a page of `bounds` gets at `zoom` (before any fit box).
  static fz_irect PixelBox(const fz_rect& bounds, double zoom);
  // The zoom that fits `bounds` into `width` x `height` pixels (a side of
  // 0 does not constrain; 0 when both are 0).
  static double FitZoom(const fz_rect& bounds, int width, int height);

  // Renders a page at `zoom` pixels per point (lowered to respect the pixel
  // cap) onto white.  Returns a PdfServiceResult: PDF_OK with `out` set,
  // PDF_ERR_CANCELLED when `cookie` was aborted, PDF_ERR_PAGE_TREE when the
  // page cannot be loaded from the page tree, PDF_ERR_RENDER when its
  // contents cannot be drawn, PDF_ERR_PAGE_MEMORY when drawing it needed
  // more memory than the context's budget (DomainPdfContext), or
  // PDF_ERR_INTERNAL.  `cookie` may be null.
  // With `storage`, the pixels are drawn into memory that `storage` keeps
  // (and grows) from call to call, every row after one spare byte (so the
  // bytes from storage[0] on are laid out as a PNG data stream); `out` then
  // borrows it and must be released before `storage`.  With `zoom_used`, it
  // receives the zoom the page was rendered at, and `lowered` whether the
  // caps made it lower than asked.
  int RenderPage(int page_index, double zoom, fz_cookie* cookie, DomainPixmapPtr* out,
                 std::vector<unsigned char>* storage = nullptr, double* zoom_used = nullptr,
                 bool* lowered = nullptr);

  // `zoom` lowered so that a page of that size stays within the caps; a
  // lowered zoom is a whole number of dots per inch (zoom * 72), so that
  // image files and messages can state it exactly.
  static double CappedZoom(double zoom, double width_pt, double height_pt, double max_side = kMaxSide);

 private:
  static int CheckFile(const std::string& path_utf8);
  static int ClassifyUnreadable(const std::string& path_utf8);
  int BudgetResult(int result) const;
  // The page's bounds, empty or not; false when it cannot be loaded.
  bool LoadBounds(int page_index, fz_rect* bounds);
  fz_pixmap* NewPixmap(const fz_irect& box, std::vector<unsigned char>* storage);
  fz_pixmap* RenderOrThrow(fz_page* page, double zoom, fz_cookie* cookie, std::vector<unsigned char>* storage,
                           double* zoom_used, bool* lowered);

  fz_context* ctx_;
  fz_document* doc_;
  int page_count_;
  bool tree_damaged_;
  bool bgr_ = false;
  bool gray_ = false;
  bool alpha_ = false;
  double max_side_ = kMaxSide;
  int fit_width_ = 0;
  int fit_height_ = 0;
};

#endif
