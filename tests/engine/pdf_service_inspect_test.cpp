// The inspection service: page counts, open checks and preview rendering on
// PDFs the tests make themselves.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "domain/service/pdf_service.h"
#include "support/temp_home.h"
#include "support/test_pdf.h"

namespace {

// Each test gets a fresh service from SetUp and its own scratch directory, and TearDown releases
// the service after the test body has run.
class PdfServiceInspect : public testing::Test {
 protected:
  void SetUp() override {
    service_ = CreatePdf2xxService("/nowhere");
    ASSERT_NE(nullptr, service_);
    dir_ = testsupport::MakeScratchDir("inspect");
  }
  void TearDown() override { FreePdf2xxService(service_); }

  // The file is made inside the scratch directory. A failed generation is only recorded with
  // EXPECT, so the path is still returned and the checks that use it fail in turn.
  std::string MakePdf(const std::string& name, const testsupport::TestPdfOptions& options) {
    const std::string path = dir_ + "/" + name;
    EXPECT_TRUE(testsupport::MakeTestPdf(path, options));
    return path;
  }

  Pdf2xxService* service_ = nullptr;
  std::string dir_;
};

// Holds one rendered picture: tightly packed 3-byte pixels, row by row from the top. The
// destructor hands the buffer to std::free, so every render result stored here is released that
// way.
struct Pixels {
  unsigned char* data = nullptr;
  int width = 0;
  int height = 0;
  ~Pixels() { std::free(data); }
  // The size_t cast keeps the offset from overflowing int on large pictures. For example, x=60,
  // y=1063 and width 794 give (1063*794+60)*3 = 2,532,246.
  const unsigned char* At(int x, int y) const { return data + (static_cast<size_t>(y) * width + x) * 3; }
};

TEST_F(PdfServiceInspect, CountsPagesAndOpensReadableFiles) {
  testsupport::TestPdfOptions options;
  options.page_count = 12;
  options.mixed_sizes = true;
  options.image = true;
  const std::string pdf = MakePdf("twelve pages.pdf", options);
  EXPECT_EQ(12, service_->page_count(service_, pdf.c_str(), 0));
  const PdfOpenResult opened = service_->open_check(service_, pdf.c_str());
  EXPECT_NE(0, opened.readable);
  EXPECT_EQ(PDF_OK, opened.error);

  // A file with a broken cross-reference table must still count and open, which checks that the
  // service repairs it rather than rejecting it.
  const std::string repaired = dir_ + "/broken xref.pdf";
  ASSERT_TRUE(testsupport::MakeRepairablePdf(repaired, 3));
  EXPECT_EQ(3, service_->page_count(service_, repaired.c_str(), 0));
  EXPECT_NE(0, service_->open_check(service_, repaired.c_str()).readable);
}

TEST_F(PdfServiceInspect, TellsWhyAFileCannotBeRead) {
  testsupport::TestPdfOptions locked;
  locked.user_password = "secret";
  const std::string encrypted = MakePdf("locked.pdf", locked);
  const std::string damaged = dir_ + "/damaged.pdf";
  ASSERT_TRUE(testsupport::MakeDamagedPdf(damaged));
  const std::string empty = dir_ + "/x.pdf";
  ASSERT_TRUE(testsupport::MakeEmptyFile(empty));
  const std::string text = dir_ + "/notes.pdf";
  ASSERT_TRUE(testsupport::MakeTextFile(text));

  // Each unreadable input is paired with the error open_check must give. An empty file and a text
  // file both end in .pdf yet count as not PDF, and a directory counts as no file.
  const struct {
    std::string path;
    int error;
  } cases[] = {
      {encrypted, PDF_ERR_PASSWORD},
      {damaged, PDF_ERR_DAMAGED},
      {empty, PDF_ERR_NOT_PDF},
      {text, PDF_ERR_NOT_PDF},
      {dir_ + "/missing.pdf", PDF_ERR_NO_FILE},
      {dir_, PDF_ERR_NO_FILE},
  };
  for (const auto& c : cases) {
    const PdfOpenResult opened = service_->open_check(service_, c.path.c_str());
    EXPECT_EQ(0, opened.readable) << c.path;
    EXPECT_EQ(c.error, opened.error) << c.path;
    // GE(0, n) means the page count must be zero or negative for every failing input.
    EXPECT_GE(0, service_->page_count(service_, c.path.c_str(), 0)) << c.path;
    // The outputs start at -1 so the zero checks below prove that a failed render writes 0 into
    // them rather than leaving them alone.
    int width = -1;
    int height = -1;
    EXPECT_EQ(nullptr, service_->render_page(service_, c.path.c_str(), 1, 0, 0, &width, &height));
    EXPECT_EQ(0, width);
    EXPECT_EQ(0, height);
  }
}

TEST_F(PdfServiceInspect, RendersAPageAtPreviewResolution) {
  testsupport::TestPdfOptions options;
  options.page_count = 3;
  options.mixed_sizes = true;
  const std::string pdf = MakePdf("Größe €.pdf", options);

  // No box: 96 dpi.  A4 is 595 x 842 pt: 793.3 x 1122.7 px, rounded up.
  Pixels a4;
  // Passing 0 for both box sides means no box, so the page renders at 96 dpi: 595*96/72 = 793.3
  // becomes 794, and 842*96/72 = 1122.7 becomes 1123.
  a4.data = service_->render_page(service_, pdf.c_str(), 1, 0, 0, &a4.width, &a4.height);
  ASSERT_NE(nullptr, a4.data);
  EXPECT_EQ(794, a4.width);
  EXPECT_EQ(1123, a4.height);
  // The red rectangle sits in the bottom-left corner (PDF y grows upwards),
  // the top-right corner is blank paper.
  const unsigned char* red = a4.At(60, a4.height - 60);
  EXPECT_GT(red[0], 240);
  EXPECT_LT(red[1], 20);
  EXPECT_LT(red[2], 20);
  const unsigned char* paper = a4.At(a4.width - 5, 5);
  EXPECT_EQ(255, paper[0]);
  EXPECT_EQ(255, paper[1]);
  EXPECT_EQ(255, paper[2]);
  // The black title text leaves dark pixels in the top band.
  int dark = 0;
  // Counts pixels in rows 0 to 79 of the left half whose red channel is below 64.
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < a4.width / 2; ++x) dark += a4.At(x, y)[0] < 64 ? 1 : 0;
  }
  EXPECT_GT(dark, 100);

  // Landscape Letter fitted into a 400 x 400 box keeps its proportions.
  Pixels letter;
  letter.data = service_->render_page(service_, pdf.c_str(), 2, 400, 400, &letter.width, &letter.height);
  ASSERT_NE(nullptr, letter.data);
  EXPECT_EQ(400, letter.width);
  // The 792 x 612 pt landscape page is limited by its width, so the height is 400*612/792 = 309.1,
  // give or take a pixel.
  EXPECT_NEAR(400.0 * 612 / 792, letter.height, 1.0);
}

