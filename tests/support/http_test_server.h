// A small real HTTP server on 127.0.0.1 for the update check tests: fixed
// replies by path, redirects, slow and silent answers, and a record of
// every connection and request it saw.
//
//   testsupport::HttpTestServer server;
//   server.Route("/tarnly-update.xml", {200, "<product a=\"Corvane Tarnly\" b=\"2.1.9\"/>"});
//   ... GET server.Url("/tarnly-update.xml") ...
//   EXPECT_EQ(server.RequestCount(), 1);
#ifndef TARNLY_TESTS_SUPPORT_HTTP_TEST_SERVER_H
#define TARNLY_TESTS_SUPPORT_HTTP_TEST_SERVER_H

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

struct HttpReply {
  int status = 200;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  int delay_ms = 0;            // wait this long before answering
  bool held = false;           // answer only once ReleaseHeld() was called
  bool never_answer = false;   // read the request, then stay silent until the server stops
  bool send_length = true;     // false: no Content-Length, the end of the body is the close
};

class HttpTestServer {
 public:
  // Listens on a free port of 127.0.0.1 at once.
  HttpTestServer();
  // Closes every connection (also silent ones) and waits for its threads.
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  int Port() const { return port_; }
  std::string Url(const std::string& path) const;

  // Unknown paths get a 404 page.
  void Route(const std::string& path, const HttpReply& reply);
  // A 302 to `location`.
  void Redirect(const std::string& path, const std::string& location);
  // Lets held replies go, those waiting and those to come: a test keeps a
  // check running for exactly as long as it needs, however slow the machine.
  void ReleaseHeld() { held_released_ = true; }

  int ConnectionCount() const { return connections_; }
  int RequestCount() const;
  // The head (request line and headers) of every request, in arrival order.
  std::vector<std::string> Requests() const;

 private:
  void AcceptLoop();
  void Serve(int client);
  bool ReadHead(int client, std::string& head);
  void Answer(int client, const HttpReply& reply);
  HttpReply Lookup(const std::string& path) const;

  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> held_released_{false};
  std::atomic<int> connections_{0};
  mutable std::mutex mutex_;
  std::map<std::string, HttpReply> routes_;
  std::vector<std::string> requests_;
  std::vector<int> clients_;
  std::vector<std::thread> workers_;
  std::thread acceptor_;
};

}  // namespace testsupport

#endif
