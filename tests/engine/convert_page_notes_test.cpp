// The window's conversion writes what the library says about single pages
// (a lowered resolution, a page not written) into the run log, after the
// row's own line.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/file_util.h"
#include "domain/domain_convert_raz2odavo.h"
#include "domain/domain_events.h"
#include "domain/domain_option_values.h"
#include "domain/service/pdf_service.h"
#include "support/event_recorder.h"
#include "support/temp_home.h"
#include "support/test_pdf.h"

namespace {

using Column = DomainConvertPDF::Column;

wxString U(const std::string& text) { return wxString::FromUTF8(text); }

std::string LogText() { return testsupport::ReadWholeFile(std::string(FileUtil::GetLogFile().utf8_str())); }

// The entries (without "# HH:MM:SS ") of the log lines after `offset` bytes.
std::vector<std::string> LogEntriesSince(size_t offset) {
  const std::string log = LogText();
  std::vector<std::string> entries;
  size_t start = std::min(offset, log.size());
  for (size_t end; (end = log.find('\n', start)) != std::string::npos; start = end + 1) {
    entries.push_back(log.substr(start + 11, end - start - 11));
  }
  return entries;
}

TEST(ConvertPageNotes, LoweredResolutionAndUnwrittenPagesReachTheRunLog) {
  const std::string sources = testsupport::MakeScratchDir("notes-src");
  const std::string out = testsupport::MakeScratchDir("notes-out");
  DomainOptionValues::Set(OPTION_OUTPUT_DIR, U(out));
  DomainOptionValues::Set(OPTION_SAVE_IN_SOURCE_DIR, "0");
  DomainOptionValues::SetInt(OPTION_STATUS_COLUMN, 5);
  // 70 x 70 inches at the window's 150 dpi would be 110 megapixels.
  testsupport::TestPdfOptions poster;
  poster.width_pt = poster.height_pt = 70 * 72;
  ASSERT_TRUE(testsupport::MakeTestPdf(sources + "/poster.pdf", poster));
  ASSERT_TRUE(testsupport::MakePdfWithUnrenderablePage(sources + "/broken.pdf", 4, 3));

  testsupport::EventRecorder list;
  DomainConvertRAZ2ODAVO driver;
  driver.SetOwner(&list, 2006);
  auto job = std::make_unique<DomainConvertJob>();
  const char* const names[] = {"poster", "broken"};
  for (int row = 0; row < 2; ++row) {
    const auto rows = driver.LoadFiles(U(sources + "/" + names[row] + ".pdf"));
    ASSERT_EQ(1u, rows->GetCount());
    wxArrayString texts = (*rows)[0].GetTexts();
    texts[Column::kColumnOutputType] = "0";  // JPG
    job->AddRow(row, texts);
  }
  const size_t log_start = LogText().size();
  ASSERT_TRUE(driver.StartConvert(std::move(job)));
  ASSERT_TRUE(list.WaitForCount(EVT_CONVERT_FINISHED, 1));
  driver.WaitForTasks();
  driver.DetachOwner();

  const std::string poster_row = sources + "/poster.pdf [" + out + "/poster] ";
  const std::string broken_row = sources + "/broken.pdf [" + out + "/broken] ";
  const std::vector<std::string> expected = {
      "Begin [] [0]",
      poster_row + "[0]",
      poster_row + "rendered at a lower resolution to stay within 100 megapixels and 65000 pixels a side: "
                   "page 1 at 142 dpi",
      // A failed row names its reason on its own line.
      broken_row + "[" + std::to_string(PDF_ERR_RENDER) + "] page 3 could not be rendered",
      "Finish [] [0]",
  };
  EXPECT_EQ(expected, LogEntriesSince(log_start));
}

}  // namespace
