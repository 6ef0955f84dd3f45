// Protected PDFs added to the list: the password is asked for in a small
// dialog naming the file, with three tries; the file then previews and
// converts, and its password reaches no file.
#include "gui/main_frame_fixture.h"

#include <filesystem>
#include <string>

#include "domain/domain_config.h"
#include "gui/dialog_test_util.h"
#include "support/temp_home.h"
#include "support/test_pdf.h"
#include "window/main_frame_raz2odavo.h"
#include "window/preview_window.h"
#include "window/select_window.h"

namespace mainframetest {
namespace {

// The user password every locked test PDF is made with; the first test then searches the written
// files for it.
constexpr char kPassword[] = "s3cret-Pw";

// EXPECT_TRUE records a failure to write the PDF but still returns the path, so the caller goes on
// and fails later on the drop.
std::string MakeLockedPdf(const std::string& dir, const std::string& name, int pages) {
  testsupport::TestPdfOptions options;
  options.page_count = pages;
  options.user_password = kPassword;
  const std::string path = dir + "/" + name;
  EXPECT_TRUE(testsupport::MakeTestPdf(path, options));
  return path;
}

// Keeps only dialogs of kind "text", the password prompts, in the order shown; message boxes are
// read through Messages() instead.
std::vector<std::string> PasswordQuestions(const DialogRecorder& dialogs) {
  std::vector<std::string> questions;
  for (const ShownDialog& shown : dialogs.Shown())
    if (shown.kind == "text") questions.push_back(shown.message.utf8_string());
  return questions;
}

TEST_F(MainFrameTest, ProtectedPdfAsksForItsPasswordThenPreviewsAndConverts) {
  const std::string locked = MakeLockedPdf(source_dir_, "locked.pdf", 3);
  const std::string plain = testsupport::MakePdfInDir(source_dir_, "plain.pdf", 1);
  // Three answers are queued before the drop, two wrong and then the right one, so the prompts
  // read plain, then try 2 of 3, then try 3 of 3.
  dialogs_.TypeNext("not it");
  dialogs_.TypeNext("nor this");
  dialogs_.TypeNext(kPassword);
  ASSERT_TRUE(DropAndWait({locked, plain}));

  const std::string question = "\"locked.pdf\" is protected by a password.\nPassword:";
  EXPECT_EQ(PasswordQuestions(dialogs_),
            (std::vector<std::string>{question, "The password is not right (try 2 of 3).\n" + question,
                                      "The password is not right (try 3 of 3).\n" + question}));
  EXPECT_TRUE(dialogs_.Messages().empty());
  ASSERT_EQ(list_->GetRowCount(), 2);
  // plain.pdf is dropped second yet lands in row 0, because the locked file only joins the list
  // once its password is accepted.
  EXPECT_EQ(list_->GetCellValue(0, 0), "plain.pdf") << "the other files do not wait for the password";
  EXPECT_EQ(list_->GetCellValue(1, 0), "locked.pdf");
  // Column 2 holds the page count (3) and column 4 the whole-file range "1-3" that a new row
  // starts with.
  EXPECT_EQ(list_->GetCellValue(1, 2), "3");
  EXPECT_EQ(list_->GetCellValue(1, 4), "1-3");

  ClickCell(1, 0);
  PreviewWindow* preview = frame_->GetPreviewWindow();
  ASSERT_TRUE(dialogtest::LoopUntil([preview] { return preview->GetPicturePage() == 1; }))
      << "the preview opens the file with its password";

  list_->ConvertAll();
  ASSERT_TRUE(WaitUntilIdle());
  EXPECT_EQ(FilesIn(out_dir_ + "/locked"), (std::vector<std::string>{"locked-1.jpg", "locked-2.jpg", "locked-3.jpg"}));

  // The settings are written as at the end of the program.
  DeleteTheConfig();
  EXPECT_TRUE(testsupport::FilesHolding(kPassword).empty()) << "the password is written nowhere";
}

TEST_F(MainFrameTest, CancelOrThreeWrongPasswordsLeaveTheFileOut) {
  const std::string locked = MakeLockedPdf(source_dir_, "closed.pdf", 2);
  // Each refusal names the file's full path after "Fail to open file", followed by the reason.
  const std::string refused = "Fail to open file\n" + locked + ": ";

  // The right password is typed but the dialog is closed with Cancel, so one prompt is shown and
  // the file is refused as having no password.
  dialogs_.TypeNext(kPassword, wxID_CANCEL);
  ASSERT_TRUE(DropAndWait({locked}));
  EXPECT_EQ(PasswordQuestions(dialogs_).size(), 1u);
  EXPECT_EQ(dialogs_.Messages(),
            std::vector<std::string>{refused + "the PDF is protected by a password and none was given"});
  EXPECT_EQ(list_->GetRowCount(), 0);

  dialogs_.Clear();
  // Three wrong answers use up all three tries, so the file is refused as having the wrong
  // password.
  for (const char* wrong : {"a", "b", "c"}) dialogs_.TypeNext(wrong);
  ASSERT_TRUE(DropAndWait({locked}));
  EXPECT_EQ(PasswordQuestions(dialogs_).size(), 3u);
  EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{refused + "the password was not right"});
  EXPECT_EQ(list_->GetRowCount(), 0);
}

}  // namespace
}  // namespace mainframetest
