/*
 * Builds test PDFs in memory with MuPDF and saves them. Each maker opens its own context and
 * document and builds one resources dictionary shared by the pages. It appends pages whose content
 * PageContent writes from the options, saves, and drops everything in fz_always, so a MuPDF error
 * ends in false. The faulty variants use a resources copy with a zero-width image or raise the
 * page tree's /Count. Damaged, repairable, empty and text files are written as raw bytes.
 */
#include "support/test_pdf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include "support/temp_home.h"

namespace testsupport {
namespace {

// Each branch uses a resource name (F1, GS1, Im1) that MakeResources adds only under the same
// option.
std::string PageContent(const TestPdfOptions& options, int page_index, const TestPdfPageSize& size) {
  std::string content;
  char line[256];
  // On A4 the red rectangle at (18, 18) is 198.3 by 210.5 points, and the green curve starts at
  // half the page width.
  if (options.drawing) {
    // Coloured shapes with sharp edges: a fault in colour order or scaling
    // shows up as large pixel differences.
    std::snprintf(line, sizeof line, "1 0 0 rg 18 18 %.1f %.1f re f\n", size.width_pt / 3,
                  size.height_pt / 4);
    content += line;
    content += "0 0 1 RG 4 w 20 60 m 120 140 l S\n";
    std::snprintf(line, sizeof line, "0 0.6 0 rg %.1f 30 m %.1f 90 %.1f 90 %.1f 30 c f\n", size.width_pt / 2,
                  size.width_pt / 2 + 20, size.width_pt / 2 + 50, size.width_pt / 2 + 70);
    content += line;
  }
  if (options.slow_shapes > 0) {
    // Semi-transparent filled curves cost the rasteriser a blend per pixel;
    // positions cycle over the page.
    content += "/GS1 gs\n";
    // Every shape picks up the 0.5 fill opacity of GS1, which is selected above.
    for (int i = 0; i < options.slow_shapes; ++i) {
      // Positions wrap inside a 10-point margin. On A4, shape 16 gives x = 10 + 592 % 575 = 27 and
      // y = 10 + 848 % 822 = 36.
      const double x = 10 + (i * 37) % static_cast<int>(size.width_pt - 20);
      const double y = 10 + (i * 53) % static_cast<int>(size.height_pt - 20);
      // Colour components step through 7, 11 and 13 shades, so neighbouring shapes differ.
      std::snprintf(line, sizeof line, "%.2f %.2f %.2f rg %.1f %.1f m %.1f %.1f %.1f %.1f %.1f %.1f c f\n",
                    (i % 7) / 7.0, (i % 11) / 11.0, (i % 13) / 13.0, x, y, x + 30, y + 40, x + 60, y - 20,
                    x + 5, y + 1);
      content += line;
    }
  }
  if (options.image) {
    // A square image w/3 on a side with its lower left corner at (w/2, h/3): on A4, 198.3 points
    // placed at (297.5, 280.7).
    std::snprintf(line, sizeof line, "q %.1f 0 0 %.1f %.1f %.1f cm /Im1 Do Q\n", size.width_pt / 3,
                  size.width_pt / 3, size.width_pt / 2, size.height_pt / 3);
    content += line;
  }
  if (options.full_page_image) {
    // The matrix stretches the unit image square over the whole media box.
    std::snprintf(line, sizeof line, "q %.1f 0 0 %.1f 0 0 cm /Im1 Do Q\n", size.width_pt, size.height_pt);
    content += line;
  }
  if (options.text) {
    // Pages narrower than 300 points, such as the 144-point cycle page, get 18-point text. The
    // baseline sits the font size plus 12 points below the top: 794 on A4 at 36 points.
    const double font_size = size.width_pt < 300 ? 18 : 36;
    std::snprintf(line, sizeof line, "0 g BT /F1 %.0f Tf 24 %.1f Td (Page %d) Tj ET\n", font_size,
                  size.height_pt - font_size - 12, page_index + 1);
    content += line;
  }
  return content;
}

// Fills a 64 x 64 RGB pixmap without alpha (3 bytes a pixel) and adds it to the document as an
// image, returning that reference for the caller to hand on. The inner fz_always drops the image
// and the outer one drops the pixmap, whether or not the add succeeds.
pdf_obj* AddGradientImage(fz_context* ctx, pdf_document* doc) {
  fz_pixmap* pixmap = fz_new_pixmap(ctx, fz_device_rgb(ctx), 64, 64, nullptr, 0);
  pdf_obj* ref = nullptr;
  fz_try(ctx) {
    unsigned char* samples = fz_pixmap_samples(ctx, pixmap);
    const int stride = fz_pixmap_stride(ctx, pixmap);
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        unsigned char* pixel = samples + y * stride + x * 3;
        // x * 4 tops out at 252 and 255 - x * 2 falls to 129, so each channel stays within a byte.
        pixel[0] = static_cast<unsigned char>(x * 4);
        pixel[1] = static_cast<unsigned char>(y * 4);
        pixel[2] = static_cast<unsigned char>(255 - x * 2);
      }
    }
    fz_image* image = fz_new_image_from_pixmap(ctx, pixmap, nullptr);
    fz_try(ctx) ref = pdf_add_image(ctx, doc, image);
    fz_always(ctx) fz_drop_image(ctx, image);
    fz_catch(ctx) fz_rethrow(ctx);
  }
  fz_always(ctx) fz_drop_pixmap(ctx, pixmap);
  fz_catch(ctx) fz_rethrow(ctx);
  return ref;
}

