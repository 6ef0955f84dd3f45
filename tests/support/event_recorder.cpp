#include "support/event_recorder.h"

#include <thread>

#include <wx/app.h>

#include "domain/dh_grid_cell_render_command_event.h"
#include "domain/domain_events.h"

namespace testsupport {

void EventRecorder::QueueEvent(wxEvent* event) {
  // The event is deleted when QueueEvent returns, which is after any hold, so every field needed
  // later is copied first.
  std::unique_ptr<wxEvent> owned(event);
  RecordedEvent record;
  record.type = event->GetEventType();
  record.id = event->GetId();
  record.arrived = std::chrono::steady_clock::now();
  if (auto* command = dynamic_cast<wxCommandEvent*>(event)) {
    record.int_value = command->GetInt();
    record.extra_long = command->GetExtraLong();
    record.string_value = command->GetString().utf8_string();
    // The rows live on through the shared pointer once the event itself is deleted.
    if (record.type == EVT_FILES_LOADED) record.rows = FileRowArray::TakeFrom(*command);
  }
  if (auto* cell = dynamic_cast<DhGridCellRenderCommandEvent*>(event)) {
    record.row = cell->GetRow();
    record.column = cell->GetColumn();
    record.state = cell->GetState();
    record.failure = cell->GetFailure();
  }
  {
    // The lock is dropped before HoldIfAsked takes it again; std::mutex is not recursive.
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(record);
    arrived_.notify_all();
  }
  HoldIfAsked(record);
}

void EventRecorder::HoldWhen(std::function<bool(const RecordedEvent&)> when, std::chrono::milliseconds limit) {
  std::lock_guard<std::mutex> lock(mutex_);
  hold_when_ = std::move(when);
  hold_limit_ = limit;
  // Clearing both flags re-arms the hold, so the next matching event is held even after an earlier
  // Release.
  held_ = false;
  released_ = false;
}

void EventRecorder::HoldIfAsked(const RecordedEvent& record) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Only the first match is held: once held_ or released_ is set, later events pass straight
  // through until HoldWhen is called again.
  if (!hold_when_ || held_ || released_ || !hold_when_(record)) return;
  held_ = true;
  // Wakes WaitUntilHeld. wait_for gives up the mutex while waiting, so Release can take it, and
  // returns after hold_limit_ even without a Release.
  arrived_.notify_all();
  arrived_.wait_for(lock, hold_limit_, [this] { return released_; });
}

bool EventRecorder::WaitUntilHeld(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  return arrived_.wait_for(lock, timeout, [this] { return held_; });
}

void EventRecorder::Release() {
  std::lock_guard<std::mutex> lock(mutex_);
  released_ = true;
  arrived_.notify_all();
}

std::vector<RecordedEvent> EventRecorder::Events() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return events_;
}

int EventRecorder::Count(wxEventType type) const {
  std::lock_guard<std::mutex> lock(mutex_);
  int count = 0;
  for (const RecordedEvent& event : events_) count += event.type == type ? 1 : 0;
  return count;
}

std::vector<RecordedEvent> EventRecorder::CellEvents(int row) const {
  std::vector<RecordedEvent> cells;
  // Events() copies the list under the lock, so this filter runs on an unlocked snapshot.
  for (const RecordedEvent& event : Events())
    if (event.type == EVT_CELL_RENDER && event.row == row) cells.push_back(event);
  return cells;
}

bool EventRecorder::WaitForCount(wxEventType type, int count, std::chrono::milliseconds timeout) {
  return WaitUntil(
      [type, count](const std::vector<RecordedEvent>& events) {
        int seen = 0;
        for (const RecordedEvent& event : events) seen += event.type == type ? 1 : 0;
        return seen >= count;
      },
      timeout);
}

bool EventRecorder::WaitUntil(const std::function<bool(const std::vector<RecordedEvent>&)>& done,
                              std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  // done runs with the mutex held, on each wake-up, so it must not call Events or Count, which
  // lock the same mutex.
  return arrived_.wait_for(lock, timeout, [&] { return done(events_); });
}

void DeliverPending() {
  // The application keeps the list of handlers with pending events; asking
  // a handler that has none trips a toolkit assertion.
  if (wxTheApp != nullptr) wxTheApp->ProcessPendingEvents();
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    // done is checked first, so a condition that already holds returns true without a pass; passes
    // come about every 5 ms.
    if (std::chrono::steady_clock::now() > deadline) return false;
    DeliverPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace testsupport
