// How long a test waits for a state it needs before it calls it a hang.
//
// Tests wait for states, never for a time: every wait ends as soon as its
// state holds, so a generous limit costs nothing on a quiet machine and
// keeps a shared, busy one (many times slower) from failing good code.
// Only a real hang reaches it; ctest ends a test after 300 s.
#ifndef TARNLY_TESTS_SUPPORT_PATIENCE_H
#define TARNLY_TESTS_SUPPORT_PATIENCE_H

#include <chrono>

namespace testsupport {

constexpr int kPatienceMs = 120000;
constexpr std::chrono::milliseconds kPatience{kPatienceMs};

}  // namespace testsupport

#endif
