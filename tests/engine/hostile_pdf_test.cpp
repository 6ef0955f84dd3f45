// Documents made to hurt a reader, through the conversion service: page
// trees that lie about their size or loop, files without a proper header,
// pages that need more memory or time than a worker may spend, and stops
// while pages are under way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <tiffio.h>

#include "domain/service/domain_conversion_run.h"
#include "domain/service/domain_pdf_context.h"
#include "domain/service/domain_pdf_document.h"
#include "domain/service/pdf_service.h"
#include "support/hostile_pdf.h"
#include "support/processor_time.h"
#include "support/temp_home.h"
#include "support/test_pdf.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::set<std::string> FilesIn(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

// Waits for a state a test needs; the deadline is only reached by a hang.
template <typename Condition>
bool WaitFor(Condition condition) {
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(120);
  while (!condition()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

struct Note {
  int page;
  int note;
  int value;
  bool operator<(const Note& other) const {
    return std::tie(page, note, value) < std::tie(other.page, other.note, other.value);
  }
  bool operator==(const Note& other) const { return !(*this < other) && !(other < *this); }
};

class HostilePdf : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(PDF_OK, CreatePdfService(&service_));
    service_.page_note = [](void* context, int page, int note, int value) {
      static_cast<std::vector<Note>*>(context)->push_back(Note{page, note, value});
    };
    inspector_ = CreatePdf2xxService("");
    ASSERT_NE(nullptr, inspector_);
  }
  void TearDown() override {
    FreePdf2xxService(inspector_);
    FreePdfService(&service_);
  }

  int Convert(const std::string& pdf, const std::string& pages, const std::string& out,
              int format = PDF_FORMAT_PNG) {
    notes_.clear();
    return service_.convert(&service_, pdf.c_str(), pages.c_str(), format, out.c_str(), &notes_, nullptr);
  }

  PdfService service_;
  Pdf2xxService* inspector_ = nullptr;
  std::vector<Note> notes_;
};

