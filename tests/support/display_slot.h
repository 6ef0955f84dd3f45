// The X display of an interface test run by ctest: the test holds one of
// ctest's display slots, whose id is the display's number ("default": the
// display in DISPLAY).
#ifndef TARNLY_TESTS_SUPPORT_DISPLAY_SLOT_H
#define TARNLY_TESTS_SUPPORT_DISPLAY_SLOT_H

#include <string>

namespace testsupport {

// The display the slot in `slot_variable` (CTEST_RESOURCE_GROUP_0_DISPLAYS,
// "id:5,slots:1") names, such as ":5"; empty for "default" or no slot.
std::string DisplayOfSlot(const char* slot_variable);
// Points DISPLAY at the display of this process's slot, if it has one.
// Call before the toolkit opens the display.
void UseDisplayOfSlot();

}  // namespace testsupport

#endif
