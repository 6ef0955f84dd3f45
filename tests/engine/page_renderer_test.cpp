// The preview's page renderer: pages rendered on a worker and queued to the
// owner, only the latest request answered, renders abandoned through their
// cookie, the shown file kept open, and no event after the owner left.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <wx/event.h>

#include "common/task_thread.h"
#include "domain/domain_events.h"
#include "domain/domain_page_renderer.h"
#include "domain/domain_rendered_page.h"
#include "support/patience.h"
#include "support/temp_home.h"
#include "support/test_pdf.h"

namespace {

// Stands in for the preview window: keeps every page queued to it.
class PageCatcher : public wxEvtHandler {
 public:
  // Takes ownership of each queued event, so the unique_ptr deletes it on return. The payload is
  // read out before that happens. Every event's id is recorded, but only EVT_PAGE_RENDERED thread
  // events add a page.
  void QueueEvent(wxEvent* event) override {
    std::unique_ptr<wxEvent> owned(event);
    auto* thread_event = dynamic_cast<wxThreadEvent*>(event);
    std::lock_guard<std::mutex> lock(mutex_);
    ids_.push_back(event->GetId());
    if (event->GetEventType() == EVT_PAGE_RENDERED && thread_event != nullptr)
      pages_.push_back(thread_event->GetPayload<DomainRenderedPagePtr>());
    // Wakes every waiter in WaitForPages, whose predicate rechecks the count under the same mutex.
    arrived_.notify_all();
  }
  // The count is cumulative over the catcher's life, so a third page is awaited with 3, not 1.
  // Returns false when the timeout passes first.
  bool WaitForPages(size_t count, int timeout_ms = testsupport::kPatienceMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    return arrived_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] { return pages_.size() >= count; });
  }
  // Returns copies taken under the lock, so a test can read them while the worker may still queue
  // events.
  std::vector<DomainRenderedPagePtr> Pages() {
    std::lock_guard<std::mutex> lock(mutex_);
    return pages_;
  }
  std::vector<int> Ids() {
    std::lock_guard<std::mutex> lock(mutex_);
    return ids_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<DomainRenderedPagePtr> pages_;
  // Holds the id of every event queued, whatever its type, so a test can check that each one
  // carried the owner id 77.
  std::vector<int> ids_;
};

wxString U(const std::string& path) { return wxString::FromUTF8(path); }

class PageRenderer : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::MakeScratchDir("renderer");
    renderer_ = std::make_unique<DomainPageRenderer>();
    renderer_->SetOwner(&catcher_, 77);
  }
  // Resets the renderer explicitly so that its worker has ended before catcher_ goes with the
  // fixture.
  void TearDown() override { renderer_.reset(); }

  std::string MakeHeavyPdf(const std::string& name, int pages) {
    // Heavy files are used where a test needs a request to arrive while an earlier render is still
    // drawing.
    return testsupport::MakePdfInDir(dir_, name, pages, 60000);
  }
  // Waits until the worker has begun `count` renders.
  bool WaitForRenders(int count) {
    // Polls every 2 ms. After the deadline the counter is read once more, so a render begun during
    // the last sleep still counts.
    const auto deadline = std::chrono::steady_clock::now() + testsupport::kPatience;
    while (renderer_->GetRendersStarted() < count && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return renderer_->GetRendersStarted() >= count;
  }

  std::string dir_;
  PageCatcher catcher_;
  std::unique_ptr<DomainPageRenderer> renderer_;
};

TEST_F(PageRenderer, PagesAskedForInARowAreAnsweredWithTheLastOnly) {
  const wxString pdf = U(MakeHeavyPdf("heavy.pdf", 3));
  // The serials are 100 + page, so they repeat: 101, 102, 103, 101, 102, 103. The last request is
  // page 3 with serial 103.
  for (int page : {1, 2, 3, 1, 2, 3}) renderer_->Request(pdf, page, 164, 232, 100 + page);
  ASSERT_TRUE(catcher_.WaitForPages(1));
  // Waiting for idle after the first page ensures that no later page is still on its way when the
  // pages are counted.
  renderer_->WaitUntilIdle();
  const std::vector<DomainRenderedPagePtr> pages = catcher_.Pages();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0]->GetSerial(), 103);
  EXPECT_EQ(pages[0]->GetPage(), 3);
  EXPECT_TRUE(pages[0]->HasPixels());
  EXPECT_EQ(pages[0]->GetHeight(), 232);
  EXPECT_EQ(catcher_.Ids(), std::vector<int>{77});
  // Superseded requests may be skipped before they start, so at most six renders begin, not
  // exactly six.
  EXPECT_LE(renderer_->GetRendersStarted(), 6);
  EXPECT_EQ(renderer_->GetDocumentsOpened(), 1);
}

