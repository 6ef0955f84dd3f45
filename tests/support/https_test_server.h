// A real HTTPS server on 127.0.0.1 whose certificate no one trusts: openssl's
// test server with a fresh self-signed certificate, serving the files of a
// folder.  Stopped (by its process id) when the object goes away.
#ifndef TARNLY_TESTS_SUPPORT_HTTPS_TEST_SERVER_H
#define TARNLY_TESTS_SUPPORT_HTTPS_TEST_SERVER_H

#include <string>

#include <sys/types.h>

namespace testsupport {

class HttpsTestServer {
 public:
  explicit HttpsTestServer(const std::string& folder);
  ~HttpsTestServer();
  HttpsTestServer(const HttpsTestServer&) = delete;
  HttpsTestServer& operator=(const HttpsTestServer&) = delete;

  bool IsRunning() const { return pid_ > 0; }
  const std::string& Error() const { return error_; }
  std::string Url(const std::string& path) const;

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::string error_;
};

}  // namespace testsupport

#endif
