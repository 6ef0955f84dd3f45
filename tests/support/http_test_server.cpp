/*
 * Runs a small HTTP server on a loopback port the system picks, answering tests with replies
 * registered per path. The constructor binds and starts an accepting thread, and each connection
 * gets its own worker thread. The worker reads the request head, records it, looks up the path's
 * reply, answers, then waits until the client closes. Routes, recorded requests, client sockets
 * and workers share one mutex. The stopping_ flag is checked after every 20 ms poll, so the
 * destructor can end the acceptor, then the workers, before closing descriptors.
 */
#include "support/http_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace testsupport {
namespace {

// Every wait is cut into slices this long, so stopping_ is noticed within about 20 ms.
constexpr int kPollMs = 20;

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    // Any other code goes out with the phrase "Status".
    default: return "Status";
  }
}

// "GET /feed.xml HTTP/1.1" gives "/feed.xml"; a query string stays part of the path, so a route
// must match it exactly.
std::string RequestPath(const std::string& head) {
  const std::size_t start = head.find(' ');
  if (start == std::string::npos) return std::string();
  const std::size_t end = head.find(' ', start + 1);
  return head.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
}

bool SendAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    // MSG_NOSIGNAL makes a closed peer give an error here rather than raise SIGPIPE.
    const ssize_t sent = send(fd, data, size, MSG_NOSIGNAL);
    if (sent <= 0) return false;  // the client went away (or aborted on purpose)
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

}  // namespace

HttpTestServer::HttpTestServer() {
  listen_fd_ = socket(AF_INET, SOCK_STREAM, 0);
  if (listen_fd_ < 0) std::abort();
  const int on = 1;
  setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free port, read back below with getsockname.
  address.sin_port = 0;
  if (bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listen_fd_, 16) != 0)
    std::abort();
  socklen_t length = sizeof address;
  getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  // The thread starts last, after listen_fd_ and port_ are set.
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

HttpTestServer::~HttpTestServer() {
  // The acceptor is joined first, so no new worker is added while the others are being joined.
  stopping_ = true;
  acceptor_.join();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Shutting down makes a lingering worker's recv return 0 and a pending send fail, so every
    // worker returns.
    for (int client : clients_) shutdown(client, SHUT_RDWR);
  }
  for (std::thread& worker : workers_) worker.join();
  // Sockets are closed only after all workers are joined, so no descriptor number is reused while
  // in use.
  for (int client : clients_) close(client);
  close(listen_fd_);
}

std::string HttpTestServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void HttpTestServer::Route(const std::string& path, const HttpReply& reply) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A later Route for the same path replaces the earlier reply for requests that come after it.
  routes_[path] = reply;
}

void HttpTestServer::Redirect(const std::string& path, const std::string& location) {
  HttpReply reply;
  reply.status = 302;
  reply.headers.emplace_back("Location", location);
  Route(path, reply);
}

int HttpTestServer::RequestCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(requests_.size());
}

std::vector<std::string> HttpTestServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

void HttpTestServer::AcceptLoop() {
  while (!stopping_) {
    pollfd waiting{listen_fd_, POLLIN, 0};
    if (poll(&waiting, 1, kPollMs) <= 0) continue;
    const int client = accept(listen_fd_, nullptr, nullptr);
    if (client < 0) continue;
    ++connections_;
    std::lock_guard<std::mutex> lock(mutex_);
    clients_.push_back(client);
    // Workers stay in the list until the destructor joins them, one per connection.
    workers_.emplace_back([this, client] { Serve(client); });
  }
}

void HttpTestServer::Serve(int client) {
  std::string head;
  if (ReadHead(client, head)) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(head);
    }
    // Lookup returns a copy, so a test may change the route while this reply is sent.
    Answer(client, Lookup(RequestPath(head)));
  }
  // The half-close marks the end of the response; the loop then drains input until the client
  // closes or the server stops.
  shutdown(client, SHUT_WR);
  // The descriptor is closed by the destructor, so it is never reused while
  // the destructor may still shut it down.
  while (!stopping_) {
    pollfd waiting{client, POLLIN, 0};
    if (poll(&waiting, 1, kPollMs) > 0) {
      char scratch[512];
      if (recv(client, scratch, sizeof scratch, 0) <= 0) break;
    }
  }
}

bool HttpTestServer::ReadHead(int client, std::string& head) {
  char buffer[4096];
  // Reading stops at the blank line after the headers; a request body is never read.
  while (!stopping_ && head.find("\r\n\r\n") == std::string::npos) {
    pollfd waiting{client, POLLIN, 0};
    if (poll(&waiting, 1, kPollMs) <= 0) continue;
    const ssize_t got = recv(client, buffer, sizeof buffer, 0);
    if (got <= 0) return false;
    head.append(buffer, static_cast<std::size_t>(got));
  }
  // A complete head read while stopping still counts as failure, so nothing is recorded or
  // answered.
  return !stopping_;
}

void HttpTestServer::Answer(int client, const HttpReply& reply) {
  // The delay counts from when the head was read.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(reply.delay_ms);
  // never_answer waits until the server stops; held waits until held_released_ is set.
  while (!stopping_ && (reply.never_answer || (reply.held && !held_released_) ||
                        std::chrono::steady_clock::now() < until))
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (stopping_) return;
  std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
  response += "Connection: close\r\nContent-Type: text/xml\r\n";
  // Without Content-Length the client must read to the end of the stream, which the closing
  // connection marks.
  if (reply.send_length) response += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
  for (const auto& header : reply.headers) response += header.first + ": " + header.second + "\r\n";
  response += "\r\n";
  // The body is sent only if the whole head went out.
  if (SendAll(client, response.data(), response.size())) SendAll(client, reply.body.data(), reply.body.size());
}

HttpReply HttpTestServer::Lookup(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = routes_.find(path);
  if (found != routes_.end()) return found->second;
  HttpReply missing;
  missing.status = 404;
  missing.body = "<html><body><h1>Not Found</h1></body></html>";
  return missing;
}

}  // namespace testsupport
