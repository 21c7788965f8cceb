// The web layer against a real HTTP server on 127.0.0.1: text and image bodies, error
// statuses, refused connections, timeouts, size caps, the address policy, certificate
// checks and shutting down with transfers in flight.
#include "platform/net/WebRequest.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <spawn.h>
#include <stb_image_write.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

// Fetches from an in-process server and checks the result, status, text, image and error of each
// response. LocalServer owns the server and its thread, the WebRequestTest fixture registers the
// routes and starts it, and RunUntil and Fetch step the engine until a request is done, because
// answers are handed over inside Engine::Frame. An Engine therefore has to exist before a request
// is made and must keep being stepped while it is pending. The fixture's server outlives the
// engine local to each test. Tests outside the fixture cover picture decoding, the address policy,
// TLS and requests made without an engine.
extern char** environ;

namespace cc {
namespace {

using namespace std::chrono_literals;

// An httplib server on a free loopback port, run on its own thread.
class LocalServer {
 public:
  // Takes over the server object, so the TLS test can pass an SSLServer while the others use the
  // plain default.
  explicit LocalServer(std::unique_ptr<httplib::Server> s = std::make_unique<httplib::Server>())
      : server(std::move(s)) {}
  // The thread has to be joined before its member is destroyed, since destroying a joinable
  // std::thread ends the process.
  ~LocalServer() { Stop(); }
  httplib::Server& operator*() { return *server; }
  // Gives access to the httplib server so that routes can be registered before Start.
  httplib::Server* operator->() { return server.get(); }

  void Start() {
    // Binding is separate from listening, so the port is known before the thread starts and Url
    // can be used straight after Start.
    port = server->bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    // Listening blocks until the server is stopped, hence the thread. The wait below makes sure
    // the first request finds a running server, and that a quick Stop does not come before
    // listening has begun.
    thread = std::thread([this] { server->listen_after_bind(); });
    while (!server->is_running()) std::this_thread::sleep_for(1ms);
  }
  void Stop() {
    // Lets Stop be called twice, as when a test stops the server early and the destructor follows,
    // and also when Start never got as far as a thread.
    if (!thread.joinable()) return;
    // Must come before the join, which would otherwise wait forever for the listening call to
    // return.
    server->stop();
    thread.join();
  }
  // Plain http only; the TLS test puts its own address together from port.
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
  }
  int port = 0;

 private:
  std::unique_ptr<httplib::Server> server;
  std::thread thread;
};

// Steps frames (each 1/60 s of game time) until `done` or a real-time limit.
bool RunUntil(Engine& engine, const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
  auto until = std::chrono::steady_clock::now() + limit;
  // The condition is tested before the clock, so something already done returns true without
  // stepping a frame.
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    engine.Frame(1.0f / 60.0f);
    // Gives the transfer real time to progress. Game time runs ahead of the clock here, which is
    // why the limit is measured with steady_clock and not in frames.
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

WebResponse Fetch(Engine& engine, WebRequest request) {
  // If the limit passes, the test is marked as failed and the response is returned as it stands,
  // so the caller's checks still run.
  EXPECT_TRUE(RunUntil(engine, [&] { return request.IsDone(); }, 10s));
  return request.Response();
}

// Makes a real PNG in memory with a pattern that tests can work out: byte i of the pixels is i *
// 7, cut to eight bits.
std::string PngBytes(int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7);
  std::string out;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        // The writer may hand over its output in several pieces, so each is appended to the string
        // passed as context.
        static_cast<std::string*>(context)->append(static_cast<char*>(data), size);
      },
      &out, width, height, 4, pixels.data(), width * 4);
  return out;
}

class WebRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    server->Get("/doc.txt", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("{\"hello\": \"world\"}", "text/plain");
    });
    // The number in the path becomes the status, so one route serves every error case. The body is
    // there to show that it does not reach the caller.
    server->Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      res.set_content("error page", "text/plain");
    });
    server->Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      // Other tests choose their times around these 1500 ms: the limits of 1000 and 1400 ms lie
      // below it, and the 1700 ms wait lies above.
      std::this_thread::sleep_for(1500ms);
      res.set_content("late", "text/plain");
    });
    server->Get(R"(/bytes/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "text/plain");
    });
    // Same sizes without a Content-Length: the cap must hold while the body streams in.
    server->Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      size_t total = std::stoul(req.matches[1]);
      // httplib calls this again with the offset reached so far until done() is called. For 100001
      // bytes it sends 65536, then 34465, then ends.
      res.set_chunked_content_provider("text/plain", [total](size_t offset, httplib::DataSink& sink) {
        if (offset >= total) {
          sink.done();
          return true;
        }
        std::string block(std::min<size_t>(64 * 1024, total - offset), 'y');
        // The write fails once the client has hung up, and returning false then ends the response.
        return sink.write(block.data(), block.size());
      });
    });
    server->Get("/image.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(PngBytes(3, 2), "image/png");
    });
    server->Get("/wide.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(PngBytes(3000, 1), "image/png");
    });
    server->Get("/garbage.png", [](const httplib::Request&, httplib::Response& res) {
      // Starts with a valid PNG signature, so the content type and the first bytes both look right
      // and only real decoding can refuse it.
      res.set_content("\x89PNG\r\n\x1a\n this is not really a png", "image/png");
    });
    server.Start();
  }

  LocalServer server;
};

TEST_F(WebRequestTest, TextBodyArrivesOnTheMainThreadInALaterFrame) {
  Engine engine;
  WebRequest request = WebRequest::GetText(server.Url("/doc.txt"));
  EXPECT_FALSE(request.IsDone()) << "results are only handed over at the start of a frame";
  WebResponse r = Fetch(engine, request);
  EXPECT_EQ(r.result, WebResult::Success);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.text, "{\"hello\": \"world\"}");
  EXPECT_TRUE(r.error.empty());
}

TEST_F(WebRequestTest, ErrorStatusesAreProtocolErrors) {
  Engine engine;
  // The 301 is sent without a Location header, so there is nowhere to go on to and it counts as an
  // error like the others.
  for (int status : {301, 404, 500, 503}) {
    WebResponse r = Fetch(engine, WebRequest::GetText(server.Url("/status/" + std::to_string(status))));
    EXPECT_EQ(r.result, WebResult::ProtocolError) << status;
    EXPECT_EQ(r.status, status);
    EXPECT_EQ(r.error, "HTTP error " + std::to_string(status));
    EXPECT_TRUE(r.text.empty()) << "an error page is not the document";
  }
}

TEST_F(WebRequestTest, RefusedConnectionIsANetworkError) {
  Engine engine;
  std::string url = server.Url("/doc.txt");
  // The port was in use a moment ago and now has no listener, so the connection is refused at once
  // and not left to time out.
  server.Stop();
  WebResponse r = Fetch(engine, WebRequest::GetText(url));
  EXPECT_EQ(r.result, WebResult::ConnectionError);
  // Status 0 stands for no HTTP answer at all, which tells this case from an error status.
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.error.empty());
}

TEST_F(WebRequestTest, SlowResponsePastTheTotalTimeoutFails) {
  Engine engine;
  WebSettings settings;
  // Far below the 1500 ms the route sleeps, so the limit is reached while the server is still
  // silent.
  settings.totalTimeoutMs = 200;
  auto started = std::chrono::steady_clock::now();
  WebResponse r = Fetch(engine, WebRequest::GetText(server.Url("/slow"), settings));
  EXPECT_EQ(r.result, WebResult::ConnectionError);
  EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
  // Finishing before the route could have answered shows that the transfer was cut off, not merely
  // judged late afterwards.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 1400ms);
}

TEST_F(WebRequestTest, BodiesOverTheCapAreRefused) {
  Engine engine;
  WebSettings settings;
  // The cap is inclusive: 100000 bytes pass and 100001 fail, whether the length is announced in a
  // header or only found out while the body streams in.
  settings.maxTextBytes = 100000;
  struct Case {
    const char* path;
    bool accepted;
  } cases[] = {
      {"/bytes/100000", true},    {"/bytes/100001", false},
      {"/chunked/100000", true},  {"/chunked/100001", false},
      {"/chunked/5000000", false},
  };
  for (const Case& c : cases) {
    WebResponse r = Fetch(engine, WebRequest::GetText(server.Url(c.path), settings));
    if (c.accepted) {
      EXPECT_EQ(r.result, WebResult::Success) << c.path << ": " << r.error;
      EXPECT_EQ(r.text.size(), 100000u) << c.path;
    } else {
      EXPECT_EQ(r.result, WebResult::ConnectionError) << c.path;
      EXPECT_EQ(r.error, "response larger than 100000 bytes") << c.path;
      // What had arrived before the cap was hit is not handed over as a partial text.
      EXPECT_TRUE(r.text.empty());
    }
  }
}

