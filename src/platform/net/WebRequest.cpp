#include "platform/net/WebRequest.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>

#include <cctype>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace cc {

namespace detail {
struct WebRequestState {
  // Set before the request is queued and never changed after: the worker reads them.
  std::string url;
  bool image = false;
  /// A POST of this body (with `contentType`) instead of a GET.
  bool post = false;
  std::string postBody;
  std::string contentType;
  WebSettings settings;
  // Main thread only.
  bool done = false;
  WebResponse response;
};
}  // namespace detail

namespace {

using detail::WebRequestState;

WebSettings& Defaults() {
  static WebSettings settings;
  return settings;
}

bool EqualsIgnoreCase(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return true;
}

bool IsLoopbackHost(std::string host) {
  if (EqualsIgnoreCase(host, "localhost")) return true;
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1)
    return (ntohl(v4.s_addr) >> 24) == 127;  // all of 127.0.0.0/8
  if (host.size() > 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  in6_addr v6{};
  if (inet_pton(AF_INET6, host.c_str(), &v6) == 1)
    return std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0;
  return false;
}

struct ParsedUrl {
  CURLU* handle = nullptr;
  bool https = false;
  bool loopback = false;
};

// Parses with curl's own URL parser, so the address that is checked is the address curl
// connects to (the handle is passed to curl as it stands).
bool ParseAllowedUrl(const std::string& url, ParsedUrl* out, std::string* reason) {
  auto fail = [&](std::string why) {
    if (reason) *reason = std::move(why);
    return false;
  };
  CURLU* u = curl_url();
  if (!u) return fail("out of memory");
  char* scheme = nullptr;
  char* host = nullptr;
  bool ok = false;
  bool https = false;
  bool loopback = false;
  std::string why;
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    why = "not a valid address: " + url;
  } else if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK ||
             curl_url_get(u, CURLUPART_HOST, &host, 0) != CURLUE_OK) {
    why = "address without scheme or host: " + url;
  } else if (EqualsIgnoreCase(scheme, "https")) {
    ok = https = true;
    loopback = IsLoopbackHost(host);
  } else if (EqualsIgnoreCase(scheme, "http")) {
    ok = loopback = IsLoopbackHost(host);
    if (!ok) why = "plain http is only allowed to this machine: " + url;
  } else {
    why = std::string("scheme ") + scheme + " is not allowed: " + url;
  }
  curl_free(scheme);
  curl_free(host);
  if (!ok || !out) {
    curl_url_cleanup(u);
    return ok || fail(why);
  }
  out->handle = u;
  out->https = https;
  out->loopback = loopback;
  return true;
}

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One transfer on the worker thread.
struct Job {
  std::shared_ptr<WebRequestState> state;
  CURL* easy = nullptr;
  CURLU* url = nullptr;
  std::string body;
  size_t cap = 0;
  bool overCap = false;
  bool local = false;  // to this machine
  char errorBuffer[CURL_ERROR_SIZE] = {};
  curl_slist* headers = nullptr;
  WebResponse response;

  ~Job() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
    if (url) curl_url_cleanup(url);
  }
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* job = static_cast<Job*>(user);
  size_t n = size * count;
  if (job->body.size() + n > job->cap) {
    job->overCap = true;
    return 0;  // curl ends the transfer with CURLE_WRITE_ERROR
  }
  job->body.append(data, n);
  return n;
}

// The worker thread and its curl multi handle. Requests go in through `incoming`, results
// come back through `finished`; both under `mutex`. Everything else belongs to the worker.
class WebWorker {
 public:
  WebWorker() {
    GlobalInit();
    multi = curl_multi_init();
    if (multi) thread = std::thread([this] { Run(); });
  }
  ~WebWorker() {
    if (!multi) return;
    {
      std::lock_guard lock(mutex);
      quit = true;
    }
    curl_multi_wakeup(multi);
    thread.join();
    curl_multi_cleanup(multi);
  }
  WebWorker(const WebWorker&) = delete;
  WebWorker& operator=(const WebWorker&) = delete;

  void Submit(std::unique_ptr<Job> job) {
    if (!multi) {  // curl could not start: every request fails, none waits
      job->response.result = WebResult::ConnectionError;
      job->response.error = "the web layer could not start";
      std::lock_guard lock(mutex);
      finished.push_back(std::move(job));
      return;
    }
    {
      std::lock_guard lock(mutex);
      if (job->local) ++localInFlight;
      incoming.push_back(std::move(job));
    }
    curl_multi_wakeup(multi);
  }

