// A desktop notification service for the tests: owns
// org.freedesktop.Notifications on the session bus that
// DBUS_SESSION_BUS_ADDRESS names and appends each notification it receives
// to a file, one line each: application, icon, summary and body, separated
// by tabs, with tabs, line ends and backslashes in them written as \t, \n
// and \\.  Prints "ready" on standard output once it owns the name; ends
// when it loses the name or the bus.
// Usage: notification_server RECORD_FILE
#include <gio/gio.h>

#include <cstdio>
#include <string>

namespace {

// Parsed in OnBusAcquired, which registers its first and only interface; the two signals are
// declared for callers, and nothing here emits them.
const char kIntrospection[] =
    "<node>"
    "  <interface name='org.freedesktop.Notifications'>"
    "    <method name='Notify'>"
    "      <arg type='s' name='app_name' direction='in'/>"
    "      <arg type='u' name='replaces_id' direction='in'/>"
    "      <arg type='s' name='app_icon' direction='in'/>"
    "      <arg type='s' name='summary' direction='in'/>"
    "      <arg type='s' name='body' direction='in'/>"
    "      <arg type='as' name='actions' direction='in'/>"
    "      <arg type='a{sv}' name='hints' direction='in'/>"
    "      <arg type='i' name='expire_timeout' direction='in'/>"
    "      <arg type='u' name='id' direction='out'/>"
    "    </method>"
    "    <method name='CloseNotification'>"
    "      <arg type='u' name='id' direction='in'/>"
    "    </method>"
    "    <method name='GetCapabilities'>"
    "      <arg type='as' name='capabilities' direction='out'/>"
    "    </method>"
    "    <method name='GetServerInformation'>"
    "      <arg type='s' name='name' direction='out'/>"
    "      <arg type='s' name='vendor' direction='out'/>"
    "      <arg type='s' name='version' direction='out'/>"
    "      <arg type='s' name='spec_version' direction='out'/>"
    "    </method>"
    "    <signal name='NotificationClosed'>"
    "      <arg type='u' name='id'/>"
    "      <arg type='u' name='reason'/>"
    "    </signal>"
    "    <signal name='ActionInvoked'>"
    "      <arg type='u' name='id'/>"
    "      <arg type='s' name='action_key'/>"
    "    </signal>"
    "  </interface>"
    "</node>";

// Shared with every callback through the user-data pointer; it lives in main's frame for the whole
// run of the loop.
struct Server {
  std::string record_path;
  GMainLoop* loop = nullptr;
  // The first new notification gets id 1, because the counter is incremented before use.
  guint last_id = 0;
};

// For example, a summary of a, tab, b becomes a, backslash, t, b, so each record stays one line
// with exactly four tab-separated fields; other characters pass through unchanged.
std::string Escaped(const char* text) {
  std::string out;
  for (const char* c = text; *c != '\0'; ++c) {
    switch (*c) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\\': out += "\\\\"; break;
      default: out += *c;
    }
  }
  return out;
}

// Written and closed before the caller gets its answer, so a caller that
// waited for the answer finds the line.
bool Record(const Server& server, const char* app, const char* icon, const char* summary, const char* body) {
  // Opened in append mode for each notification, so every record lands at the current end of the
  // file.
  FILE* file = std::fopen(server.record_path.c_str(), "a");
  if (file == nullptr) return false;
  const std::string line =
      Escaped(app) + "\t" + Escaped(icon) + "\t" + Escaped(summary) + "\t" + Escaped(body) + "\n";
  const bool written = std::fputs(line.c_str(), file) != EOF;
  // fclose is checked as well because buffered data is written out there; either failure makes
  // Notify answer with an error.
  return std::fclose(file) == 0 && written;
}

void OnMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                  GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
  Server* server = static_cast<Server*>(data);
  if (g_strcmp0(method, "Notify") == 0) {
    const gchar* app = nullptr;
    guint32 replaces = 0;
    const gchar* icon = nullptr;
    const gchar* summary = nullptr;
    const gchar* body = nullptr;
    // The & formats borrow strings from parameters, valid for this call only; nullptr skips the
    // actions, hints and expire_timeout arguments.
    g_variant_get(parameters, "(&su&s&s&s@as@a{sv}i)", &app, &replaces, &icon, &summary, &body, nullptr, nullptr,
                  nullptr);
    if (!Record(*server, app, icon, summary, body)) {
      g_dbus_method_invocation_return_error(invocation, G_IO_ERROR, G_IO_ERROR_FAILED, "cannot record");
      return;
    }
    // A nonzero replaces_id is returned unchanged, e.g. 7 gives 7 and leaves the counter alone;
    // otherwise after two new notifications the next id is 3. A failed record consumes no id.
    const guint32 id = replaces != 0 ? replaces : ++server->last_id;
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", id));
  } else if (g_strcmp0(method, "GetCapabilities") == 0) {
    // The nullptr ends the array, as the ^as format requires.
    const gchar* capabilities[] = {"body", "actions", nullptr};
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", capabilities));
  } else if (g_strcmp0(method, "GetServerInformation") == 0) {
    g_dbus_method_invocation_return_value(invocation,
                                          g_variant_new("(ssss)", "notification_server", "tests", "1", "1.2"));
  } else {
    // Gives an empty reply and emits no NotificationClosed signal.
    g_dbus_method_invocation_return_value(invocation, nullptr);  // CloseNotification
  }
}

// Only method calls are handled; the interface has no properties.
const GDBusInterfaceVTable kVTable = {OnMethodCall, nullptr, nullptr, {nullptr}};

void OnBusAcquired(GDBusConnection* connection, const gchar*, gpointer data) {
  // The object is registered when the bus connection arrives, before the name is owned, so any
  // call after "ready" finds it.
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
  g_dbus_connection_register_object(connection, "/org/freedesktop/Notifications", node->interfaces[0], &kVTable,
                                    data, nullptr, nullptr);
  g_dbus_node_info_unref(node);
}

// Flushed because standard output to a pipe is fully buffered, and the test waits for this line.
void OnNameAcquired(GDBusConnection*, const gchar*, gpointer) {
  std::puts("ready");
  std::fflush(stdout);
}

// Quitting the loop lets main release the name and exit.
void OnNameLost(GDBusConnection*, const gchar*, gpointer data) {
  g_main_loop_quit(static_cast<Server*>(data)->loop);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: notification_server RECORD_FILE\n");
    return 2;
  }
  Server server;
  server.record_path = argv[1];
  server.loop = g_main_loop_new(nullptr, FALSE);
  // DO_NOT_QUEUE makes a name held by another owner end the server through OnNameLost instead of
  // waiting for the name.
  const guint owner = g_bus_own_name(G_BUS_TYPE_SESSION, "org.freedesktop.Notifications",
                                     G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE, OnBusAcquired, OnNameAcquired, OnNameLost,
                                     &server, nullptr);
  g_main_loop_run(server.loop);
  g_bus_unown_name(owner);
  g_main_loop_unref(server.loop);
  // Exit status 1 tells callers the server stopped serving.
  return 1;  // only a lost name or bus ends it
}
