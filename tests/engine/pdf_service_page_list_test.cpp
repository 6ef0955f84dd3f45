// Page lists the conversion receives and the names of the files it writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/service/domain_conversion_run.h"
#include "domain/service/domain_page_list.h"
#include "domain/service/domain_pdf_document.h"

namespace {

struct PageListCase {
  const char* text;
  int page_count;
  bool valid;
  std::vector<int> pages;
};

TEST(PdfServicePageList, ParsesValidListsAndRefusesTheRest) {
  const PageListCase cases[] = {
      {"1,3,4,5-10", 10, true, {1, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"2-4", 10, true, {2, 3, 4}},
      {"7", 10, true, {7}},
      {"3,1,3,2-3", 10, true, {3, 1, 3, 2, 3}},  // order and repeats kept
      {" 1 , 2 - 3 ", 10, true, {1, 2, 3}},
      {"4-4", 10, true, {4}},
      {"10", 10, true, {10}},
      {"", 10, false, {}},
      {"0", 10, false, {}},
      {"11", 10, false, {}},
      {"3-12", 10, false, {}},
      {"5-3", 10, false, {}},
      {"1-2-3", 10, false, {}},
      {"7,,8", 10, false, {}},
      {"1,", 10, false, {}},
      {",1", 10, false, {}},
      {"-3", 10, false, {}},
      {"+3", 10, false, {}},
      {"2-", 10, false, {}},
      {"1;2", 10, false, {}},
      {"2-4 abc", 10, false, {}},
      {"99999999999999999999", 10, false, {}},
      {"1", 0, false, {}},
  };
  for (const PageListCase& c : cases) {
    std::vector<int> pages = {42};
    EXPECT_EQ(c.valid, DomainPageList::Parse(c.text, c.page_count, &pages)) << '"' << c.text << '"';
    EXPECT_EQ(c.pages, pages) << '"' << c.text << '"';
  }
  std::vector<int> pages;
  EXPECT_FALSE(DomainPageList::Parse(nullptr, 10, &pages));
}

// The converter checks a list's form before it opens a document, and then
// names the first page the document does not have.
TEST(PdfServicePageList, FormIsCheckedApartFromTheDocument) {
  const struct {
    const char* text;
    bool well_formed;
    int beyond_three;  // FirstPageBeyond for a document of 3 pages
  } cases[] = {
      {"1-3", true, 0},       {"1,3,5-10", true, 5}, {"2-9", true, 9}, {"4-6,1", true, 4},
      {"3,1000000", true, 1000000}, {" 2 , 3 ", true, 0}, {"", false, 0}, {"a", false, 0},
      {"0", false, 0},        {"5-3", false, 0},     {"7,,8", false, 0}, {"99999999999", false, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.well_formed, DomainPageList::IsWellFormed(c.text)) << '"' << c.text << '"';
    EXPECT_EQ(c.beyond_three, DomainPageList::FirstPageBeyond(c.text, 3)) << '"' << c.text << '"';
    std::vector<int> pages;
    // Whatever is well formed and not beyond the document parses.
    EXPECT_EQ(c.well_formed && c.beyond_three == 0, DomainPageList::Parse(c.text, 3, &pages)) << c.text;
  }
  EXPECT_FALSE(DomainPageList::IsWellFormed(nullptr));
}

TEST(PdfServicePageList, ImageNamesArePaddedToThePageCountDigits) {
  struct NameCase {
    const char* source;
    int page;
    int page_count;
    const char* extension;
    const char* expected;
  };
  const NameCase cases[] = {
      {"/a/report.pdf", 3, 9, "png", "report-3.png"},
      {"/a/report.pdf", 3, 12, "jpg", "report-03.jpg"},
      {"/a/report.pdf", 12, 12, "jpg", "report-12.jpg"},
      {"/a/report.pdf", 7, 345, "tif", "report-007.tif"},
      {"/a/my.report.v2.PDF", 1, 1, "gif", "my.report.v2-1.gif"},
      {"/a/b c/Überblick ünd.pdf", 2, 10, "bmp", "Überblick ünd-02.bmp"},
      {"noextension", 1, 1, "png", "noextension-1.png"},
      {"/a/.pdf", 1, 1, "png", ".pdf-1.png"},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(c.expected, DomainConversionRun::ImageFileName(c.source, c.page, c.page_count, c.extension));
  }
  // Over 255 bytes the source name is cut, never the page or the
  // extension, and never inside a character.
  const std::string long_name = DomainConversionRun::ImageFileName("/a/" + std::string(251, 'n') + ".pdf", 12, 12,
                                                                   "tiff");
  EXPECT_EQ(std::string(247, 'n') + "-12.tiff", long_name);
  std::string umlauts;
  for (int i = 0; i < 130; ++i) umlauts += "\xc3\xbc";  // "ü", two bytes each
  const std::string name = DomainConversionRun::ImageFileName(umlauts + ".pdf", 1, 1, "png");
  EXPECT_EQ(umlauts.substr(0, 248) + "-1.png", name);  // 124 whole "ü": 249 bytes would split one
}

}  // namespace

namespace {

TEST(PdfServicePixelCap, HugePagesGetALowerResolutionInsteadOfRunningOutOfMemory) {
  const double at150 = 150.0 / 72;
  // A4 at 150 dpi is far below the cap and keeps its resolution.
  EXPECT_DOUBLE_EQ(at150, DomainPdfDocument::CappedZoom(at150, 595, 842));
  // A 200 x 200 inch page (the largest PDF allows) would be 900 megapixels.
  const double zoom = DomainPdfDocument::CappedZoom(at150, 14400, 14400);
  EXPECT_LT(zoom, at150);
  EXPECT_NEAR(DomainPdfDocument::kMaxPixels, 14400 * zoom * 14400 * zoom, 1e3);
  EXPECT_DOUBLE_EQ(50.0, zoom * 72);  // an exact fit stays exact
  // A long thin strip stays within the longest side a JPEG or GIF can hold.
  const double strip = DomainPdfDocument::CappedZoom(at150, 100000, 10);
  EXPECT_LE(100000 * strip, DomainPdfDocument::kMaxSide + 1e-6);
  // A lowered resolution is a whole number of dots per inch, the highest
  // that fits: A4 at 2400 dpi gets 1017 (1018 would pass 100 megapixels).
  const double a4 = DomainPdfDocument::CappedZoom(2400.0 / 72, 595, 842);
  EXPECT_DOUBLE_EQ(1017.0, a4 * 72);
  EXPECT_GT(595 * 842 * (1018.0 / 72) * (1018.0 / 72), DomainPdfDocument::kMaxPixels);
  EXPECT_DOUBLE_EQ(46.0, strip * 72);
}

}  // namespace
