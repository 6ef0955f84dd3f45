#include "window/base/gtk/end_signal_watch.h"

#include <csignal>
#include <utility>

#include <glib-unix.h>

namespace {

EndSignalWatch::Handler& TheHandler() {
  static EndSignalWatch::Handler handler;
  return handler;
}

gboolean OnSignal(gpointer data) {
  const int signal = GPOINTER_TO_INT(data);
  if (TheHandler()) TheHandler()(signal);
  // Stays installed: a second signal while the first is being handled
  // reaches the same handler rather than killing the process.
  return G_SOURCE_CONTINUE;
}

}  // namespace

void EndSignalWatch::Install(Handler on_end) {
  TheHandler() = std::move(on_end);
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) g_unix_signal_add(signal, OnSignal, GINT_TO_POINTER(signal));
}