TEST_F(WebRequestTest, DefaultCapsAreOneMebibyteForTextAndEightForImages) {
  WebSettings defaults;
  EXPECT_EQ(defaults.maxTextBytes, 1u << 20);
  EXPECT_EQ(defaults.maxImageBytes, 8u << 20);
  Engine engine;
  // 1048576 is 1 << 20, exactly at the default cap; the next request is one byte over and sends no
  // length.
  EXPECT_EQ(Fetch(engine, WebRequest::GetText(server.Url("/bytes/1048576"))).result, WebResult::Success);
  EXPECT_EQ(Fetch(engine, WebRequest::GetText(server.Url("/chunked/1048577"))).result,
            WebResult::ConnectionError);
}

TEST_F(WebRequestTest, ImagesDecodeIntoRgbaOrFailCleanly) {
  Engine engine;
  WebResponse ok = Fetch(engine, WebRequest::GetImage(server.Url("/image.png")));
  ASSERT_EQ(ok.result, WebResult::Success) << ok.error;
  ASSERT_TRUE(ok.image);
  EXPECT_EQ(ok.image->width, 3);
  EXPECT_EQ(ok.image->height, 2);
  EXPECT_EQ(ok.image->rgba.size(), 3u * 2u * 4u);
  // 5 * 7 = 35: the green byte of the second pixel, so channel order and pixel data both survived.
  EXPECT_EQ(ok.image->rgba[5], 35);

  struct Case {
    const char* path;
    WebResult result;
  } cases[] = {
      {"/garbage.png", WebResult::DataProcessingError},
      {"/wide.png", WebResult::DataProcessingError},  // 3000 px wide, the cap is 2048
      {"/doc.txt", WebResult::DataProcessingError},
      {"/status/404", WebResult::ProtocolError},
  };
  // A bad status is found before any decoding: the 404 is a protocol error, although its body is
  // no picture either. The other three arrive well and fail only as pictures.
  for (const Case& c : cases) {
    WebResponse r = Fetch(engine, WebRequest::GetImage(server.Url(c.path)));
    EXPECT_EQ(r.result, c.result) << c.path;
    EXPECT_FALSE(r.image) << c.path;
    EXPECT_FALSE(r.error.empty()) << c.path;
  }
}

