// An open PDF on one thread's MuPDF context: opening with the reason a file
// cannot be read, page count, page size and rendering to RGB pixels.
#ifndef TARNLY_DOMAIN_SERVICE_DOMAIN_PDF_DOCUMENT_H
#define TARNLY_DOMAIN_SERVICE_DOMAIN_PDF_DOCUMENT_H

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
  // (what BMP files hold, so their writer need not swap every pixel).
  void RenderInBgr(bool bgr) { bgr_ = bgr; }

  // Size of a page (counted from 0) in points, with its rotation applied;
  // false when the page cannot be loaded.
  bool PageSize(int page_index, double* width_pt, double* height_pt);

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
  // receives the zoom the page was rendered at.
  int RenderPage(int page_index, double zoom, fz_cookie* cookie, DomainPixmapPtr* out,
                 std::vector<unsigned char>* storage = nullptr, double* zoom_used = nullptr);

  // `zoom` lowered so that a page of that size stays within the caps; a
  // lowered zoom is a whole number of dots per inch (zoom * 72), so that
  // image files and messages can state it exactly.
  static double CappedZoom(double zoom, double width_pt, double height_pt);

 private:
  static int CheckFile(const std::string& path_utf8);
  static int ClassifyUnreadable(const std::string& path_utf8);
  int BudgetResult(int result) const;
  fz_pixmap* NewPixmap(const fz_irect& box, std::vector<unsigned char>* storage);
  fz_pixmap* RenderOrThrow(fz_page* page, double zoom, fz_cookie* cookie, std::vector<unsigned char>* storage,
                           double* zoom_used);

  fz_context* ctx_;
  fz_document* doc_;
  int page_count_;
  bool tree_damaged_;
  bool bgr_ = false;
};

#endif
