/*
 * Runs tinyproxy as a child process for tests and tracks it by process id and port. Start writes a
 * configuration into a scratch folder, spawns the proxy with standard output discarded and
 * standard error captured to a file, then uses WaitForListener to poll until the port accepts a
 * loopback connection. Each failure path stores a reason in error_ and leaves pid_ at -1 or port_
 * at 0, so IsRunning reports false. FreeLocalPort lets the kernel choose the port, and
 * StopProcess, shared with the destructor, sends SIGTERM and reaps the child so no zombie is left.
 */
#include "support/test_proxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "support/patience.h"
#include "support/temp_home.h"

// Passed to posix_spawn so the proxy inherits the test's environment.
extern char** environ;

namespace testsupport {
namespace {

const char kTinyproxy[] = "/usr/bin/tinyproxy";

bool CanConnect(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return connected;
}

}  // namespace

int FreeLocalPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 makes bind pick an unused port, which getsockname then reads back; 0 is returned when
  // socket or bind fails.
  address.sin_port = 0;
  int port = 0;
  if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
  }
  // Closed before returning so the proxy can bind the same port.
  if (fd >= 0) close(fd);
  return port;
}

TestProxy::TestProxy() { Start(""); }

TestProxy::TestProxy(const std::string& user, const std::string& password) {
  // The appended BasicAuth line makes tinyproxy demand these credentials.
  Start("BasicAuth " + user + " " + password + "\n");
}

void TestProxy::Start(const std::string& extra_configuration) {
  // Checked before any folder or process is made, so this case sets only error_.
  if (access(kTinyproxy, X_OK) != 0) {
    error_ = std::string(kTinyproxy) + " is missing (Debian package tinyproxy-bin)";
    return;
  }
  const std::string dir = MakeScratchDir("proxy");
  folder_ = dir;
  log_path_ = dir + "/tinyproxy.log";
  port_ = FreeLocalPort();
  // No ConnectPort line: tunnels (CONNECT) to any port are allowed, which
  // the update check uses for plain HTTP too.
  const std::string config_path = dir + "/tinyproxy.conf";
  WriteWholeFile(config_path, "Port " + std::to_string(port_) +
                                  "\nListen 127.0.0.1\nTimeout 30\nLogFile \"" + log_path_ +
                                  "\"\nLogLevel Connect\nMaxClients 20\nAllow 127.0.0.1\n" + extra_configuration);
  // -d: stay in the foreground, so the process id is the proxy's.
  const char* argv[] = {kTinyproxy, "-d", "-c", config_path.c_str(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptor 1 goes to /dev/null and descriptor 2 to stderr.txt, which is quoted in error_ if
  // the proxy never listens.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, (dir + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int spawned = posix_spawn(&pid_, kTinyproxy, &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn reports failure through its return value; pid_ is reset so IsRunning and the
  // destructor ignore it.
  if (spawned != 0) {
    pid_ = -1;
    error_ = "tinyproxy could not be started";
    return;
  }
  // If the proxy exited, WaitForListener has already reaped it and set pid_ to -1, so StopProcess
  // then does nothing.
  if (!WaitForListener(pid_, port_, kPatienceMs)) {
    StopProcess(pid_);
    error_ = "tinyproxy did not listen on port " + std::to_string(port_) + ": " + ReadWholeFile(dir + "/stderr.txt");
    port_ = 0;
  }
}

TestProxy::~TestProxy() { StopProcess(pid_); }

std::string TestProxy::Log() const { return ReadWholeFile(log_path_); }

bool WaitForListener(pid_t& pid, int port, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  // Polls every 20 ms, trying the port first; waitpid with WNOHANG returns 0 while the child is
  // still running.
  while (std::chrono::steady_clock::now() < deadline) {
    if (CanConnect(port)) return true;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      pid = -1;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

void StopProcess(pid_t& pid) {
  // Ids of 0 or -1 mean nothing was started or it was already reaped; otherwise waitpid blocks
  // until the child has ended.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  pid = -1;
}

}  // namespace testsupport
