// colour_samples: pictures of one PDF page in the colours the converter
// writes, side by side, for the documentation.
//
//   colour_samples FILE.pdf PAGE DPI FOLDER
//
// writes FOLDER/colour-modes.png (colour, gray, black and white) and
// FOLDER/black-and-white-methods.png (a threshold everywhere, a dither
// everywhere, and the choice made per tile, which is what the converter
// writes).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "domain/service/domain_mono_converter.h"
#include "domain/service/domain_pdf_context.h"
#include "domain/service/domain_pdf_document.h"
#include "domain/service/domain_png_encoder.h"
#include "domain/service/pdf_service.h"

namespace {

// Pixels of background between the pictures and around them in the joined sheets; the background
// is filled with gray level 160.
constexpr int kGap = 12;

// RGB pixels, 3 bytes each, rows packed with no padding (width * 3 bytes a row); a width of 0
// marks a render that failed, which main checks.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
};

// Page `page` at `dpi`, in gray or in colour, as RGB.
Picture Render(const std::string& pdf, int page, int dpi, bool gray, std::vector<unsigned char>* gray_pixels) {
  // Each call builds its own context and opens the file again, so the colour and gray renders are
  // independent; any failure returns this empty picture.
  Picture picture;
  DomainPdfContext context;
  DomainPdfDocument document(context.Get());
  if (document.Open(pdf) != PDF_OK) return picture;
  document.RenderInGray(gray);
  DomainPixmapPtr pixmap(nullptr, DomainPixmapDeleter{context.Get()});
  // The command line counts pages from 1, hence page - 1; the scale is dots per inch over 72, so
  // 144 dpi draws at 2.0.
  if (document.RenderPage(page - 1, dpi / 72.0, nullptr, &pixmap) != PDF_OK) return picture;
  fz_context* ctx = context.Get();
  picture.width = fz_pixmap_width(ctx, pixmap.get());
  picture.height = fz_pixmap_height(ctx, pixmap.get());
  const int channels = fz_pixmap_components(ctx, pixmap.get());
  // Rows are read through the pixmap stride, since a row may hold more bytes than width *
  // channels.
  for (int y = 0; y < picture.height; ++y) {
    const unsigned char* row = fz_pixmap_samples(ctx, pixmap.get()) + y * fz_pixmap_stride(ctx, pixmap.get());
    for (int x = 0; x < picture.width; ++x) {
      // A single gray channel is copied into all three bytes; otherwise the first three components
      // are taken, so any further channel is dropped.
      for (int c = 0; c < 3; ++c) picture.rgb.push_back(row[x * channels + (channels == 1 ? 0 : c)]);
      // Only the first component of each pixel is kept, which is the gray level when the page was
      // rendered in gray.
      if (gray_pixels != nullptr) gray_pixels->push_back(row[x * channels]);
    }
  }
  return picture;
}

Picture BlackAndWhite(const std::vector<unsigned char>& gray, int width, int height,
                      DomainMonoConverter::Method method) {
  // One gray byte per pixel, so the stride equals the width.
  DomainImageView view{gray.data(), width, height, width, 72};
  view.channels = 1;
  std::vector<unsigned char> storage;
  // `storage` lives until this function returns, so the returned view may point into it while the
  // loop reads it.
  const DomainImageView mono = DomainMonoConverter::Convert(view, method, &storage);
  Picture picture{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // One bit a pixel, most significant bit first: x = 10 reads byte 1 and shifts by 7 - 2 = 5;
      // a set bit is ink, drawn black, and a clear bit white.
      const bool ink = (mono.Row(y)[x / 8] >> (7 - x % 8)) & 1;
      picture.rgb.insert(picture.rgb.end(), 3, ink ? 0 : 255);
    }
  }
  return picture;
}

// The pictures left to right with a gray gap between them.
bool WriteSideBySide(const std::vector<Picture>& pictures, const std::string& path) {
  // Total width is one gap plus each picture and the gap after it: three pictures 100 wide give 12
  // + 3 * 112 = 348; the height is the tallest picture plus a gap above and below.
  int width = kGap;
  int height = 0;
  for (const Picture& picture : pictures) {
    width += picture.width + kGap;
    height = std::max(height, picture.height);
  }
  height += 2 * kGap;
  std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3, 160);
  int left = kGap;
  // Pictures are aligned at the top; below a shorter one the gray background stays.
  for (const Picture& picture : pictures) {
    for (int y = 0; y < picture.height; ++y) {
      std::memcpy(rgb.data() + (static_cast<size_t>(y + kGap) * width + left) * 3,
                  picture.rgb.data() + static_cast<size_t>(y) * picture.width * 3,
                  static_cast<size_t>(picture.width) * 3);
    }
    left += picture.width + kGap;
  }
  const DomainImageView view{rgb.data(), width, height, static_cast<std::ptrdiff_t>(width) * 3, 72};
  return DomainPngEncoder().Write(view, path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: colour_samples FILE.pdf PAGE DPI FOLDER\n");
    return 2;
  }
  const std::string pdf = argv[1];
  const int page = std::atoi(argv[2]);
  const int dpi = std::atoi(argv[3]);
  const std::string folder = argv[4];
  std::vector<unsigned char> gray;
  const Picture colour = Render(pdf, page, dpi, false, nullptr);
  const Picture gray_page = Render(pdf, page, dpi, true, &gray);
  if (colour.width == 0 || gray_page.width == 0) {
    std::fprintf(stderr, "colour_samples: cannot render page %d of %s\n", page, pdf.c_str());
    return 1;
  }
  // The black-and-white pictures take the gray page's size, since `gray` was filled by that
  // render.
  const int width = gray_page.width;
  const int height = gray_page.height;
  const Picture chosen = BlackAndWhite(gray, width, height, DomainMonoConverter::Method::kAuto);
  // The second sheet is written only when the first was; both end with the per-tile choice so the
  // sheets share a picture.
  const bool written =
      WriteSideBySide({colour, gray_page, chosen}, folder + "/colour-modes.png") &&
      WriteSideBySide({BlackAndWhite(gray, width, height, DomainMonoConverter::Method::kThreshold),
                       BlackAndWhite(gray, width, height, DomainMonoConverter::Method::kDither), chosen},
                      folder + "/black-and-white-methods.png");
  // Exit 1 when either sheet could not be written, 2 for wrong arguments earlier.
  return written ? 0 : 1;
}