TEST_F(PageRenderer, NewRequestCutsTheRenderUnderWayShort) {
  const std::string heavy = MakeHeavyPdf("heavy.pdf", 1);
  const std::string light = testsupport::MakePdfInDir(dir_, "light.pdf", 2);
  renderer_->Request(U(heavy), 1, 400, 400, 1);
  // Waiting until the heavy render has begun makes the second request cut it short, rather than
  // replace it before it starts.
  ASSERT_TRUE(WaitForRenders(1));
  renderer_->Request(U(light), 2, 400, 400, 2);
  ASSERT_TRUE(catcher_.WaitForPages(1));
  renderer_->WaitUntilIdle();
  ASSERT_EQ(catcher_.Pages().size(), 1u);
  EXPECT_EQ(catcher_.Pages()[0]->GetSerial(), 2);
  EXPECT_EQ(renderer_->GetRendersCutShort(), 1) << "the heavy page was abandoned while it drew";
}

TEST_F(PageRenderer, TheShownFileStaysOpenFromPageToPage) {
  const wxString a = U(testsupport::MakePdfInDir(dir_, "a.pdf", 3));
  const wxString b = U(testsupport::MakePdfInDir(dir_, "b.pdf", 2));
  const struct {
    wxString path;
    int page;
    int opened_after;
  } steps[] = {{a, 1, 1}, {a, 2, 1}, {a, 3, 1}, {b, 1, 2}, {b, 2, 2}, {a, 1, 3}};
  size_t answered = 0;
  for (const auto& step : steps) {
    // Using the running count as the serial gives each step a distinct serial, from 0 to 5.
    renderer_->Request(step.path, step.page, 164, 232, static_cast<int>(answered));
    ASSERT_TRUE(catcher_.WaitForPages(++answered));
    renderer_->WaitUntilIdle();
    EXPECT_EQ(renderer_->GetDocumentsOpened(), step.opened_after) << step.path << " page " << step.page;
    EXPECT_EQ(catcher_.Pages().back()->GetPage(), step.page);
  }
  // Once forgotten, the file is opened again when it is shown again.
  renderer_->Forget();
  renderer_->Request(a, 2, 164, 232, 99);
  ASSERT_TRUE(catcher_.WaitForPages(++answered));
  EXPECT_EQ(renderer_->GetDocumentsOpened(), 4);
}

TEST_F(PageRenderer, PagesThatCannotBeRenderedArriveWithoutPixels) {
  const std::string broken = dir_ + "/broken.pdf";
  ASSERT_TRUE(testsupport::MakePdfWithUnrenderablePage(broken, 3, 2));
  // Each request is answered before the next is made, so none is superseded. A missing file is
  // answered too, without pixels, under its own serial.
  renderer_->Request(U(broken), 2, 164, 232, 1);
  ASSERT_TRUE(catcher_.WaitForPages(1));
  renderer_->Request(U(dir_ + "/gone.pdf"), 1, 164, 232, 2);
  ASSERT_TRUE(catcher_.WaitForPages(2));
  renderer_->Request(U(broken), 3, 164, 232, 3);
  ASSERT_TRUE(catcher_.WaitForPages(3));
  const std::vector<DomainRenderedPagePtr> pages = catcher_.Pages();
  EXPECT_FALSE(pages[0]->HasPixels());
  EXPECT_FALSE(pages[1]->HasPixels());
  EXPECT_EQ(pages[1]->GetSerial(), 2);
  EXPECT_TRUE(pages[2]->HasPixels());
}

TEST_F(PageRenderer, NothingReachesAnOwnerThatLeftAndTheWorkerEndsWithTheRenderer) {
  const wxString pdf = U(MakeHeavyPdf("heavy.pdf", 1));
  renderer_->Request(pdf, 1, 400, 400, 1);
  ASSERT_TRUE(WaitForRenders(1));
  // Gone while the page draws: the render is abandoned and waited for.
  renderer_.reset();
  // Checked right after reset returns, so a page rendered after the owner left would already have
  // been queued.
  EXPECT_EQ(catcher_.Pages().size(), 0u);
  EXPECT_TRUE(TaskThread::WaitForAll(testsupport::kPatienceMs));

  renderer_ = std::make_unique<DomainPageRenderer>();
  renderer_->SetOwner(&catcher_, 77);
  renderer_->Request(pdf, 1, 100, 100, 2);
  // Detaching straight after the request leaves that render free to finish, but its page must not
  // reach the catcher.
  renderer_->DetachOwner();
  renderer_->WaitUntilIdle();
  EXPECT_TRUE(catcher_.Pages().empty());
}

}  // namespace
