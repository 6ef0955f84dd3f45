// Stands in for the file list window in engine tests: records every event
// a driver queues to it, from any thread, with the time it arrived.
//
//   testsupport::EventRecorder list;
//   driver.SetOwner(&list, 2006);
//   driver.StartConvert(std::move(job));
//   ASSERT_TRUE(list.WaitForCount(EVT_CONVERT_FINISHED, 1));
#ifndef TARNLY_TESTS_SUPPORT_EVENT_RECORDER_H
#define TARNLY_TESTS_SUPPORT_EVENT_RECORDER_H

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <wx/event.h>

#include "domain/domain_row_failure.h"
#include "domain/file_row_array.h"
#include "support/patience.h"

namespace testsupport {

struct RecordedEvent {
  wxEventType type = wxEVT_NULL;
  int id = 0;
  int int_value = 0;
  long extra_long = 0;
  std::string string_value;  // command events: their string, UTF-8
  // Cell render events only.
  int row = -1;
  int column = -1;
  int state = 0;
  DomainRowFailure failure;  // of a failed row
  // Files-loaded events only: the rows taken from the event.
  std::shared_ptr<FileRowArray> rows;
  std::chrono::steady_clock::time_point arrived;
};

class EventRecorder : public wxEvtHandler {
 public:
  // Called by wxQueueEvent on the sending thread; takes the event.
  void QueueEvent(wxEvent* event) override;

  // Holds the thread that sends the first event for which `when` holds,
  // inside its QueueEvent, until Release(): a worker then waits at a known
  // point of its run while the test acts, however busy the machine is.
  // The event is recorded first.  A held thread goes on by itself after
  // `limit`, so a failed test cannot hang; the driver's owner lock stays
  // taken meanwhile, so release before detaching the recorder.
  void HoldWhen(std::function<bool(const RecordedEvent&)> when,
                std::chrono::milliseconds limit = kPatience);
  // Waits until a thread is held; false on timeout.
  bool WaitUntilHeld(std::chrono::milliseconds timeout = kPatience);
  // Lets the held thread (and any later match) go on.
  void Release();

  std::vector<RecordedEvent> Events() const;
  int Count(wxEventType type) const;
  // Cell render events of one row, in arrival order.
  std::vector<RecordedEvent> CellEvents(int row) const;

  // Waits until `count` events of `type` arrived; false on timeout.
  bool WaitForCount(wxEventType type, int count,
                    std::chrono::milliseconds timeout = kPatience);
  // Waits until `done` holds for the events so far; false on timeout.
  bool WaitUntil(const std::function<bool(const std::vector<RecordedEvent>&)>& done,
                 std::chrono::milliseconds timeout = kPatience);

 private:
  // Holds the calling thread if `record` is the one to hold on.
  void HoldIfAsked(const RecordedEvent& record);

  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<RecordedEvent> events_;
  std::function<bool(const RecordedEvent&)> hold_when_;
  std::chrono::milliseconds hold_limit_{0};
  bool held_ = false;
  bool released_ = false;
};

// Delivers the events queued so far to their handlers, as one pass of an
// event loop would.
void DeliverPending();
// Delivers queued events until `done` holds; false when `timeout` passed.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = kPatience);

}  // namespace testsupport

#endif
