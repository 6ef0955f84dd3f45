/*
 * Maps the display slot ctest gives this process to an X display name, and points DISPLAY at it.
 */
#include "support/display_slot.h"

#include <cstdlib>
#include <cstring>

namespace testsupport {

std::string DisplayOfSlot(const char* slot_variable) {
  if (slot_variable == nullptr || std::strncmp(slot_variable, "id:", 3) != 0) return std::string();
  const std::string slot(slot_variable + 3);
  // "id:5,slots:1" gives the id "5"; with no comma, find returns npos and the whole rest is the
  // id.
  const std::string id = slot.substr(0, slot.find(','));
  if (id.empty() || id == "default") return std::string();
  return ":" + id;
}

void UseDisplayOfSlot() {
  const std::string display = DisplayOfSlot(std::getenv("CTEST_RESOURCE_GROUP_0_DISPLAYS"));
  if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
}

}  // namespace testsupport
