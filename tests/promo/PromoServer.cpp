/*
 * A small HTTP server on the loopback address that answers GET requests from a table of replies
 * and records each requested path. The constructor returns once the server is running, so Url()
 * can be used at once, and tests may change replies while it runs.
 */
#include "PromoServer.h"

#include <httplib.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace promo_test {

// The mutex guards replies and requests, which the test and the server's threads both touch. The
// port is written before the listening thread starts and needs no lock.
struct PromoServer::Impl {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  mutable std::mutex mutex;
  std::map<std::string, Reply> replies;
  std::vector<std::string> requests;
};

PromoServer::PromoServer() : impl(std::make_unique<Impl>()) {
  Impl* s = impl.get();
  // The raw pointer stays valid because the destructor joins the listening thread before Impl is
  // freed.
  s->server.Get(".*", [s](const httplib::Request& req, httplib::Response& res) {
    Reply reply{404, "not found"};
    {
      std::lock_guard lock(s->mutex);
      s->requests.push_back(req.path);
      auto it = s->replies.find(req.path);
      // Copied so that the lock is released before the delay below; a slow reply then holds up
      // neither Serve() nor other requests.
      if (it != s->replies.end()) reply = it->second;
    }
    if (reply.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
    res.status = reply.status;
    res.set_content(reply.body, reply.contentType.c_str());
  });
  s->port = s->server.bind_to_any_port("127.0.0.1");
  if (s->port <= 0) throw std::runtime_error("test server could not bind");
  s->thread = std::thread([s] { s->server.listen_after_bind(); });
  while (!s->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

PromoServer::~PromoServer() { Stop(); }

void PromoServer::Stop() {
  // The thread is no longer joinable after the first call, so a test may stop the server and the
  // destructor can call this again.
  if (!impl->thread.joinable()) return;
  impl->server.stop();
  impl->thread.join();
}

void PromoServer::Serve(const std::string& path, Reply reply) {
  std::lock_guard lock(impl->mutex);
  impl->replies[path] = std::move(reply);
}

void PromoServer::Remove(const std::string& path) {
  std::lock_guard lock(impl->mutex);
  impl->replies.erase(path);
}

int PromoServer::Port() const { return impl->port; }

std::string PromoServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(impl->port) + path;
}

std::vector<std::string> PromoServer::Requests() const {
  std::lock_guard lock(impl->mutex);
  return impl->requests;
}

int PromoServer::Count(const std::string& path) const {
  std::lock_guard lock(impl->mutex);
  return static_cast<int>(std::count(impl->requests.begin(), impl->requests.end(), path));
}

std::string TestPng(int width, int height, unsigned char shade) {
  // Every byte, alpha included, gets the shade, so two shades give two different pictures of the
  // same size.
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4, shade);
  std::string out;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<char*>(data), size);
      },
      &out, width, height, 4, pixels.data(), width * 4);
  return out;
}

}  // namespace promo_test
