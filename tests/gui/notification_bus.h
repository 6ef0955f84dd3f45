// A private D-Bus session bus with a desktop notification service on it,
// for the tests of the program's notifications.  While it lives, this
// process's session bus is that one.
#ifndef TARNLY_TESTS_GUI_NOTIFICATION_BUS_H
#define TARNLY_TESTS_GUI_NOTIFICATION_BUS_H

#include <sys/types.h>

#include <gio/gio.h>

#include <string>
#include <vector>

namespace testsupport {

struct ReceivedNotification {
  std::string app;
  std::string icon;
  std::string summary;
  std::string body;
};

class NotificationBus {
 public:
  // Starts dbus-daemon and the service (tests/tools/notification_server),
  // points DBUS_SESSION_BUS_ADDRESS at the bus and waits until the service
  // owns its name.
  NotificationBus();
  ~NotificationBus();

  // Empty when the bus and the service run; what went wrong otherwise.
  const std::string& Problem() const { return problem_; }
  // Every notification the service received, in order.
  std::vector<ReceivedNotification> Received() const;

 private:
  // Starts `argv` with its standard output on a pipe and waits for its
  // first line; false (with problem_ set) when none comes.
  bool StartAndReadLine(const std::vector<std::string>& argv, pid_t* pid, std::string* line);
  void BindSessionBus();

  std::string dir_;
  std::string record_;
  std::string old_address_;
  bool had_address_ = false;
  pid_t daemon_ = -1;
  pid_t server_ = -1;
  std::vector<int> pipes_;
  GDBusConnection* connection_ = nullptr;  // the process's session bus
  std::string problem_;
};

}  // namespace testsupport

#endif
