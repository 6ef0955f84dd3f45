// A real HTTP proxy for the tests: Debian's tinyproxy, started on a free
// port of 127.0.0.1 with its own configuration and log in a scratch folder,
// and stopped (by its process id) when the object goes away.
#ifndef TARNLY_TESTS_SUPPORT_TEST_PROXY_H
#define TARNLY_TESTS_SUPPORT_TEST_PROXY_H

#include <string>

#include <sys/types.h>

namespace testsupport {

class TestProxy {
 public:
  TestProxy();
  // A proxy that answers 407 to any request without these credentials.
  TestProxy(const std::string& user, const std::string& password);
  ~TestProxy();
  TestProxy(const TestProxy&) = delete;
  TestProxy& operator=(const TestProxy&) = delete;

  // False (with the reason in Error) when tinyproxy is missing or did not
  // start listening.
  bool IsRunning() const { return pid_ > 0 && port_ > 0; }
  const std::string& Error() const { return error_; }
  int Port() const { return port_; }
  // What the proxy logged so far (one line per connection and request).
  std::string Log() const;
  // The folder of its configuration and log.
  const std::string& Folder() const { return folder_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  void Start(const std::string& extra_configuration);

  std::string folder_;
  std::string log_path_;
  std::string error_;
};

// A port of 127.0.0.1 that nothing listens on at the moment of asking.
int FreeLocalPort();
// Waits until something accepts connections on `port` of 127.0.0.1; false
// when `timeout_ms` passed or the process `pid` ended first (it is then
// reaped and `pid` becomes -1).
bool WaitForListener(pid_t& pid, int port, int timeout_ms);
// Ends a process this test started (by its id) and reaps it; `pid` becomes -1.
void StopProcess(pid_t& pid);

}  // namespace testsupport

#endif
