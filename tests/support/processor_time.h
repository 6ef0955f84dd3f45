// Processor time this process has used, for tests that bound how much work
// something does (a stop, a cut-off page).  Unlike the time on the wall it
// does not pass while other programs hold the processors, so the work reads
// the same on a quiet and on a busy machine.
#ifndef TARNLY_TESTS_SUPPORT_PROCESSOR_TIME_H
#define TARNLY_TESTS_SUPPORT_PROCESSOR_TIME_H

#include <time.h>

namespace testsupport {

// Seconds of processor time used by all threads of this process so far.
inline double ProcessorSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace testsupport

#endif