// The returned dictionary belongs to the caller, which drops it after every page has been added.
pdf_obj* MakeResources(fz_context* ctx, pdf_document* doc, const TestPdfOptions& options) {
  pdf_obj* resources = pdf_new_dict(ctx, doc, 2);
  if (options.text) {
    fz_font* font = fz_new_base14_font(ctx, "Helvetica");
    pdf_obj* font_ref = pdf_add_simple_font(ctx, doc, font, PDF_SIMPLE_ENCODING_LATIN);
    fz_drop_font(ctx, font);
    pdf_obj* fonts = pdf_dict_put_dict(ctx, resources, PDF_NAME(Font), 1);
    // The _drop variant takes over font_ref, so it needs no separate drop here.
    pdf_dict_puts_drop(ctx, fonts, "F1", font_ref);
  }
  if (options.slow_shapes > 0) {
    pdf_obj* states = pdf_dict_put_dict(ctx, resources, PDF_NAME(ExtGState), 1);
    pdf_obj* state = pdf_dict_puts_dict(ctx, states, "GS1", 2);
    // ca 0.5 is the fill opacity that makes each slow shape blend with what lies below it.
    pdf_dict_put_real(ctx, state, PDF_NAME(ca), 0.5);
  }
  if (options.image || options.full_page_image) {
    pdf_obj* xobjects = pdf_dict_put_dict(ctx, resources, PDF_NAME(XObject), 1);
    pdf_dict_puts_drop(ctx, xobjects, "Im1", AddGradientImage(ctx, doc));
  }
  return resources;
}

void AddPage(fz_context* ctx, pdf_document* doc, pdf_obj* resources, const TestPdfOptions& options,
             int page_index, const std::string& extra_content = std::string()) {
  // mixed_sizes decides the media box; extra_content is drawn after the normal content.
  const TestPdfPageSize size = TestPdfPageSizeOf(options, page_index);
  const std::string content = PageContent(options, page_index, size) + extra_content;
  fz_buffer* buffer = fz_new_buffer_from_copied_data(
      ctx, reinterpret_cast<const unsigned char*>(content.data()), content.size());
  pdf_obj* page = nullptr;
  // page changes inside the setjmp-based fz_try, so fz_var keeps its value reliable for fz_always.
  fz_var(page);
  fz_try(ctx) {
    page = pdf_add_page(ctx, doc, fz_make_rect(0, 0, size.width_pt, size.height_pt), 0, resources, buffer);
    // -1 appends the page at the end, so pages keep the order of the calling loop.
    pdf_insert_page(ctx, doc, -1, page);
  }
  fz_always(ctx) {
    pdf_drop_obj(ctx, page);
    fz_drop_buffer(ctx, buffer);
  }
  fz_catch(ctx) fz_rethrow(ctx);
}