TEST_F(PdfServiceInspect, PosterPagesGetAPreviewSizedRender) {
  testsupport::TestPdfOptions poster;
  // At 96 dpi this page would be 19200 x 9600 px. The test expects the longer side held at 4096
  // and the 2:1 proportion kept, giving 2048.
  poster.width_pt = 14400;  // 200 x 100 inches, the largest a PDF page may be
  poster.height_pt = 7200;
  const std::string pdf = MakePdf("poster.pdf", poster);
  Pixels pixels;
  pixels.data = service_->render_page(service_, pdf.c_str(), 1, 0, 0, &pixels.width, &pixels.height);
  ASSERT_NE(nullptr, pixels.data);
  EXPECT_EQ(4096, pixels.width);
  EXPECT_EQ(2048, pixels.height);
}

TEST_F(PdfServiceInspect, RefusesPagesOutsideTheDocument) {
  // The lambda is called at once, so the options can be built inside the call.
  const std::string pdf = MakePdf("two.pdf", [] {
    testsupport::TestPdfOptions options;
    options.page_count = 2;
    return options;
  }());
  // Pages are numbered from 1. Here 0 and -1 lie below the range and 3 and 1000 lie past the two
  // pages.
  for (int page : {0, -1, 3, 1000}) {
    int width = -1;
    int height = -1;
    EXPECT_EQ(nullptr, service_->render_page(service_, pdf.c_str(), page, 0, 0, &width, &height)) << page;
    EXPECT_EQ(0, width);
  }
  // A null path is refused even when the size outputs are null too.
  EXPECT_EQ(nullptr, service_->render_page(service_, nullptr, 1, 0, 0, nullptr, nullptr));
  EXPECT_EQ(0, service_->open_check(service_, nullptr).readable);
}

// The preview keeps the file it shows open and renders page after page
// from it, each fitted into the preview area.
TEST_F(PdfServiceInspect, KeptOpenDocumentRendersEachPageFittedIntoTheBox) {
  testsupport::TestPdfOptions options;
  options.page_count = 3;
  options.mixed_sizes = true;
  const std::string pdf = MakePdf("three sizes.pdf", options);
  int pages = 0;
  PdfDocumentHandle* document = service_->open_document(service_, pdf.c_str(), nullptr, &pages);
  ASSERT_NE(nullptr, document);
  EXPECT_EQ(3, pages);

  for (int page = 1; page <= 3; ++page) {
    // TestPdfPageSizeOf counts pages from 0, hence page - 1.
    const testsupport::TestPdfPageSize size = testsupport::TestPdfPageSizeOf(options, page - 1);
    Pixels pixels;
    pixels.data = service_->render_document_page(document, page, 164, 232, nullptr, &pixels.width, &pixels.height);
    ASSERT_NE(nullptr, pixels.data) << page;
    // Within the box, touching it on one side, in the page's proportions.
    EXPECT_LE(pixels.width, 164) << page;
    EXPECT_LE(pixels.height, 232) << page;
    // Fitting scales until one side meets the box, so at least one dimension equals the box
    // exactly.
    EXPECT_TRUE(pixels.width == 164 || pixels.height == 232) << page;
    // The proportion check allows 1 px of rounding.
    EXPECT_NEAR(pixels.width * size.height_pt / size.width_pt, pixels.height, 1.0) << page;
  }
  int width = -1;
  int height = -1;
  for (int page : {0, 4}) {
    EXPECT_EQ(nullptr, service_->render_document_page(document, page, 164, 232, nullptr, &width, &height)) << page;
    EXPECT_EQ(0, width);
    EXPECT_EQ(0, height);
  }
  service_->close_document(document);
  // Closing a null handle must be harmless.
  service_->close_document(nullptr);

  // A file that cannot be read gives no handle and says why.
  pages = 0;
  EXPECT_EQ(nullptr, service_->open_document(service_, (dir_ + "/missing.pdf").c_str(), nullptr, &pages));
  // When opening fails, the page-count output receives the error code negated.
  EXPECT_EQ(-PDF_ERR_NO_FILE, pages);
  EXPECT_EQ(nullptr, service_->open_document(service_, nullptr, nullptr, nullptr));
  EXPECT_EQ(nullptr, service_->render_document_page(nullptr, 1, 10, 10, nullptr, &width, &height));
}