// A page tree is taken for the pages it really holds, in its own order,
// whatever its /Count entries claim; each of those pages converts.
TEST_F(HostilePdf, PageTreesCountThePagesTheyHoldWhateverTheyClaim) {
  const std::string dir = testsupport::MakeScratchDir("tree");
  const struct {
    const char* name;
    const char* claimed;  // the root's /Count; "": the true one
    bool tangled;
    std::vector<double> widths;  // of the pages the tree holds, in order
    bool damaged;
  } cases[] = {
      {"billions", "9999999999", false, {300}, true},
      {"one-more", "4", false, {300, 310, 320}, true},
      {"fewer", "1", false, {300, 310, 320}, true},
      {"negative", "-7", false, {300, 310}, true},
      // A lying inner node, the same node twice, a loop and a missing kid.
      {"tangled", "", true, {300, 310, 320}, true},
      {"honest", "", false, {300, 310}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::HostilePdf pdf;
    for (size_t i = 0; i < c.widths.size(); ++i) pdf.pages.push_back(testsupport::PlainPage(i + 1, c.widths[i]));
    pdf.claimed_pages = c.claimed;
    pdf.tangled_tree = c.tangled;
    const std::string path = dir + "/" + c.name + ".pdf";
    ASSERT_TRUE(pdf.Write(path));

    int damaged = -1;
    const int count = inspector_->page_count_checked(inspector_, path.c_str(), nullptr, &damaged);
    ASSERT_EQ(static_cast<int>(c.widths.size()), count);
    EXPECT_EQ(c.damaged ? 1 : 0, damaged);
    EXPECT_EQ(count, inspector_->page_count(inspector_, path.c_str(), 0));

    DomainPdfContext context;
    DomainPdfDocument document(context.Get());
    ASSERT_EQ(PDF_OK, document.Open(path));
    for (int page = 0; page < count; ++page) {
      double width = 0;
      double height = 0;
      ASSERT_TRUE(document.PageSize(page, &width, &height)) << "page " << page + 1;
      EXPECT_EQ(c.widths[page], width) << "page " << page + 1;
    }

    const std::string out = testsupport::MakeScratchDir(std::string("tree-out-") + c.name);
    EXPECT_EQ(PDF_OK, Convert(path, "1-" + std::to_string(count), out));
    EXPECT_EQ(static_cast<size_t>(count), FilesIn(out).size());
    EXPECT_TRUE(notes_.empty());
  }
}

// "Not a PDF" only when MuPDF cannot make a document of the file: a missing
// or damaged header does not keep it from opening.
TEST_F(HostilePdf, FilesWithoutAProperHeaderOpenWhenTheyCanBeRebuilt) {
  const std::string dir = testsupport::MakeScratchDir("header");
  const struct {
    const char* name;
    std::string header;
  } readable[] = {
      {"none", ""},
      {"misspelt", "%PFD-1.4\n"},
      {"text-first", "These are not the bytes a PDF starts with.\n"},
  };
  for (const auto& c : readable) {
    SCOPED_TRACE(c.name);
    testsupport::HostilePdf pdf;
    pdf.pages = {testsupport::PlainPage(1)};
    pdf.header = c.header;
    const std::string path = dir + "/" + c.name + ".pdf";
    ASSERT_TRUE(pdf.Write(path));
    EXPECT_EQ(1, inspector_->page_count(inspector_, path.c_str(), 0));
    EXPECT_EQ(1, inspector_->open_check(inspector_, path.c_str()).readable);
    const std::string out = testsupport::MakeScratchDir(std::string("header-out-") + c.name);
    EXPECT_EQ(PDF_OK, Convert(path, "1", out));
    EXPECT_EQ(1u, FilesIn(out).size());
  }

  ASSERT_TRUE(testsupport::MakeTextFile(dir + "/text.pdf"));
  ASSERT_TRUE(testsupport::MakeDamagedPdf(dir + "/damaged.pdf"));
  EXPECT_EQ(-PDF_ERR_NOT_PDF, inspector_->page_count(inspector_, (dir + "/text.pdf").c_str(), 0));
  EXPECT_EQ(-PDF_ERR_DAMAGED, inspector_->page_count(inspector_, (dir + "/damaged.pdf").c_str(), 0));
}

int TiffPageCount(const std::string& path) {
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  if (tiff == nullptr) return 0;
  const int pages = TIFFNumberOfDirectories(tiff);
  TIFFClose(tiff);
  return pages;
}

// A page that needs more memory than a worker's budget, or more time than
// a page may take, fails alone with a note that names it and the budget;
// the pages around it are written, also into one black-and-white TIFF.
TEST_F(HostilePdf, PagesBeyondTheirBudgetsFailAloneAndAreNamed) {
  const std::string dir = testsupport::MakeScratchDir("budget");
  const struct {
    const char* name;
    testsupport::HostilePage page;
    int result;
    Note note;
  } cases[] = {
      // Four page-sized transparency groups of 44 MB each at 50 dpi.
      {"memory", testsupport::GreedyPage(), PDF_ERR_PAGE_MEMORY, Note{2, PDF_NOTE_MEMORY_BUDGET, 64}},
      {"time", testsupport::SlowPage(), PDF_ERR_PAGE_TIME, Note{2, PDF_NOTE_TIME_BUDGET, 1}},
  };
  service_.dpi = 50;
  service_.memory_budget_mb = 64;
  service_.page_timeout = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::HostilePdf pdf;
    pdf.pages = {testsupport::PlainPage(1), c.page, testsupport::PlainPage(3)};
    const std::string path = dir + "/" + c.name + ".pdf";
    ASSERT_TRUE(pdf.Write(path));
    const std::string out = testsupport::MakeScratchDir(std::string("budget-out-") + c.name);
    EXPECT_EQ(c.result, Convert(path, "1-3", out));
    EXPECT_EQ(std::vector<Note>{c.note}, notes_);
    const std::string stem = c.name;
    EXPECT_EQ((std::set<std::string>{stem + "-1.png", stem + "-3.png"}), FilesIn(out));

    service_.page_layout = PDF_LAYOUT_MULTIPAGE;
    service_.color = PDF_COLOR_MONO;
    const std::string tiff_out = testsupport::MakeScratchDir(std::string("budget-tiff-") + c.name);
    EXPECT_EQ(c.result, Convert(path, "1-3", tiff_out, PDF_FORMAT_TIF));
    EXPECT_EQ(std::vector<Note>{c.note}, notes_);
    EXPECT_EQ(std::set<std::string>{stem + ".tif"}, FilesIn(tiff_out));
    EXPECT_EQ(2, TiffPageCount(tiff_out + "/" + stem + ".tif"));
    service_.page_layout = PDF_LAYOUT_SEPARATE;
    service_.color = PDF_COLOR_RGB;
  }
}