void SaveDocument(fz_context* ctx, pdf_document* doc, const std::string& path,
                  const TestPdfOptions& options) {
  pdf_write_options write = pdf_default_write_options;
  write.do_compress = 1;
  if (!options.user_password.empty()) {
    write.do_encrypt = PDF_ENCRYPT_AES_256;
    // -1 sets every permission bit.
    write.permissions = -1;
    std::snprintf(write.upwd_utf8, sizeof write.upwd_utf8, "%s", options.user_password.c_str());
    // The owner password is the user password plus "-owner", so "secret" gives "secret-owner";
    // snprintf cuts either one to fit its buffer.
    std::snprintf(write.opwd_utf8, sizeof write.opwd_utf8, "%s-owner", options.user_password.c_str());
  }
  pdf_save_document(ctx, doc, path.c_str(), &write);
}

// `resources` plus an image XObject "Broken" whose width is 0: MuPDF
// refuses to load it, so drawing it fails the page.
pdf_obj* ResourcesWithBrokenImage(fz_context* ctx, pdf_document* doc, pdf_obj* resources) {
  // A copy, so only a page given this dictionary sees Broken and the shared resources stay
  // unchanged.
  pdf_obj* copy = pdf_copy_dict(ctx, resources);
  pdf_obj* image = pdf_new_dict(ctx, doc, 6);
  // Three zero bytes, one RGB pixel's worth, for an image declared 0 by 1.
  fz_buffer* data = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>("\0\0\0"), 3);
  fz_try(ctx) {
    pdf_dict_put(ctx, image, PDF_NAME(Type), PDF_NAME(XObject));
    pdf_dict_put(ctx, image, PDF_NAME(Subtype), PDF_NAME(Image));
    pdf_dict_put_int(ctx, image, PDF_NAME(Width), 0);
    pdf_dict_put_int(ctx, image, PDF_NAME(Height), 1);
    pdf_dict_put(ctx, image, PDF_NAME(ColorSpace), PDF_NAME(DeviceRGB));
    pdf_dict_put_int(ctx, image, PDF_NAME(BitsPerComponent), 8);
    pdf_obj* xobjects = pdf_dict_put_dict(ctx, copy, PDF_NAME(XObject), 1);
    pdf_dict_puts_drop(ctx, xobjects, "Broken", pdf_add_stream(ctx, doc, data, image, 0));
  }
  fz_always(ctx) {
    fz_drop_buffer(ctx, data);
    pdf_drop_obj(ctx, image);
  }
  fz_catch(ctx) {
    // The caller never receives the copy on failure, so it is dropped here.
    pdf_drop_obj(ctx, copy);
    fz_rethrow(ctx);
  }
  return copy;
}

// Builds a plain document of `page_count` pages; `broken_page` (from 1, or
// 0) also draws the broken image, and `extra_count` pages more than the
// page tree holds are claimed by its /Count.
bool MakeFaultyPdf(const std::string& path, int page_count, int broken_page, int extra_count) {
  // Each call has its own context, which is dropped at the end whether or not the build succeeded.
  fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
  if (ctx == nullptr) return false;
  const TestPdfOptions options;
  bool made = true;
  pdf_document* doc = nullptr;
  pdf_obj* resources = nullptr;
  pdf_obj* broken = nullptr;
  fz_var(doc);
  fz_var(resources);
  fz_var(broken);
  fz_try(ctx) {
    doc = pdf_create_document(ctx);
    resources = MakeResources(ctx, doc, options);
    broken = ResourcesWithBrokenImage(ctx, doc, resources);
    for (int i = 0; i < page_count; ++i) {
      // broken_page counts from 1, so 0 matches no page.
      if (i + 1 == broken_page) {
        AddPage(ctx, doc, broken, options, i, "q 100 0 0 100 50 50 cm /Broken Do Q\n");
      } else {
        AddPage(ctx, doc, resources, options, i);
      }
    }
    if (extra_count > 0) {
      // For example, 3 pages with extra_count 1 give /Count 4 while the tree holds three kids.
      pdf_obj* tree = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/Pages");
      pdf_dict_put_int(ctx, tree, PDF_NAME(Count), page_count + extra_count);
    }
    SaveDocument(ctx, doc, path, options);
  }
  fz_always(ctx) {
    pdf_drop_obj(ctx, broken);
    pdf_drop_obj(ctx, resources);
    pdf_drop_document(ctx, doc);
  }
  // Any MuPDF error while building or saving lands here; the file may then be missing or partial.
  fz_catch(ctx) made = false;
  fz_drop_context(ctx);
  return made;
}

}  // namespace

