#include "gui/notification_bus.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <poll.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "support/temp_home.h"
#include "support/test_proxy.h"

extern char** environ;

namespace testsupport {

namespace {

constexpr int kStartDeadlineMs = 30000;  // reached only when a start hangs

std::string Unescaped(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\' || i + 1 == field.size()) {
      out += field[i];
      continue;
    }
    const char next = field[++i];
    out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
  }
  return out;
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    const size_t tab = line.find('\t', start);
    fields.push_back(Unescaped(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start)));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

// Reads up to the first line end from `fd` until the deadline.
bool ReadLine(int fd, int timeout_ms, std::string* line) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  line->clear();
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd waiting{fd, POLLIN, 0};
    if (poll(&waiting, 1, static_cast<int>(left.count())) <= 0) continue;
    char c = 0;
    if (read(fd, &c, 1) != 1) return false;  // closed: the process ended
    if (c == '\n') return true;
    *line += c;
  }
}

}  // namespace

NotificationBus::NotificationBus() {
  dir_ = MakeScratchDir("notification-bus");
  record_ = dir_ + "/received.txt";
  const std::string address = "unix:path=" + dir_ + "/bus";
  std::string printed;
  if (!StartAndReadLine({"dbus-daemon", "--session", "--nofork", "--print-address=1", "--address=" + address},
                        &daemon_, &printed)) {
    problem_ = "dbus-daemon did not start (Debian package dbus-daemon): " + problem_;
    return;
  }
  const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  had_address_ = old != nullptr;
  if (had_address_) old_address_ = old;
  setenv("DBUS_SESSION_BUS_ADDRESS", printed.c_str(), 1);
  std::string ready;
  if (!StartAndReadLine({NOTIFICATION_SERVER, record_}, &server_, &ready) ||
      ready != "ready") {
    problem_ = "the notification service did not start: " + problem_ + ready;
    return;
  }
  BindSessionBus();
}

void NotificationBus::BindSessionBus() {
  // The process keeps one session bus connection, which the toolkit's
  // notifications use too: it must be this bus, and closing the bus at the
  // end must not end the process (as it would by default).
  // Held while the bus lives: GIO forgets the shared connection when its
  // last reference goes, and would make a new one as it makes by default.
  GError* error = nullptr;
  GDBusConnection* connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  connection_ = connection;
  if (connection == nullptr) {
    problem_ = std::string("no connection to the bus: ") + error->message;
    g_error_free(error);
    return;
  }
  g_dbus_connection_set_exit_on_close(connection, FALSE);
  GVariant* reply = g_dbus_connection_call_sync(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "NameHasOwner",
                                                g_variant_new("(s)", "org.freedesktop.Notifications"),
                                                G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
  gboolean served = FALSE;
  if (reply != nullptr) {
    g_variant_get(reply, "(b)", &served);
    g_variant_unref(reply);
  } else {
    g_error_free(error);
  }
  if (!served) problem_ = "this process is bound to another session bus already";
}

NotificationBus::~NotificationBus() {
  StopProcess(server_);
  StopProcess(daemon_);
  for (int fd : pipes_) close(fd);
  if (connection_ != nullptr) g_object_unref(connection_);
  if (had_address_)
    setenv("DBUS_SESSION_BUS_ADDRESS", old_address_.c_str(), 1);
  else
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

bool NotificationBus::StartAndReadLine(const std::vector<std::string>& argv, pid_t* pid, std::string* line) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) {
    problem_ = std::strerror(errno);
    return false;
  }
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 1);
  // Its complaints (dbus-daemon's about file limits, say) go to a file.
  const std::string errors = dir_ + "/" + std::to_string(pipes_.size()) + ".stderr";
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  const int spawned = posix_spawnp(pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_ends[1]);
  if (spawned != 0) {
    *pid = -1;
    close(pipe_ends[0]);
    problem_ = std::string(argv[0]) + ": " + std::strerror(spawned);
    return false;
  }
  // Kept open while the process runs, so that it never writes into a
  // closed pipe.
  pipes_.push_back(pipe_ends[0]);
  const bool read = ReadLine(pipe_ends[0], kStartDeadlineMs, line);
  if (!read) problem_ = "no answer from " + argv[0] + ": " + ReadWholeFile(errors);
  return read;
}

std::vector<ReceivedNotification> NotificationBus::Received() const {
  std::vector<ReceivedNotification> received;
  std::istringstream lines(ReadWholeFile(record_));
  std::string line;
  while (std::getline(lines, line)) {
    const std::vector<std::string> fields = SplitTabs(line);
    if (fields.size() != 4) continue;
    received.push_back({fields[0], fields[1], fields[2], fields[3]});
  }
  return received;
}

}  // namespace testsupport
