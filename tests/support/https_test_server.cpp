/*
 * Starts openssl's test server as a child process that serves a folder over TLS on a local port.
 * The constructor makes a throw-away key and self-signed certificate in a scratch folder under the
 * temporary HOME. It then spawns a shell that changes into the folder and execs the server, and
 * waits for the port to listen. Each failure stores its reason in error_ and returns early, and
 * the destructor stops whatever process id is held.
 */
#include "support/https_test_server.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdlib>

#include "support/patience.h"
#include "support/temp_home.h"
#include "support/test_proxy.h"

extern char** environ;

namespace testsupport {

HttpsTestServer::HttpsTestServer(const std::string& folder) {
  const std::string keys = MakeScratchDir("tls");
  const std::string key = keys + "/key.pem";
  const std::string certificate = keys + "/cert.pem";
  // The paths sit inside single quotes for the shell, so none of them may contain a single quote.
  const std::string make_certificate =
      "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=127.0.0.1"
      " -keyout '" + key + "' -out '" + certificate + "' >/dev/null 2>&1";
  if (std::system(make_certificate.c_str()) != 0) {
    error_ = "openssl could not make a certificate (Debian package openssl)";
    return;
  }
  port_ = FreeLocalPort();
  // -WWW serves the files below the working folder; exec keeps the id.
  const std::string command = "cd '" + folder + "' && exec openssl s_server -quiet -WWW -accept " +
                              std::to_string(port_) + " -cert '" + certificate + "' -key '" + key + "'";
  const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard output and standard error of the shell, and of the server it execs, both go to
  // /dev/null.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // The child inherits this process's environment, including the temporary HOME.
  const int spawned = posix_spawn(&pid_, "/bin/sh", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    // pid_ goes back to -1 so that IsRunning reports false.
    pid_ = -1;
    error_ = "openssl s_server could not be started";
    return;
  }
  if (!WaitForListener(pid_, port_, kPatienceMs)) {
    StopProcess(pid_);
    error_ = "openssl s_server did not listen on port " + std::to_string(port_);
  }
}

HttpsTestServer::~HttpsTestServer() { StopProcess(pid_); }

std::string HttpsTestServer::Url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace testsupport