bool MakePdfWithUnrenderablePage(const std::string& path, int page_count, int broken_page) {
  return MakeFaultyPdf(path, page_count, broken_page, 0);
}

bool MakePdfWithShortPageTree(const std::string& path, int page_count) {
  return MakeFaultyPdf(path, page_count, 0, 1);
}

TestPdfPageSize TestPdfPageSizeOf(const TestPdfOptions& options, int page_index) {
  if (!options.mixed_sizes) return {options.width_pt, options.height_pt};
  static const TestPdfPageSize kCycle[] = {{595.0, 842.0}, {792.0, 612.0}, {144.0, 216.0}};
  // Index 3 wraps back to A4 portrait, and index 4 to Letter landscape.
  return kCycle[page_index % 3];
}

bool MakeTestPdf(const std::string& path, const TestPdfOptions& options) {
  fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
  if (ctx == nullptr) return false;
  bool made = true;
  pdf_document* doc = nullptr;
  pdf_obj* resources = nullptr;
  fz_var(doc);
  fz_var(resources);
  fz_try(ctx) {
    doc = pdf_create_document(ctx);
    resources = MakeResources(ctx, doc, options);
    // Every page shares the one resources dictionary.
    for (int i = 0; i < options.page_count; ++i) AddPage(ctx, doc, resources, options, i);
    SaveDocument(ctx, doc, path, options);
  }
  fz_always(ctx) {
    pdf_drop_obj(ctx, resources);
    pdf_drop_document(ctx, doc);
  }
  fz_catch(ctx) made = false;
  fz_drop_context(ctx);
  return made;
}

bool MakeDamagedPdf(const std::string& path) {
  // A PDF header, then bytes that hold no "obj" keyword, no trailer and no
  // cross-reference table: repair finds nothing to rebuild from.
  std::string contents = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
  // A fixed seed produces the same bytes on every run.
  unsigned state = 12345;
  for (int i = 0; i < 4096; ++i) {
    state = state * 1103515245u + 12345u;
    // Only capital letters A to Z, so the lowercase keywords obj, trailer and xref can never
    // appear.
    char c = static_cast<char>('A' + (state >> 16) % 26);
    // Every 64th byte is a newline, giving 64 lines of 63 letters.
    contents += (i % 64 == 63) ? '\n' : c;
  }
  contents += "\n%%EOF\n";
  WriteWholeFile(path, contents);
  // Reading the file back confirms the write, since WriteWholeFile reports nothing itself.
  return ReadWholeFile(path) == contents;
}

bool MakeRepairablePdf(const std::string& path, int page_count) {
  TestPdfOptions options;
  options.page_count = page_count;
  if (!MakeTestPdf(path, options)) return false;
  std::string contents = ReadWholeFile(path);
  // rfind takes the last startxref, the one a reader starts from.
  const std::size_t at = contents.rfind("startxref");
  if (at == std::string::npos) return false;
  // Point the cross-reference offset into the middle of the header.
  const std::size_t eof = contents.find("%%EOF", at);
  // Everything from startxref up to %%EOF becomes startxref and 3 on its own line; byte offset 3
  // falls inside the %PDF header line.
  contents.replace(at, eof - at, "startxref\n3\n");
  WriteWholeFile(path, contents);
  return ReadWholeFile(path) == contents;
}

bool MakeEmptyFile(const std::string& path) {
  WriteWholeFile(path, "");
  // Opening the file confirms it exists, since WriteWholeFile reports no failure.
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

bool MakeTextFile(const std::string& path) {
  const std::string contents = "This is a plain text file, not a PDF.\nLine two.\n";
  WriteWholeFile(path, contents);
  return ReadWholeFile(path) == contents;
}

std::string MakePdfInDir(const std::string& dir, const std::string& name, int pages, int slow_shapes) {
  TestPdfOptions options;
  options.page_count = pages;
  options.slow_shapes = slow_shapes;
  const std::string path = dir + "/" + name;
  // EXPECT_TRUE marks the test as failed but lets it go on, so the path is returned either way.
  EXPECT_TRUE(MakeTestPdf(path, options)) << path;
  return path;
}

}  // namespace testsupport