// After a stop the pages under way are finished (here with all the time
// they need) and none is started; when that was every page, the run is
// complete after all.
TEST_F(HostilePdf, PagesUnderWayAtAStopAreFinished) {
  const std::string dir = testsupport::MakeScratchDir("grace");
  const struct {
    const char* name;
    int pages;
    int result;
  } cases[] = {
      {"last", 1, PDF_OK},
      {"first", 2, PDF_ERR_CANCELLED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::HostilePdf pdf;
    pdf.pages = {testsupport::SlowPage(100)};
    for (int page = 2; page <= c.pages; ++page) pdf.pages.push_back(testsupport::PlainPage(page));
    const std::string path = dir + "/" + c.name + ".pdf";
    ASSERT_TRUE(pdf.Write(path));
    const std::string out = testsupport::MakeScratchDir(std::string("grace-out-") + c.name);

    DomainConversionRequest request;
    request.source_utf8 = path;
    request.page_list = "1-" + std::to_string(c.pages);
    request.output_dir_utf8 = out;
    request.workers = 1;
    request.stop_grace_ms = 600000;
    int calls = 0;
    request.context = &calls;
    // The first call comes before any page, the second while page 1 is
    // being drawn (it takes far longer than the 200 ms between calls).
    request.progress = [](void* context, int, int) { return ++*static_cast<int*>(context) == 2 ? -2 : 0; };
    EXPECT_EQ(c.result, std::make_shared<DomainConversionRun>(request)->Run());
    EXPECT_EQ(2, calls);
    EXPECT_EQ(std::set<std::string>{std::string(c.name) + "-1.png"}, FilesIn(out));
  }
}

// A page that cannot finish within the grace after a stop is cut off, and
// the pages after it that other workers wrote meanwhile go too: the folder
// holds a gap-free start of the list (here nothing at all).
TEST_F(HostilePdf, APageCutOffByAStopTakesTheLaterPagesWithIt) {
  const std::string dir = testsupport::MakeScratchDir("gap");
  testsupport::HostilePdf pdf;
  pdf.pages = {testsupport::SlowPage(), testsupport::PlainPage(2), testsupport::PlainPage(3)};
  ASSERT_TRUE(pdf.Write(dir + "/gap.pdf"));
  const std::string out = testsupport::MakeScratchDir("gap-out");
  service_.workers = 2;
  std::atomic<int> result{-1};
  std::thread converter([&] { result = Convert(dir + "/gap.pdf", "1-3", out); });
  ASSERT_TRUE(WaitFor([&] { return fs::exists(out + "/gap-2.png"); }));
  const double asked = testsupport::ProcessorSeconds();
  inspector_->cancel(1);
  converter.join();
  const double seconds = testsupport::ProcessorSeconds() - asked;
  inspector_->cancel(0);
  EXPECT_EQ(PDF_ERR_CANCELLED, result.load());
  EXPECT_TRUE(FilesIn(out).empty());
  EXPECT_LT(seconds, 1.0) << "processor seconds after the stop";
}

// Interrupting the inspections ends an opening under way (here the repair
// of a gigabyte without a cross-reference table) at once; the next
// inspection runs as usual.
TEST_F(HostilePdf, InterruptedInspectionsEndAtOnceAndLaterOnesRun) {
  const std::string dir = testsupport::MakeScratchDir("interrupt");
  testsupport::HostilePdf pdf;
  pdf.pages = {testsupport::PlainPage(1)};
  pdf.header = "";
  ASSERT_TRUE(pdf.Write(dir + "/big.pdf"));
  // Zeros that take no disk space, all of which the repair reads.
  fs::resize_file(dir + "/big.pdf", std::uintmax_t{1} << 30);
  std::atomic<int> count{0};
  std::thread counter([&] { count = inspector_->page_count(inspector_, (dir + "/big.pdf").c_str(), 0); });
  // The file is open: the repair is under way.
  ASSERT_TRUE(WaitFor([&] {
    for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
      std::error_code error;
      if (fs::read_symlink(fd.path(), error) == dir + "/big.pdf") return true;
    }
    return false;
  }));
  inspector_->interrupt_inspections();
  counter.join();
  EXPECT_EQ(-PDF_ERR_CANCELLED, count.load());
  EXPECT_EQ(1, inspector_->page_count(inspector_, testsupport::MakePdfInDir(dir, "small.pdf", 1).c_str(), 0));
}

}  // namespace
