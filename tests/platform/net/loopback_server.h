/*
 * Lets a test script HTTP replies and inspect what a client really sent. The constructor takes a
 * free port and starts the thread, which accepts a connection, parses one request, records it,
 * asks the handler for a reply, sends it and closes. Waiting for input is done in short slices
 * that watch the stop flag, so the destructor can join the thread even while a connection is held
 * open. The handler runs on the server's thread, so whatever it captures must outlive the server.
 */
#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for the client's tests: one connection at a time on its
// own thread, answering each request with what the test's handler says.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace test {

struct ReceivedRequest {
  std::string method;
  std::string path;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

// Tests fill this by position, as in {200, "", true}, so the order of the fields matters.
struct Reply {
  int status = 200;
  std::string body;
  bool neverAnswer = false;      // hold the connection open and say nothing
  bool withoutLength = false;    // no Content-Length: the body runs until the connection closes
  std::string contentType = "text/plain";
};

class LoopbackServer {
 public:
  using Handler = std::function<Reply(const ReceivedRequest&)>;

  explicit LoopbackServer(Handler handler) : handler_(std::move(handler)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, which makes the system choose a free one; getsockname reads it back below.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 8) != 0) {
      throw std::runtime_error("loopback server: cannot listen");
    }
    socklen_t size = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    // Started last, because the thread uses the listener at once.
    thread_ = std::thread([this] { Run(); });
  }

  ~LoopbackServer() {
    // The order matters: the flag ends the thread's waits, the join waits for it to leave, and
    // only then may the listener be closed, since the thread polls it.
    stop_ = true;
    thread_.join();
    ::close(listener_);
  }

  int Port() const { return port_; }
  std::string Url(const std::string& path = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  std::vector<ReceivedRequest> Received() const {
    std::lock_guard lock(mutex_);
    // Returns a copy, so the caller can read it without the lock while the thread goes on adding
    // requests.
    return received_;
  }

  // A port on which nothing listens: connections to it are refused.
  static int ClosedPort() {
    // Binding to port 0 obtains a free number, and the socket is closed without ever listening.
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(s);
    return ntohs(address.sin_port);
  }

 private:
  // Waits for the socket to be readable while the server is not stopping.
  bool WaitReadable(int fd) {
    while (!stop_) {
      pollfd p{fd, POLLIN, 0};
      // Waits at most 20 ms at a time, so a stop is noticed soon. A hang-up also counts as
      // readable; the following recv then reports it.
      if (::poll(&p, 1, 20) > 0) return true;
    }
    return false;
  }

  // Collects bytes until the header and the announced body are complete. Returns false if the
  // client closes, the read fails or the server stops first.
  bool ReadRequest(int fd, ReceivedRequest& request) {
    std::string data;
    size_t headerEnd = std::string::npos;
    size_t length = 0;
    char chunk[4096];
    for (;;) {
      // The 4 is the blank line "\r\n\r\n" after the header. With the header ending at 60 and a
      // length of 10, 74 bytes are needed.
      if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + length) break;
      if (!WaitReadable(fd)) return false;
      const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0) return false;
      data.append(chunk, size_t(n));
      if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
        const std::string head = data.substr(0, headerEnd);
        size_t lineEnd = head.find("\r\n");
        const std::string first = head.substr(0, lineEnd);
        request.method = first.substr(0, first.find(' '));
        // The path lies between the first and the last space: in "POST /x HTTP/1.1" these are at 4
        // and 7, so 2 characters are taken from 5.
        request.path = first.substr(first.find(' ') + 1, first.rfind(' ') - first.find(' ') - 1);
        while (lineEnd != std::string::npos) {
          const size_t next = head.find("\r\n", lineEnd + 2);
          const std::string line = head.substr(lineEnd + 2, next == std::string::npos ? next : next - lineEnd - 2);
          const size_t colon = line.find(':');
          if (colon != std::string::npos) {
            std::string name = line.substr(0, colon);
            for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
            // If a header name is repeated, the last value wins.
            request.headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
          }
          lineEnd = next;
        }
        // Without this header, as in a plain GET, the length stays 0 and the request is complete
        // at the blank line.
        if (request.headers.count("content-length")) length = std::stoul(request.headers["content-length"]);
      }
    }
    request.body = data.substr(headerEnd + 4, length);
    return true;
  }

  void SendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size() && !stop_) {
      // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed
      // connection into an error return instead of a SIGPIPE that would end the process.
      const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;  // the client gave up
      sent += size_t(n);
    }
  }

  void Serve(int fd) {
    ReceivedRequest request;
    if (!ReadRequest(fd, request)) return;
    {
      // Recorded before the reply goes out, so a test that has seen the reply also finds the
      // request. The lock is released before the handler runs.
      std::lock_guard lock(mutex_);
      received_.push_back(request);
    }
    const Reply reply = handler_(request);
    if (reply.neverAnswer) {
      char sink[256];
      // Reads and drops input until the client closes or the server stops, which keeps the
      // connection open meanwhile.
      while (WaitReadable(fd) && ::recv(fd, sink, sizeof sink, 0) > 0) {
      }
      return;
    }
    std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " Test\r\nContent-Type: " +
                           reply.contentType + "\r\nConnection: close\r\n";
    // Without a length, the close in Run is what marks the end of the body.
    if (!reply.withoutLength) response += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    response += "\r\n" + reply.body;
    SendAll(fd, response);
  }

  void Run() {
    while (WaitReadable(listener_)) {
      const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      // Handled on this same thread, so while one connection is held open, later ones wait in the
      // listen queue.
      Serve(fd);
      ::close(fd);
    }
  }

  Handler handler_;
  int listener_ = -1;
  int port_ = 0;
  // Set by the destroying thread and read by the server's thread, hence atomic.
  std::atomic<bool> stop_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<ReceivedRequest> received_;
};

}  // namespace test
