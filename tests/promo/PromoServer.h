#pragma once
// A small web server on 127.0.0.1 for the cross-promotion tests: serves canned replies by
// path, optionally late, and records every path asked for. httplib stays inside the .cpp.
#include <memory>
#include <string>
#include <vector>

namespace promo_test {

class PromoServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    /// Milliseconds to wait before answering (for timeouts).
    int delayMs = 0;
  };

  /// Starts listening on a free port.
  PromoServer();
  ~PromoServer();
  PromoServer(const PromoServer&) = delete;
  PromoServer& operator=(const PromoServer&) = delete;

  /// Serves `reply` for GET `path` (decoded, e.g. "/remote/My_Game.txt"); other paths 404.
  void Serve(const std::string& path, Reply reply);
  void Serve(const std::string& path, std::string body) { Serve(path, Reply{200, std::move(body)}); }
  void Remove(const std::string& path);
  /// Stops listening: later requests find the port closed.
  void Stop();

  int Port() const;
  /// "http://127.0.0.1:<port>" + path.
  std::string Url(const std::string& path) const;
  /// Paths requested so far, in order of arrival.
  std::vector<std::string> Requests() const;
  int Count(const std::string& path) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

/// A w x h PNG whose pixels all hold `shade`.
std::string TestPng(int width, int height, unsigned char shade = 128);

}  // namespace promo_test