  /// Blocks until every transfer to this machine submitted so far has finished (each is
  /// bounded by its own timeouts).
  void WaitForLocal() {
    std::unique_lock lock(mutex);
    localDone.wait(lock, [&] { return localInFlight == 0; });
  }

  std::vector<std::unique_ptr<Job>> TakeFinished() {
    std::lock_guard lock(mutex);
    std::vector<std::unique_ptr<Job>> out(std::make_move_iterator(finished.begin()),
                                          std::make_move_iterator(finished.end()));
    finished.clear();
    return out;
  }

 private:
  void Run() {
    std::vector<std::unique_ptr<Job>> active;
    for (;;) {
      std::deque<std::unique_ptr<Job>> added;
      {
        std::lock_guard lock(mutex);
        if (quit) break;
        added.swap(incoming);
      }
      for (auto& job : added) {
        if (curl_multi_add_handle(multi, job->easy) != CURLM_OK) {
          job->response.result = WebResult::ConnectionError;
          job->response.error = "could not start the transfer";
          Deliver(std::move(job));
          continue;
        }
        active.push_back(std::move(job));
      }
      int running = 0;
      curl_multi_perform(multi, &running);
      int queued = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        CURLcode code = msg->data.result;
        curl_multi_remove_handle(multi, easy);
        for (size_t i = 0; i < active.size(); ++i) {
          if (active[i]->easy != easy) continue;
          std::unique_ptr<Job> job = std::move(active[i]);
          active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
          Complete(*job, code);
          Deliver(std::move(job));
          break;
        }
      }
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Shutting down: abandon what is in flight (CURLOPT_QUICK_EXIT keeps a name lookup in
    // progress from holding us up).
    for (auto& job : active) curl_multi_remove_handle(multi, job->easy);
  }

  static void Complete(Job& job, CURLcode code) {
    WebResponse& r = job.response;
    long status = 0;
    curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = status;
    if (code != CURLE_OK) {
      r.result = WebResult::ConnectionError;
      if (job.overCap || code == CURLE_FILESIZE_EXCEEDED)
        r.error = "response larger than " + std::to_string(job.cap) + " bytes";
      else if (job.errorBuffer[0])
        r.error = job.errorBuffer;
      else
        r.error = curl_easy_strerror(code);
      return;
    }
    if (status < 200 || status > 299) {
      r.result = WebResult::ProtocolError;
      r.error = "HTTP error " + std::to_string(status);
      return;
    }
    if (!job.state->image) {
      r.result = WebResult::Success;
      r.text = std::move(job.body);
      return;
    }
    std::string why;
    auto bytes = std::span(reinterpret_cast<const uint8_t*>(job.body.data()), job.body.size());
    std::shared_ptr<Image> image = DecodeImage(bytes, job.state->settings.imageLimits, &why);
    if (!image) {
      r.result = WebResult::DataProcessingError;
      r.error = why;
      return;
    }
    r.result = WebResult::Success;
    r.image = std::move(image);
  }

  void Deliver(std::unique_ptr<Job> job) {
    // The transfer's handles are freed here, on the worker, before the result crosses over.
    curl_easy_cleanup(job->easy);
    job->easy = nullptr;
    curl_url_cleanup(job->url);
    job->url = nullptr;
    std::lock_guard lock(mutex);
    if (job->local && --localInFlight == 0) localDone.notify_all();
    finished.push_back(std::move(job));
  }

  CURLM* multi = nullptr;
  std::thread thread;
  std::mutex mutex;
  std::condition_variable localDone;
  int localInFlight = 0;
  bool quit = false;
  std::deque<std::unique_ptr<Job>> incoming;
  std::deque<std::unique_ptr<Job>> finished;
};

// Hands finished transfers to their requests at the start of each frame, on the main
// thread. Added to the engine by the first request; its worker stops with the engine.
//
// Headless runs step game time faster than real time, so when an answer arrives would
// depend on the machine's speed. For transfers to this machine (tests, the scripted demo
// against a local server) a headless frame therefore waits for them: a request made in one
// frame is answered at the start of the next, and the run repeats exactly. Transfers to
// other hosts are never waited for, so an unreachable network cannot stall a frame.
class WebSystem : public EngineSystem {
 public:
  void BeginFrame() override {
    if (Application::IsHeadless()) worker.WaitForLocal();
    for (auto& job : worker.TakeFinished()) {
      job->state->response = std::move(job->response);
      job->state->done = true;
    }
  }
  void Submit(std::unique_ptr<Job> job) { worker.Submit(std::move(job)); }

