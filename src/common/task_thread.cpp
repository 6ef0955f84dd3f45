/*
 * Keeps a process-wide tally of live task threads so that shutdown code can wait for them. Each
 * constructor adds to the count, and also to the finish count for kFinish tasks. Each destructor
 * runs the finish hook, then subtracts and wakes the waiters, so a thread stays counted until its
 * hook is done. Both waits block on one condition variable until their own count reaches zero or
 * the timeout passes.
 */
#include "common/task_thread.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

struct LiveThreads {
  std::mutex mutex;
  std::condition_variable changed;
  int count = 0;
  int to_finish = 0;  // those made with AtExit::kFinish
};

LiveThreads& Live() {
  // The tally is heap-allocated and never deleted, so no static destructor tears it down while a
  // detached worker's destructor may still lock it.
  static LiveThreads* live = new LiveThreads;  // outlives every worker
  return *live;
}

}  // namespace

TaskThread::TaskThread(void* argument, TaskFunction run, TaskFunction start_hook, TaskFunction finish_hook,
                       AtExit at_exit)
    : wxThread(wxTHREAD_DETACHED), argument_(argument), run_(run), finish_hook_(finish_hook), at_exit_(at_exit) {
  {
    std::lock_guard<std::mutex> lock(Live().mutex);
    ++Live().count;
    if (at_exit_ == AtExit::kFinish) ++Live().to_finish;
  }
  if (start_hook != nullptr) start_hook(argument_);
}

TaskThread::~TaskThread() {
  if (finish_hook_ != nullptr) finish_hook_(argument_);
  std::lock_guard<std::mutex> lock(Live().mutex);
  --Live().count;
  if (at_exit_ == AtExit::kFinish) --Live().to_finish;
  // notify_all rather than notify_one, because the two waits share one condition variable and each
  // waits on a different count.
  Live().changed.notify_all();
}

bool TaskThread::WaitForAll(int timeout_ms) {
  std::unique_lock<std::mutex> lock(Live().mutex);
  return Live().changed.wait_for(lock, std::chrono::milliseconds(timeout_ms), [] { return Live().count == 0; });
}

bool TaskThread::WaitForTasksToFinishAtExit(int timeout_ms) {
  std::unique_lock<std::mutex> lock(Live().mutex);
  return Live().changed.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                                 [] { return Live().to_finish == 0; });
}

wxThread::ExitCode TaskThread::Entry() {
  if (run_ != nullptr) run_(argument_);
  return 0;
}

bool TaskThread::Start(void* argument, TaskFunction run, AtExit at_exit) {
  auto* thread = new TaskThread(argument, run, nullptr, nullptr, at_exit);
  if (thread->Run() != wxTHREAD_NO_ERROR) {
    // A detached thread that never ran is not deleted by the toolkit.
    delete thread;
    return false;
  }
  return true;
}
