/*
 * Receives analytics batches over loopback HTTP on a background thread and keeps the events for
 * the test to inspect. Both collectors read bodies with ParseBatch and share an Impl between that
 * thread and the test, with a mutex around the stored events. One is a full httplib server; the
 * other works on a raw socket, so that it can read a whole request and drop the connection with no
 * reply. Each destructor ends its thread before the Impl is freed.
 */
#include "Collector.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

namespace analytics_test {

namespace {

// Returns a listening socket that the caller must close. Port 0 lets the system pick a free one.
// SO_REUSEADDR must be set before bind to let a port with connections in TIME_WAIT be taken again.
int ListenOn(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("no socket");
  const int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 4) != 0) {
    close(fd);
    throw std::runtime_error("test collector could not listen");
  }
  return fd;
}

}  // namespace

// Binds to port 0, asks getsockname which port was given and closes the socket. Nothing reserves
// the port afterwards.
int FreePort() {
  const int fd = ListenOn(0);
  sockaddr_in addr{};
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

std::vector<Received> ParseBatch(const std::string& body) {
  std::vector<Received> out;
  // Parsing without exceptions turns bad text into a discarded value, which is not an object and
  // so yields no events.
  auto doc = nlohmann::json::parse(body, nullptr, false);
  if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array()) return out;
  // The count belongs to the batch and is copied into each of its events.
  const long long dropped = doc.value("dropped", 0LL);
  for (const auto& e : doc["events"])
    out.push_back({e.value("id", ""), e.value("name", ""), e.dump(), dropped});
  return out;
}

struct Collector::Impl {
  httplib::Server server;
  std::thread thread;
  mutable std::mutex mutex;
  std::vector<Received> events;
  int batches = 0;
};

Collector::Collector(int port) : impl(std::make_unique<Impl>()) {
  Impl* s = impl.get();
  s->server.Post("/collect", [s](const httplib::Request& req, httplib::Response& res) {
    auto batch = ParseBatch(req.body);
    std::lock_guard lock(s->mutex);
    // Counts each post, including one answered with 400 because it held no events.
    ++s->batches;
    s->events.insert(s->events.end(), batch.begin(), batch.end());
    res.status = batch.empty() ? 400 : 200;
    res.set_content("{}", "application/json");
  });
  // The port may still hold the dead collector's connection in TIME_WAIT.
  s->server.set_socket_options([](socket_t sock) {
    const int one = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  });
  // Binding on the caller's thread lets a failure throw before the server thread exists. The wait
  // below then makes the collector ready once it is constructed.
  if (!s->server.bind_to_port("127.0.0.1", port)) throw std::runtime_error("test collector could not bind");
  s->thread = std::thread([s] { s->server.listen_after_bind(); });
  while (!s->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

Collector::~Collector() {
  impl->server.stop();
  impl->thread.join();
}

std::vector<Received> Collector::Events() const {
  std::lock_guard lock(impl->mutex);
  return impl->events;
}

int Collector::Batches() const {
  std::lock_guard lock(impl->mutex);
  return impl->batches;
}

struct DyingCollector::Impl {
  // Atomic because the thread and the destructor both use it; -1 means the socket is already
  // closed.
  std::atomic<int> listener{-1};
  std::thread thread;
  std::atomic<bool> died{false};
  mutable std::mutex mutex;
  std::vector<Received> events;
};

DyingCollector::DyingCollector(int port) : impl(std::make_unique<Impl>()) {
  Impl* s = impl.get();
  s->listener = ListenOn(port);
  s->thread = std::thread([s] {
    for (;;) {
      const int conn = accept(s->listener, nullptr, nullptr);
      if (conn < 0) return;
      // Reads the head, then the body its Content-Length announces.
      std::string data;
      char buf[4096];
      size_t bodyStart = std::string::npos, length = 0;
      for (;;) {
        const ssize_t n = recv(conn, buf, sizeof buf, 0);
        if (n <= 0) break;
        data.append(buf, static_cast<size_t>(n));
        if (bodyStart == std::string::npos && (bodyStart = data.find("\r\n\r\n")) != std::string::npos) {
          bodyStart += 4;
          std::string head = data.substr(0, bodyStart);
          // Header names ignore case, so a lowered copy of the head is searched. The body is left
          // as sent.
          for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
          const size_t at = head.find("content-length:");
          // 15 is the length of "content-length:", and stoul skips the space after it.
          length = at == std::string::npos ? 0 : std::stoul(head.substr(at + 15));
        }
        if (bodyStart != std::string::npos && data.size() >= bodyStart + length) break;
      }
      auto batch = bodyStart == std::string::npos ? std::vector<Received>{} : ParseBatch(data.substr(bodyStart));
      // A request that is not a batch does not count as the fatal one; the loop waits for the
      // next.
      if (batch.empty()) {
        close(conn);
        continue;
      }
      {
        std::lock_guard lock(s->mutex);
        s->events = std::move(batch);
      }
      // Killed: the connection and the port go without an answer.
      close(conn);
      close(s->listener);
      s->listener = -1;
      // Set last, so a test that sees Died() finds the events stored and the port closed.
      s->died = true;
      return;
    }
  });
}

DyingCollector::~DyingCollector() {
  // Wakes a thread blocked in accept, which then returns. The descriptor is closed only after the
  // join, so its number cannot be reused while the thread still holds it.
  if (impl->listener >= 0) shutdown(impl->listener, SHUT_RDWR);
  impl->thread.join();
  if (impl->listener >= 0) close(impl->listener);
}

bool DyingCollector::Died() const { return impl->died; }

std::vector<Received> DyingCollector::Events() const {
  std::lock_guard lock(impl->mutex);
  return impl->events;
}

}  // namespace analytics_test
