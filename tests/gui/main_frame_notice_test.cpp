// The desktop notification at the end of a long run, received by a real
// notification service on a private session bus: only when the run was
// long and the window was not the active one, with the files converted
// and failed and where the images went.
#include "gui/main_frame_fixture.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <wx/frame.h>

#include "domain/domain_option_values.h"
#include "domain/domain_run_summary.h"
#include "gui/dialog_test_util.h"
#include "gui/notification_bus.h"
#include "support/test_pdf.h"
#include "window/main_frame_raz2odavo.h"
#include "window/run_end_notice.h"
#include "window/select_window.h"

namespace mainframetest {
namespace {

class MainFrameNoticeTest : public MainFrameTest {
 protected:
  void TearDown() override {
    RunEndNotice::SetMinimumRunTime(RunEndNotice::kDefaultMinimumRunTime);
    if (elsewhere_ != nullptr) elsewhere_->Destroy();
    MainFrameTest::TearDown();
  }

  // Another window of the desktop takes the focus from the main window.
  bool LookElsewhere() {
    elsewhere_ = new wxFrame(nullptr, wxID_ANY, "elsewhere", wxPoint(40, 40), wxSize(200, 100));
    elsewhere_->Show();
    elsewhere_->Raise();
    return dialogtest::LoopUntil([this] { return elsewhere_->IsActive() && !frame_->IsActive(); });
  }

  bool RunAll() {
    list_->ConvertAll();
    return WaitUntilIdle();
  }

  wxFrame* elsewhere_ = nullptr;
};

TEST_F(MainFrameNoticeTest, OnlyALongRunEndingUnwatchedIsAnnounced) {
  testsupport::NotificationBus bus;
  ASSERT_EQ(bus.Problem(), "");
  const std::string gone = testsupport::MakePdfInDir(source_dir_, "gone.pdf", 1);
  ASSERT_TRUE(DropAndWait({testsupport::MakePdfInDir(source_dir_, "kept.pdf", 2), gone}));
  std::remove(gone.c_str());  // loaded, then gone: its conversion fails

  // Watched: the user saw it end.
  RunEndNotice::SetMinimumRunTime(std::chrono::milliseconds(0));
  frame_->Raise();
  ASSERT_TRUE(dialogtest::LoopUntil([this] { return frame_->IsActive(); }));
  ASSERT_TRUE(RunAll());
  EXPECT_TRUE(bus.Received().empty()) << "the window was the active one";

  // Unwatched but short.
  ASSERT_TRUE(LookElsewhere());
  RunEndNotice::SetMinimumRunTime(std::chrono::hours(1));
  ASSERT_TRUE(RunAll());
  EXPECT_TRUE(bus.Received().empty()) << "the run was short";

  // Unwatched and long.  The notification is handed over before the run's
  // end reaches the list's observers, so it is there now.
  RunEndNotice::SetMinimumRunTime(std::chrono::milliseconds(0));
  ASSERT_TRUE(RunAll());
  std::vector<testsupport::ReceivedNotification> received = bus.Received();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].summary, "Conversion finished");
  EXPECT_EQ(received[0].body, "1 file converted.\n1 file failed.\nEach file's images are in a new folder in " +
                                  out_dir_ + ".");
  EXPECT_EQ(received[0].icon, "dialog-warning");

  // Beside the sources, every file converted.
  DomainOptionValues::Set(OPTION_SAVE_IN_SOURCE_DIR, "1");
  testsupport::MakePdfInDir(source_dir_, "gone.pdf", 1);
  ASSERT_TRUE(RunAll());
  received = bus.Received();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[1].body, "2 files converted.\nEach file's images are in a new folder beside it.");
  EXPECT_EQ(received[1].icon, "dialog-information");
}

DomainRunSummary Summary(int converted, int failed, bool stopped) {
  DomainRunSummary summary;
  summary.converted = converted;
  summary.failed = failed;
  summary.stopped = stopped;
  return summary;
}

TEST(RunEndNoticeText, SaysWhatTheRunDidAndWhereTheImagesAre) {
  const struct {
    DomainRunSummary summary;
    const char* folder;
    const char* title;
    const char* message;
  } cases[] = {
      {Summary(1, 0, false), "/out", "Conversion finished", "1 file converted.\nEach file's images are in a new folder in /out."},
      {Summary(3, 2, false), "", "Conversion finished",
       "3 files converted.\n2 files failed.\nEach file's images are in a new folder beside it."},
      // Nothing converted: no images to point at.
      {Summary(0, 1, false), "/out", "Conversion finished", "0 files converted.\n1 file failed."},
      {Summary(2, 0, true), "/out", "Conversion stopped", "2 files converted.\nEach file's images are in a new folder in /out."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunEndNotice::TitleFor(c.summary), c.title);
    EXPECT_EQ(RunEndNotice::MessageFor(c.summary, c.folder), c.message);
  }
}

TEST(RunEndNoticeText, FolderNamesReachTheDesktopAsText) {
  const wxString message = RunEndNotice::MessageFor(Summary(1, 0, false), "/out/R&D <old>");
  EXPECT_EQ(RunEndNotice::BodyFor(message),
            "1 file converted.\nEach file's images are in a new folder in /out/R&amp;D &lt;old&gt;.");
}

}  // namespace
}  // namespace mainframetest