TEST_F(PdfServiceInspect, RenderWhoseCookieIsPulledEndsWithoutAPicture) {
  testsupport::TestPdfOptions heavy;
  // The shapes make the page slow enough to draw that an abort can land mid-render.
  heavy.slow_shapes = 60000;
  const std::string pdf = MakePdf("heavy.pdf", heavy);
  PdfDocumentHandle* document = service_->open_document(service_, pdf.c_str(), nullptr, nullptr);
  ASSERT_NE(nullptr, document);

  // Pulled before the render starts: nothing is drawn at all.
  PdfRenderCookie* early = service_->new_render_cookie();
  ASSERT_NE(nullptr, early);
  // This aborts the cookie before any render starts.
  service_->abort_render(early);
  int width = -1;
  int height = -1;
  EXPECT_EQ(nullptr, service_->render_document_page(document, 1, 300, 300, early, &width, &height));
  EXPECT_EQ(0, width);
  service_->free_render_cookie(early);

  // Pulled from another thread while the page draws.
  PdfRenderCookie* cookie = service_->new_render_cookie();
  // The cookie is captured by value, and the thread pulls it about 20 ms into the render below.
  std::thread stopper([this, cookie] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    service_->abort_render(cookie);
  });
  const auto start = std::chrono::steady_clock::now();
  // The result is judged only after the untouched render has been timed, because the check means
  // something only if a whole render outlasts the 20 ms delay.
  unsigned char* stopped = service_->render_document_page(document, 1, 300, 300, cookie, &width, &height);
  const double stopped_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  stopper.join();
  service_->free_render_cookie(cookie);

  // The same page left alone gets its picture (and shows how long it takes).
  PdfRenderCookie* untouched = service_->new_render_cookie();
  Pixels whole;
  const auto whole_start = std::chrono::steady_clock::now();
  whole.data = service_->render_document_page(document, 1, 300, 300, untouched, &whole.width, &whole.height);
  const double whole_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - whole_start).count();
  service_->free_render_cookie(untouched);
  ASSERT_NE(nullptr, whole.data);
  std::printf("[ FIGURES  ] heavy page: whole render %.0f ms, pulled after 20 ms: ended after %.0f ms\n", whole_ms,
              stopped_ms);
  // This is a fatal check, so a page that draws too fast ends the test before the abort result is
  // judged.
  ASSERT_GT(whole_ms, 60) << "the page is too light to stop it while it draws";
  EXPECT_EQ(nullptr, stopped);
  // std::free of a null pointer does nothing, and any picture that was returned despite the abort
  // is still released.
  std::free(stopped);
  service_->close_document(document);
}

// Renders on one handle from several threads take turns and all succeed.
TEST_F(PdfServiceInspect, OneHandleServesSeveralThreads) {
  testsupport::TestPdfOptions options;
  options.page_count = 3;
  options.image = true;
  const std::string pdf = MakePdf("shared.pdf", options);
  PdfDocumentHandle* document = service_->open_document(service_, pdf.c_str(), nullptr, nullptr);
  ASSERT_NE(nullptr, document);
  // Each thread writes only its own slot, and the slots are read only after every join.
  int rendered[4] = {0, 0, 0, 0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([this, document, t, &rendered] {
      for (int i = 0; i < 5; ++i) {
        int width = 0;
        int height = 0;
        // Pages cycle through 1 + (t+i)%3: thread 0 draws 1,2,3,1,2 and thread 1 draws 2,3,1,2,3,
        // so the threads hit different pages at the same time.
        unsigned char* pixels = service_->render_document_page(document, 1 + (t + i) % 3, 120, 120, nullptr, &width,
                                                               &height);
        if (pixels != nullptr && width > 0 && height > 0) ++rendered[t];
        std::free(pixels);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  // Every one of the five renders per thread must have returned a non-empty picture.
  for (int t = 0; t < 4; ++t) EXPECT_EQ(5, rendered[t]) << t;
  service_->close_document(document);
}

}  // namespace
