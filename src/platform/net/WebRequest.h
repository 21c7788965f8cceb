#pragma once
// Web requests for text and images. Transfers run on a worker thread (libcurl); results are
// handed to the main thread at the start of a frame and awaited from a sequence:
//
//   Sequence VEP_Settings::LoadFile(std::string url, std::string name) {
//     WebResponse response = co_await WebRequest::GetText(url);
//     if (!response.Succeeded()) { ... response.error ... }
//   }
//
// A request starts when it is created; dropping the WebRequest object lets it finish
// unseen. In a headless run a transfer to this machine is waited for at the start of the
// next frame, so runs against a local server repeat frame for frame. Only https is used, with the peer's certificate and host name checked; plain http
// is accepted for loopback addresses only (127.0.0.0/8, ::1, "localhost"), which tests
// serve from. The worker stops with the engine; requests in flight are abandoned.
#include <cstddef>
#include <memory>
#include <string>

#include "platform/core/Image.h"
#include "platform/core/Sequence.h"

namespace cc {

enum class WebResult {
  InProgress,
  Success,
  /// No usable answer: refused address, no connection, timeout, body over the size cap.
  ConnectionError,
  /// The server answered with a status outside 200..299.
  ProtocolError,
  /// The body arrived but could not be used (an image that does not decode).
  DataProcessingError,
};

struct WebResponse {
  WebResult result = WebResult::InProgress;
  /// HTTP status of the answer; 0 when none arrived.
  long status = 0;
  /// Why it failed, for logs and error texts; empty on success.
  std::string error;
  /// The body, for text requests.
  std::string text;
  /// The decoded picture, for image requests that succeeded.
  std::shared_ptr<const Image> image;

  bool Succeeded() const { return result == WebResult::Success; }
};

struct WebSettings {
  /// Milliseconds allowed to set up the connection (name lookup, TCP, TLS).
  long connectTimeoutMs = 10000;
  /// Milliseconds allowed for the whole transfer.
  long totalTimeoutMs = 30000;
  /// Largest accepted body of a text request: remote documents are a few kilobytes.
  size_t maxTextBytes = size_t{1} << 20;
  /// Largest accepted body of an image request.
  size_t maxImageBytes = size_t{8} << 20;
  ImageLimits imageLimits;
};

namespace detail {
struct WebRequestState;
}

class WebRequest {
 public:
  /// Starts a GET whose body is kept as text (at most maxTextBytes).
  [[nodiscard]] static WebRequest GetText(const std::string& url);
  [[nodiscard]] static WebRequest GetText(const std::string& url, const WebSettings& settings);
  /// Starts a GET whose body is decoded as a PNG or JPEG picture (at most maxImageBytes).
  [[nodiscard]] static WebRequest GetImage(const std::string& url);
  [[nodiscard]] static WebRequest GetImage(const std::string& url, const WebSettings& settings);

  /// Starts a POST of `body` (sent as `contentType`) whose answer is kept as text. A
  /// transfer that fails after the body went out may still have reached the server.
  [[nodiscard]] static WebRequest PostText(const std::string& url, std::string body, const std::string& contentType);
  [[nodiscard]] static WebRequest PostText(const std::string& url, std::string body, const std::string& contentType,
                                           const WebSettings& settings);

  /// Settings used by the forms without an explicit WebSettings.
  static const WebSettings& DefaultSettings();
  static void SetDefaultSettings(const WebSettings& settings);

  /// Whether `url` may be fetched at all (https anywhere, http to loopback only); when not,
  /// `reason` says why.
  static bool IsAllowedUrl(const std::string& url, std::string* reason = nullptr);

  /// True once the response has been delivered on the main thread.
  bool IsDone() const;
  const WebResponse& Response() const;

  // co_await from a Sequence: resumes in the frame the response is delivered.
  bool await_ready() const { return IsDone(); }
  void await_suspend(Sequence::Handle h);
  WebResponse await_resume();

 private:
  explicit WebRequest(std::shared_ptr<detail::WebRequestState> s) : state(std::move(s)) {}
  static WebRequest Start(const std::string& url, bool image, const WebSettings& settings);
  static WebRequest Start(std::shared_ptr<detail::WebRequestState> state, const std::string& url, bool image,
                          const WebSettings& settings);
  std::shared_ptr<detail::WebRequestState> state;
};

}  // namespace cc