TEST(DecodeImageTest, MalformedOrOversizedPicturesGiveAnErrorNotACrash) {
  std::string png = PngBytes(16, 16);
  auto bytes = [](const std::string& s) {
    // The span only points into the string, so the string must live until DecodeImage returns.
    return std::span(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  };
  std::string error;
  auto good = DecodeImage(bytes(png), {}, &error);
  ASSERT_TRUE(good) << error;
  EXPECT_EQ(good->width, 16);

  std::string oversizedHeader = png;  // width field of the IHDR chunk set to 60000
  // A PNG has 8 signature bytes, 4 length bytes and the 4 letters IHDR, so the width sits in bytes
  // 16 to 19, highest byte first: 0x0000EA60 is 60000.
  oversizedHeader[16] = 0, oversizedHeader[17] = 0, oversizedHeader[18] = char(0xEA),
  oversizedHeader[19] = char(0x60);
  std::string gif = "GIF89a\x01\x00\x01\x00\x00\x00\x00;";
  std::string jpegHeaderOnly = "\xFF\xD8\xFF\xE0\x00\x10JFIF\x00";
  // The header-only case keeps 33 bytes, the 8-byte signature and the 25-byte IHDR chunk. The
  // limits case is a good picture of 16 by 16 that exceeds the caller's 8 by 8.
  struct Case {
    const char* name;
    std::string data;
    ImageLimits limits;
  } cases[] = {
      {"empty", "", {}},
      {"truncated", png.substr(0, png.size() / 2), {}},
      {"header only", png.substr(0, 33), {}},
      {"oversized header", oversizedHeader, {}},
      {"over the caller's limits", png, {8, 8}},
      {"another format", gif, {}},
      {"jpeg without data", jpegHeaderOnly, {}},
      {"text", "hello", {}},
  };
  for (const Case& c : cases) {
    // Cleared each time, so that a message left by the case before cannot hide a missing one.
    error.clear();
    EXPECT_FALSE(DecodeImage(bytes(c.data), c.limits, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

TEST(WebAddressPolicyTest, PlainHttpOnlyToThisMachine) {
  struct Case {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://promo.example.com/AppsList.txt", true},
      {"HTTPS://promo.example.com/", true},
      {"http://127.0.0.1:8080/x.txt", true},
      {"http://127.45.6.7/x.txt", true},
      {"http://localhost:9000/", true},
      {"http://LOCALHOST/", true},
      {"http://[::1]:9000/", true},
      {"http://example.com/x.txt", false},
      {"http://10.0.0.1/", false},
      {"http://128.0.0.1/", false},
      {"http://127.0.0.1.example.com/", false},
      {"http://localhost.example.com/", false},
      {"http://[::ffff:10.0.0.1]/", false},
      {"ftp://127.0.0.1/file", false},
      {"file:///etc/passwd", false},
      {"gopher://localhost/", false},
      {"not an address", false},
      {"", false},
  };
  for (const Case& c : cases) {
    std::string reason;
    EXPECT_EQ(WebRequest::IsAllowedUrl(c.url, &reason), c.allowed) << c.url << " " << reason;
    // A reason is required for refusals only; nothing is asked of it when the address is allowed.
    if (!c.allowed) {
      EXPECT_FALSE(reason.empty()) << c.url;
    }
  }
}

TEST(WebAddressPolicyTest, RefusedAddressFailsAtOnceWithAnErrorLine) {
  Log::SetConsole(false);
  Engine engine;
  Log::Capture capture;
  WebRequest request = WebRequest::GetText("http://example.com/AppsList.txt");
  // No frame has been stepped, so the failure was already set when GetText returned.
  ASSERT_TRUE(request.IsDone()) << "nothing is sent for a refused address";
  EXPECT_EQ(request.Response().result, WebResult::ConnectionError);
  EXPECT_EQ(capture.Count(LogLevel::Error, "plain http is only allowed to this machine"), 1);
}

// A TLS server with a self-signed certificate: the transfer must fail the peer check.
TEST(WebHttpsTest, UntrustedCertificateIsRefused) {
  Log::SetConsole(false);
  // The process id keeps test runs at the same time out of each other's files.
  auto dir = std::filesystem::temp_directory_path() / ("cc_net_tls_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
  const char* argv[] = {"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                        "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                        "-keyout", key.c_str(), "-out", cert.c_str(), nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  // Descriptor 2 is the error stream, which hides the tool's progress output from the test log.
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // Starts as non-zero, so a tool that could not be started is skipped just like one that failed.
  int status = -1;
  // Looks openssl up in PATH and returns 0 once it is started. The wait is needed because the
  // server below reads the files it writes.
  if (posix_spawnp(&pid, "openssl", &quiet, nullptr, const_cast<char* const*>(argv), environ) == 0)
    waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&quiet);
  if (status != 0) GTEST_SKIP() << "openssl could not make a test certificate";

  LocalServer server(std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str()));
  server->Get("/doc.txt", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("secret", "text/plain");
  });
  server.Start();
  {
    // The inner block ends the engine, and with it any open connection, before the server is
    // stopped.
    Engine engine;
    std::string url = "https://127.0.0.1:" + std::to_string(server.port) + "/doc.txt";
    WebResponse r = Fetch(engine, WebRequest::GetText(url));
    EXPECT_EQ(r.result, WebResult::ConnectionError);
    EXPECT_TRUE(r.text.empty());
    // Tells a refused certificate from other connection errors, such as a server that is not
    // listening, which give the same result value.
    EXPECT_NE(r.error.find("certificate"), std::string::npos) << r.error;
  }
  server.Stop();
  std::filesystem::remove_all(dir);
}

// Fetches one text in a coroutine and stores the response behind a shared pointer, so a test that
// copies the pointer can still read it after the component has been destroyed.
class Fetcher : public Component {
 public:
  std::string url;
  std::shared_ptr<WebResponse> result = std::make_shared<WebResponse>();
  void Start() override { StartCoroutine(Run()); }
  // Suspends at the await until the response is there and only then writes to result, which until
  // then keeps its default of InProgress.
  Sequence Run() {
    *result = co_await WebRequest::GetText(url);
  }
};

TEST_F(WebRequestTest, SequenceAwaitsTheResponse) {
  Engine engine;
  auto* go = GameObject::Create("fetcher");
  auto* fetcher = go->AddComponent<Fetcher>();
  // Has to be set before the first frame, because Start runs there and sends the request.
  fetcher->url = server.Url("/doc.txt");
  auto result = fetcher->result;
  ASSERT_TRUE(RunUntil(engine, [&] { return result->result != WebResult::InProgress; }));
  EXPECT_EQ(result->text, "{\"hello\": \"world\"}");
}

TEST_F(WebRequestTest, OwnerDestroyedWhileWaitingIsNeverResumed) {
  Engine engine;
  auto* go = GameObject::Create("fetcher");
  auto* fetcher = go->AddComponent<Fetcher>();
  fetcher->url = server.Url("/slow");
  // The test's own copy of the pointer, needed because the component is gone by the time it is
  // read.
  auto result = fetcher->result;
  engine.Frame(1.0f / 60.0f);  // Start runs, the request goes out
  Destroy(go);
  engine.Frame(1.0f / 60.0f);
  std::this_thread::sleep_for(1700ms);  // the answer arrives after the owner is gone
  // These frames give the finished transfer the chance to be handed over, which is when a waiting
  // coroutine would be resumed.
  for (int i = 0; i < 5; ++i) engine.Frame(1.0f / 60.0f);
  // Still the default value, so nothing after the await ran. Resuming would have used members of a
  // destroyed component.
  EXPECT_EQ(result->result, WebResult::InProgress);
}

TEST_F(WebRequestTest, EnginesShutDownWithTransfersInFlight) {
  for (int round = 0; round < 5; ++round) {
    auto started = std::chrono::steady_clock::now();
    {
      // Locals go in reverse order, so both request handles are released before the engine shuts
      // down with the slow transfer still open.
      Engine engine;
      WebRequest slow = WebRequest::GetText(server.Url("/slow"));
      WebRequest quick = WebRequest::GetText(server.Url("/doc.txt"));
      engine.Frame(1.0f / 60.0f);
    }
    // The slow route needs 1500 ms, so a round under 1000 ms cannot have waited for it.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1000ms) << "shutdown waited for a transfer";
  }
}

TEST_F(WebRequestTest, HeadlessFramesWaitForLocalAnswers) {
  Application::SetHeadless(true);
  {
    Engine engine;
    WebRequest request = WebRequest::GetText(server.Url("/doc.txt"));
    // A single step is enough in headless mode, because the frame itself blocks until the local
    // answer is in. Without headless mode, the other tests have to step repeatedly.
    engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(request.IsDone()) << "answered at the start of the next frame";
    EXPECT_EQ(request.Response().text, "{\"hello\": \"world\"}");
    // Even a slow local answer comes in the next frame (the frame waits for it).
    WebRequest slow = WebRequest::GetText(server.Url("/slow"));
    engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(slow.IsDone());
    EXPECT_EQ(slow.Response().text, "late");
  }
  // The flag is global and would change how frames behave in later tests. The checks above are
  // EXPECT and not ASSERT, so a failed one still reaches this line.
  Application::SetHeadless(false);
}

TEST(WebNoEngineTest, RequestWithoutAnEngineFailsAtOnce) {
  Log::SetConsole(false);
  // There is no engine whose frames could hand over an answer, so the request comes back already
  // failed instead of staying pending forever.
  WebRequest request = WebRequest::GetText("http://127.0.0.1:1/x");
  ASSERT_TRUE(request.IsDone());
  EXPECT_EQ(request.Response().result, WebResult::ConnectionError);
}

}  // namespace
}  // namespace cc
