/*
 * Checks TaskThread from outside: Start hands a task function and its argument to a worker thread,
 * the constructor's hooks run around a null task, and the two waits treat tasks started with
 * AtExit::kAbandon differently. WaitFor polls a condition for up to testsupport::kPatience. The
 * static g_deleted counts Argument destructions, so the test that reads it resets it first.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "common/task_thread.h"
#include "support/patience.h"

namespace {

std::atomic<int> g_deleted{0};

struct Argument {
  ~Argument() { ++g_deleted; }
  std::thread::id ran_on;
};

void RunAndFree(void* raw) {
  auto* argument = static_cast<Argument*>(raw);
  argument->ran_on = std::this_thread::get_id();
  delete argument;
}

// Polls every 10 ms until `done` holds or the deadline passes, then asks `done` once more, so a
// condition that turns true during the last sleep still counts.
bool WaitFor(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + testsupport::kPatience;
  while (!done() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return done();
}

}  // namespace

TEST(TaskThread, RunsTheTaskOnAWorkerWhichFreesItsArgumentOnce) {
  g_deleted = 0;
  ASSERT_TRUE(TaskThread::Start(new Argument, RunAndFree));
  ASSERT_TRUE(WaitFor([] { return g_deleted.load() == 1; }));
  // Once the worker has ended, nothing can free the argument again.
  ASSERT_TRUE(TaskThread::WaitForAll(testsupport::kPatienceMs));
  EXPECT_EQ(g_deleted.load(), 1);
}

TEST(TaskThread, HooksRunAroundTheTaskAndANullTaskDoesNothing) {
  // Static so the hook lambdas can reach the counters without captures.
  static std::atomic<int> started{0}, finished{0};
  started = finished = 0;
  int marker = 0;
  auto* thread = new TaskThread(
      &marker, nullptr, [](void*) { ++started; }, [](void*) { ++finished; });
  EXPECT_EQ(started.load(), 1) << "the start hook runs in the constructor";
  ASSERT_EQ(thread->Run(), wxTHREAD_NO_ERROR);
  ASSERT_TRUE(WaitFor([] { return finished.load() == 1; }));
  // The null task never touches its argument, so marker keeps its 0.
  EXPECT_EQ(marker, 0);
}

// The end of the process waits for tasks that must finish (they write
// files) and leaves those that may be abandoned (they write nothing).
TEST(TaskThread, TheEndWaitsOnlyForTasksThatMustFinish) {
  // The test holds this lock, so every task that takes it blocks until the gate is unlocked.
  static std::mutex gate;
  static std::atomic<bool> finished{false};
  finished = false;
  gate.lock();
  ASSERT_TRUE(TaskThread::Start(nullptr, [](void*) { std::lock_guard<std::mutex> wait(gate); },
                                TaskThread::AtExit::kAbandon));
  // The abandonable task stays blocked on the gate, yet the at-exit wait returns true; WaitForAll
  // still counts it and times out.
  EXPECT_TRUE(TaskThread::WaitForTasksToFinishAtExit(10000)) << "a blocked task that may be abandoned";
  EXPECT_FALSE(TaskThread::WaitForAll(50));

  ASSERT_TRUE(TaskThread::Start(nullptr, [](void*) {
    std::lock_guard<std::mutex> wait(gate);
    finished = true;
  }));
  EXPECT_FALSE(TaskThread::WaitForTasksToFinishAtExit(50)) << "a blocked task that must finish";
  gate.unlock();
  // With the gate open, both blocked tasks take the lock in turn and end.
  EXPECT_TRUE(TaskThread::WaitForTasksToFinishAtExit(10000));
  EXPECT_TRUE(finished.load());
  EXPECT_TRUE(TaskThread::WaitForAll(10000));
}