 private:
  WebWorker worker;
};

std::unique_ptr<Job> MakeJob(const std::shared_ptr<WebRequestState>& state, ParsedUrl url) {
  auto job = std::make_unique<Job>();
  job->state = state;
  job->url = url.handle;
  const WebSettings& s = state->settings;
  job->cap = state->image ? s.maxImageBytes : s.maxTextBytes;
  job->local = url.loopback;
  job->easy = curl_easy_init();
  if (!job->easy) return nullptr;
  CURL* e = job->easy;
  curl_easy_setopt(e, CURLOPT_CURLU, job->url);
  curl_easy_setopt(e, CURLOPT_PRIVATE, job.get());
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, job.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job->errorBuffer);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, s.connectTimeoutMs);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, s.totalTimeoutMs);
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job->cap));
  curl_easy_setopt(e, CURLOPT_USERAGENT, "CrashCourse/0.1");
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (state->post) {
    // The body lives in the shared state, which the job holds until the transfer ends.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, state->postBody.data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(state->postBody.size()));
    job->headers = curl_slist_append(nullptr, ("Content-Type: " + state->contentType).c_str());
    // No "Expect: 100-continue" round trip before a batch.
    job->headers = curl_slist_append(job->headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, job->headers);
  }
  if (url.https) {
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  } else {
    // Loopback only: never through a proxy from the environment, never redirected away.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_NOPROXY, "*");
  }
  return job;
}

}  // namespace

const WebSettings& WebRequest::DefaultSettings() { return Defaults(); }
void WebRequest::SetDefaultSettings(const WebSettings& settings) { Defaults() = settings; }

bool WebRequest::IsAllowedUrl(const std::string& url, std::string* reason) {
  GlobalInit();
  return ParseAllowedUrl(url, nullptr, reason);
}

WebRequest WebRequest::GetText(const std::string& url) { return Start(url, false, Defaults()); }
WebRequest WebRequest::GetText(const std::string& url, const WebSettings& settings) {
  return Start(url, false, settings);
}
WebRequest WebRequest::GetImage(const std::string& url) { return Start(url, true, Defaults()); }
WebRequest WebRequest::GetImage(const std::string& url, const WebSettings& settings) {
  return Start(url, true, settings);
}

WebRequest WebRequest::PostText(const std::string& url, std::string body, const std::string& contentType) {
  return PostText(url, std::move(body), contentType, Defaults());
}
WebRequest WebRequest::PostText(const std::string& url, std::string body, const std::string& contentType,
                                const WebSettings& settings) {
  auto state = std::make_shared<WebRequestState>();
  state->post = true;
  state->postBody = std::move(body);
  state->contentType = contentType;
  return Start(std::move(state), url, false, settings);
}

WebRequest WebRequest::Start(const std::string& url, bool image, const WebSettings& settings) {
  return Start(std::make_shared<WebRequestState>(), url, image, settings);
}

WebRequest WebRequest::Start(std::shared_ptr<WebRequestState> state, const std::string& url, bool image,
                             const WebSettings& settings) {
  state->url = url;
  state->image = image;
  state->settings = settings;
  auto failNow = [&](std::string why) {
    Log::Error("Web request refused: {}", why);
    state->response.result = WebResult::ConnectionError;
    state->response.error = std::move(why);
    state->done = true;
    return WebRequest(state);
  };
  if (!Engine::Exists()) return failNow("no engine is running");
  GlobalInit();
  ParsedUrl parsed;
  std::string why;
  if (!ParseAllowedUrl(url, &parsed, &why)) return failNow(why);
  std::unique_ptr<Job> job = MakeJob(state, parsed);
  if (!job) return failNow("could not set up the transfer");

  Engine& engine = Engine::Get();
  auto* system = engine.GetSystem<WebSystem>();
  if (!system) system = engine.AddSystem(std::make_unique<WebSystem>());
  system->Submit(std::move(job));
  return WebRequest(state);
}

bool WebRequest::IsDone() const { return state->done; }
const WebResponse& WebRequest::Response() const { return state->response; }

void WebRequest::await_suspend(Sequence::Handle h) {
  // The condition holds the shared state, so it stays valid however long the wait lasts.
  WaitUntil wait([s = state] { return s->done; });
  wait.await_suspend(h);
}

WebResponse WebRequest::await_resume() { return state->response; }

}  // namespace cc
