// Protected PDFs: the service opens them only with their password, the
// loader marks them as waiting for it, and a row given the password
// converts; the password is written nowhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/file_util.h"
#include "domain/domain_convert_raz2odavo.h"
#include "domain/domain_events.h"
#include "domain/domain_option_values.h"
#include "domain/service/pdf_service.h"
#include "support/event_recorder.h"
#include "support/temp_home.h"
#include "support/test_pdf.h"

namespace {

wxString U(const std::string& text) { return wxString::FromUTF8(text); }

TEST(ProtectedPdf, OpensOnlyWithItsPasswordAndConvertsWithIt) {
  const std::string dir = testsupport::MakeScratchDir("protected");
  testsupport::TestPdfOptions options;
  options.page_count = 3;
  options.user_password = "s3cret";
  const std::string pdf = dir + "/locked.pdf";
  ASSERT_TRUE(testsupport::MakeTestPdf(pdf, options));

  DomainOptionValues::Set(OPTION_OUTPUT_TYPE, "2");  // PNG for new rows
  DomainConvertRAZ2ODAVO driver;
  Pdf2xxService* service = DomainConvertPDF::GetService();
  ASSERT_NE(service, nullptr);
  // With no password, a wrong one or an empty one, the service returns the negated
  // PDF_ERR_PASSWORD. Only the right one returns the page count, 3.
  EXPECT_EQ(service->page_count(service, pdf.c_str(), 0), -PDF_ERR_PASSWORD);
  EXPECT_EQ(service->page_count_with_password(service, pdf.c_str(), "wrong"), -PDF_ERR_PASSWORD);
  EXPECT_EQ(service->page_count_with_password(service, pdf.c_str(), ""), -PDF_ERR_PASSWORD);
  EXPECT_EQ(service->page_count_with_password(service, pdf.c_str(), "s3cret"), 3);

  auto rows = driver.LoadFiles(U(pdf));
  ASSERT_EQ(rows->GetCount(), 1u);
  FileRowInfo& row = (*rows)[0];
  // Loading does not reject the row. It keeps the full column count and leaves the total pages
  // empty until a password is accepted.
  EXPECT_EQ(row.GetState(), FileRowInfo::kNeedsPassword);
  ASSERT_EQ(row.GetTexts().GetCount(), static_cast<size_t>(DomainConvertPDF::kColumnCount));
  EXPECT_EQ(row.GetText(DomainConvertPDF::kColumnTotalPages), "");
  EXPECT_EQ(driver.CheckPassword(U(pdf), "wrong"), -PDF_ERR_PASSWORD);
  EXPECT_EQ(driver.CheckPassword(U(pdf), "s3cret"), 3);
  // The page count from CheckPassword fills the total, and the page selection becomes the whole
  // range "1-3".
  DomainConvertPDF::AcceptPassword(row, 3, "s3cret");
  EXPECT_EQ(row.GetState(), FileRowInfo::kReady);
  EXPECT_EQ(row.GetText(DomainConvertPDF::kColumnTotalPages), "3");
  EXPECT_EQ(row.GetText(DomainConvertPDF::kColumnSelectedPage), "1-3");

  // Converted with the password, and without it refused.
  const std::string out = testsupport::MakeScratchDir("protected-out");
  DomainOptionValues::Set(OPTION_OUTPUT_DIR, U(out));
  DomainOptionValues::Set(OPTION_SAVE_IN_SOURCE_DIR, "0");
  DomainOptionValues::SetInt(OPTION_STATUS_COLUMN, 5);
  testsupport::EventRecorder list;
  driver.SetOwner(&list, 2006);
  auto job = std::make_unique<DomainConvertJob>();
  // Row 0 keeps the password, and row 1 is the same row with its password column emptied. Only row
  // 0 should convert, hence an int_value of 1.
  job->AddRow(0, row.GetTexts());
  wxArrayString without = row.GetTexts();
  without[DomainConvertPDF::kColumnPassword] = "";
  job->AddRow(1, without);
  // The log's length before the run lets only this run's lines be searched, because the file may
  // already hold earlier runs.
  const size_t log_start = testsupport::ReadWholeFile(FileUtil::GetLogFile().utf8_string()).size();
  ASSERT_TRUE(driver.StartConvert(std::move(job)));
  ASSERT_TRUE(list.WaitForCount(EVT_CONVERT_FINISHED, 1));
  driver.WaitForTasks();
  EXPECT_EQ(list.Events().back().int_value, 1) << "one of the two rows converted";
  size_t images = 0;
  // The output folder is named after the stem "locked", and its three pages give three regular
  // files.
  for (const auto& entry : std::filesystem::directory_iterator(out + "/locked")) images += entry.is_regular_file();
  EXPECT_EQ(images, 3u);
  // Had the refused row written anything, it would have needed "locked(1)", since the first row
  // took "locked".
  EXPECT_FALSE(std::filesystem::exists(out + "/locked(1)")) << "the refused row leaves no folder";
  const std::string log = testsupport::ReadWholeFile(FileUtil::GetLogFile().utf8_string()).substr(log_start);
  // The refusal is logged with the error code in brackets, but the password text must appear
  // nowhere in those lines.
  EXPECT_NE(log.find("[" + std::to_string(PDF_ERR_PASSWORD) + "]"), std::string::npos) << log;
  EXPECT_EQ(log.find("s3cret"), std::string::npos) << "the password is not logged";
  // Detached before the recorder goes out of scope, so no later event is sent to it.
  driver.DetachOwner();
}

}  // namespace
