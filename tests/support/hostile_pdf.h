// PDFs written object by object, for what MuPDF's own writer would never
// make: page trees that lie about their size or loop, files without a
// proper header, and pages built to exhaust a memory or time budget.
//
//   testsupport::HostilePdf pdf;
//   pdf.pages = {testsupport::PlainPage(1), testsupport::SlowPage()};
//   pdf.claimed_pages = "9999999999";
//   ASSERT_TRUE(pdf.Write(dir + "/lie.pdf"));
#ifndef TARNLY_TESTS_SUPPORT_HOSTILE_PDF_H
#define TARNLY_TESTS_SUPPORT_HOSTILE_PDF_H

#include <string>
#include <vector>

namespace testsupport {

struct HostilePage {
  std::string content;  // the content stream
  double width_pt = 595;
  double height_pt = 842;
  // Besides the shared resources: one image named /Picture.
  std::string picture;  // its whole stream object; empty: none
};

// "Page N" in large letters on an A4 page that is `width_pt` wide, so a
// test can tell pages apart by their size alone.
HostilePage PlainPage(int number, double width_pt = 595);
// `thousands` times a thousand tiny semi-transparent squares (forms drawing
// forms): the default two million take many seconds to draw at any
// resolution, and MuPDF can stop between any two squares.
HostilePage SlowPage(int thousands = 2000);
// A page of 4800 x 4800 points (100 million pixels at 150 dpi) that draws
// four transparency groups inside each other, each needing a picture of
// the whole page: 1.6 GB at 150 dpi, 180 MB at 50 dpi.
HostilePage GreedyPage();
// An A4 page drawing one `side` x `side` image of zeros, a few megabytes of
// deflated data: decoding it is a single step of MuPDF that nothing stops,
// about ten seconds for a side of 30000.
HostilePage HugeImagePage(int side);
// A page of 4800 x 4800 points covered by a 512 x 512 picture of noise:
// 100 million pixels at 150 dpi that compress badly, so that writing the
// image takes many seconds.
HostilePage NoisyPage();

struct HostilePdf {
  std::vector<HostilePage> pages;
  // What the file starts with; empty: no header at all.
  std::string header = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  // The page tree's /Count as written; empty: the true count.
  std::string claimed_pages;
  // A page tree with an inner node that claims three more pages than it
  // holds, the last page hanging after it (a node MuPDF would skip wrongly),
  // a second reference to that node, a kid that loops back to the root and
  // a kid that names no object.
  bool tangled_tree = false;

  // The whole file; Write puts it at `path` and says whether it got there.
  std::string Bytes() const;
  bool Write(const std::string& path) const;
};

}  // namespace testsupport

#endif
