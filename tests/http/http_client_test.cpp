#include "platform/http/http_client.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "loopback_server.h"

namespace pelverine::http {
namespace {

using testing::LoopbackServer;
using testing::pollFor;
using testing::pollUntil;
using namespace std::chrono_literals;

constexpr std::size_t kBigBodyBytes = std::size_t{2} * 1024 * 1024;
constexpr std::size_t kChunkBytes = std::size_t{64} * 1024;
constexpr std::size_t kSlowChunkBytes = 1024;
constexpr std::size_t kSlowBodyBytes = std::size_t{1024} * 1024;
constexpr auto kServerPause = 2ms;
// Long enough that a stray callback after cancel would have arrived.
constexpr auto kQuietSpan = 200ms;

struct Progress {
  std::int64_t received;
  std::int64_t total;
};

// Records every event of one request.
struct Recorder {
  std::vector<Progress> progress;
  std::optional<Response> response;
  int completions = 0;
  bool progressAfterCompletion = false;

  Callbacks callbacks() {
    return {[this](std::int64_t received, std::int64_t total) {
              if (completions > 0) progressAfterCompletion = true;
              progress.push_back({received, total});
            },
            [this](const Response& r) {
              ++completions;
              response = r;
            }};
  }
  int events() const { return static_cast<int>(progress.size()) + completions; }
};

class HttpClientTest : public ::testing::Test {
 protected:
  HttpClientTest() {
    server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello world", "text/plain");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("nothing here", "text/plain");
    });
    server_.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.body + "\n" + req.get_param_value("note"), "text/plain");
    });
    // A declared length, sent in pieces so the client sees it arrive bit by bit.
    server_.Get("/big", [this](const httplib::Request&, httplib::Response& res) {
      sendPaced(res, kBigBodyBytes, kChunkBytes, true);
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      sendPaced(res, kSlowBodyBytes, kSlowChunkBytes, true);
    });
    // No declared length: only the received bytes can trip a cap.
    server_.Get("/unsized", [this](const httplib::Request&, httplib::Response& res) {
      sendPaced(res, 4 * kChunkBytes, kChunkBytes, false);
    });
    // Headers only, then silence until the test ends.
    server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink& sink) {
        std::this_thread::sleep_for(kServerPause);
        return !stopping_ && sink.is_writable();
      });
    });
    loopback_ = std::make_unique<LoopbackServer>(server_);
  }

  ~HttpClientTest() override {
    client_.reset();  // closes the connections the server threads serve
    stopping_ = true;
    loopback_.reset();
  }

  void sendPaced(httplib::Response& res, std::size_t size, std::size_t chunk, bool sized) {
    auto provide = [this, size, chunk](std::size_t offset, httplib::DataSink& sink) {
      if (stopping_) return false;
      if (offset >= size) {
        sink.done();
        return true;
      }
      const std::string piece(std::min(chunk, size - offset), 'x');
      std::this_thread::sleep_for(kServerPause);
      return sink.write(piece.data(), piece.size());
    };
    if (sized) {
      res.set_content_provider(size, "application/octet-stream",
                               [provide](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 return provide(offset, sink);
                               });
    } else {
      auto sent = std::make_shared<std::size_t>(0);
      res.set_chunked_content_provider("application/octet-stream",
                                       [provide, sent](std::size_t, httplib::DataSink& sink) {
                                         const bool more = provide(*sent, sink);
                                         *sent += kChunkBytes;
                                         return more;
                                       });
    }
  }

  std::string url(const std::string& path) const { return loopback_->url(path); }
  bool finished(const Recorder& recorder) { return recorder.completions > 0; }

  httplib::Server server_;
  std::atomic<bool> stopping_{false};
  std::unique_ptr<LoopbackServer> loopback_;
  std::unique_ptr<HttpClient> client_ = std::make_unique<HttpClient>();
};

TEST_F(HttpClientTest, GetDeliversStatusAndBody) {
  struct Case {
    const char* path;
    std::int64_t status;
    const char* body;
    bool ok;
    bool notFound;
  };
  for (const Case& c : {Case{"/hello", 200, "hello world", true, false},
                        Case{"/missing", 404, "nothing here", false, true}}) {
    SCOPED_TRACE(c.path);
    Recorder recorder;
    RequestHandle handle = client_->get(url(c.path), {}, recorder.callbacks());
    ASSERT_TRUE(pollUntil(*client_, [&] { return finished(recorder); }));
    EXPECT_EQ(recorder.response->error, Error::none) << recorder.response->message;
    EXPECT_EQ(recorder.response->status, c.status);
    EXPECT_EQ(recorder.response->body, c.body);
    EXPECT_EQ(recorder.response->ok(), c.ok);
    EXPECT_EQ(recorder.response->notFound(), c.notFound);
    EXPECT_FALSE(handle.pending());
    EXPECT_FALSE(client_->active());
    EXPECT_EQ(client_->pollIntervalMs(), HttpClient::kIdle);
  }
}

// A detached report still runs to the end; its fields arrive encoded and in order.
TEST_F(HttpClientTest, DetachedFormPostArrivesUrlEncoded) {
  Recorder recorder;
  const FormFields fields{{"name", "Ada Lovelace"}, {"note", "a&b=c/\xc3\xbc"}, {"empty", ""}};
  client_->postForm(url("/form"), fields, {}, recorder.callbacks()).detach();
  ASSERT_TRUE(pollUntil(*client_, [&] { return finished(recorder); }));
  ASSERT_TRUE(recorder.response->ok()) << recorder.response->message;
  EXPECT_EQ(recorder.response->body,
            "name=Ada%20Lovelace&note=a%26b%3Dc%2F%C3%BC&empty=\na&b=c/\xc3\xbc");
}

TEST_F(HttpClientTest, ProgressIsReportedWhileALargerBodyArrives) {
  Recorder recorder;
  RequestOptions options;
  options.maxBodyBytes = 2 * kBigBodyBytes;
  // While bytes flow the loop is told to come back soon, never to sleep.
  std::vector<int> intervals;
  Callbacks callbacks = recorder.callbacks();
  callbacks.onProgress = [&, record = callbacks.onProgress](std::int64_t got, std::int64_t total) {
    record(got, total);
    intervals.push_back(client_->pollIntervalMs());
  };
  RequestHandle handle = client_->get(url("/big"), options, std::move(callbacks));
  ASSERT_TRUE(pollUntil(*client_, [&] { return finished(recorder); }));
  ASSERT_TRUE(recorder.response->ok()) << recorder.response->message;
  EXPECT_EQ(recorder.response->body.size(), kBigBodyBytes);

  const auto size = static_cast<std::int64_t>(kBigBodyBytes);
  ASSERT_FALSE(recorder.progress.empty());
  EXPECT_FALSE(recorder.progressAfterCompletion);
  EXPECT_TRUE(std::any_of(recorder.progress.begin(), recorder.progress.end(),
                          [&](const Progress& p) { return p.received > 0 && p.received < size; }))
      << "progress only arrived at the end";
  EXPECT_TRUE(
      std::is_sorted(recorder.progress.begin(), recorder.progress.end(),
                     [](const Progress& a, const Progress& b) { return a.received < b.received; }));
  EXPECT_EQ(recorder.progress.back().received, size);
  EXPECT_EQ(recorder.progress.back().total, size);
  for (const int interval : intervals) {
    EXPECT_GE(interval, 0);
    EXPECT_LE(interval, HttpClient::kMaxBusyIntervalMs);
  }
}

TEST_F(HttpClientTest, CancelStopsAllCallbacks) {
  enum class Way { cancelCall, dropHandle, cancelInsideProgress, reassignHandle };
  for (const Way way :
       {Way::cancelCall, Way::dropHandle, Way::cancelInsideProgress, Way::reassignHandle}) {
    SCOPED_TRACE(static_cast<int>(way));
    Recorder recorder;
    auto handle = std::make_unique<RequestHandle>();
    Callbacks callbacks = recorder.callbacks();
    if (way == Way::cancelInsideProgress) {
      callbacks.onProgress = [&recorder, &handle](std::int64_t received, std::int64_t total) {
        recorder.progress.push_back({received, total});
        handle->cancel();
      };
    }
    *handle = client_->get(url("/slow"), {}, std::move(callbacks));
    ASSERT_TRUE(pollUntil(*client_, [&] { return !recorder.progress.empty(); }));
    switch (way) {
      case Way::cancelCall:
        handle->cancel();
        break;
      case Way::dropHandle:
        handle.reset();
        break;
      case Way::cancelInsideProgress:
        break;
      case Way::reassignHandle:
        *handle = RequestHandle{};
        break;
    }
    const int eventsAtCancel = recorder.events();
    EXPECT_FALSE(client_->active());
    pollFor(*client_, kQuietSpan);
    EXPECT_EQ(recorder.events(), eventsAtCancel);
    EXPECT_EQ(recorder.completions, 0);
    if (handle) {
      EXPECT_FALSE(handle->pending());
    }
  }
}

TEST_F(HttpClientTest, BodyCapTrips) {
  struct Case {
    const char* path;
    std::int64_t cap;
    Error expected;
  };
  for (const Case& c : {Case{"/hello", 5, Error::tooLarge},  // declared length over the cap
                        Case{"/hello", 11, Error::none},     // exactly at the cap
                        Case{"/unsized", static_cast<std::int64_t>(kChunkBytes) + 1,
                             Error::tooLarge}}) {  // received bytes over the cap
    SCOPED_TRACE(std::string{c.path} + " cap " + std::to_string(c.cap));
    Recorder recorder;
    RequestOptions options;
    options.maxBodyBytes = c.cap;
    RequestHandle handle = client_->get(url(c.path), options, recorder.callbacks());
    ASSERT_TRUE(pollUntil(*client_, [&] { return finished(recorder); }));
    EXPECT_EQ(recorder.response->error, c.expected) << recorder.response->message;
    EXPECT_LE(static_cast<std::int64_t>(recorder.response->body.size()), c.cap);
    for (const Progress& p : recorder.progress) EXPECT_LE(p.received, c.cap);
  }
}

// Refused URLs never reach curl, so none of them can touch the network: an
// attempt would end in a network error (.invalid never resolves), not refused.
TEST_F(HttpClientTest, DisallowedUrlsAreRefusedFromPollOnly) {
  const std::string loopbackFtp = "ftp://127.0.0.1:" + std::to_string(loopback_->port()) + "/";
  for (const std::string& target :
       {std::string{"http://example.invalid/"}, std::string{"http://127.0.0.1.example.invalid/"},
        std::string{"http://user@example.invalid/?token=secret"}, loopbackFtp,
        std::string{"file:///x"}, std::string{"not a url"}}) {
    for (const bool post : {false, true}) {
      SCOPED_TRACE(target + (post ? " POST" : " GET"));
      Recorder recorder;
      RequestHandle handle = post
                                 ? client_->postForm(target, {{"k", "v"}}, {}, recorder.callbacks())
                                 : client_->get(target, {}, recorder.callbacks());
      EXPECT_EQ(recorder.events(), 0) << "delivered inside the starting call";
      EXPECT_TRUE(client_->active());
      EXPECT_EQ(client_->pollIntervalMs(), 0);
      client_->poll();
      ASSERT_EQ(recorder.completions, 1);
      EXPECT_EQ(recorder.response->error, Error::refused);
      EXPECT_EQ(recorder.response->status, 0);
      EXPECT_FALSE(recorder.response->message.empty());
      EXPECT_FALSE(client_->active());
    }
  }
}

// A callback may start requests and cancel others; what it starts is delivered
// in a later poll, never inside the callback that started it.
TEST_F(HttpClientTest, CallbacksMayStartAndCancelRequests) {
  Recorder first, started, refusedLater, victim;
  std::vector<RequestHandle> handles;
  RequestHandle victimHandle = client_->get(url("/slow"), {}, victim.callbacks());
  Callbacks callbacks = first.callbacks();
  callbacks.onComplete = [&](const Response& response) {
    first.response = response;
    ++first.completions;
    victimHandle.cancel();
    handles.push_back(client_->get(url("/hello"), {}, started.callbacks()));
    handles.push_back(client_->get("http://example.invalid/", {}, refusedLater.callbacks()));
    EXPECT_EQ(refusedLater.events(), 0);
  };
  RequestHandle firstHandle = client_->get(url("/hello"), {}, std::move(callbacks));

  ASSERT_TRUE(pollUntil(*client_, [&] { return finished(first); }));
  EXPECT_EQ(refusedLater.events(), 0) << "delivered in the poll that started it";
  ASSERT_TRUE(pollUntil(*client_, [&] { return finished(started) && finished(refusedLater); }));
  EXPECT_TRUE(first.response->ok());
  EXPECT_EQ(started.response->body, "hello world");
  EXPECT_EQ(refusedLater.response->error, Error::refused);
  pollFor(*client_, kQuietSpan);
  EXPECT_EQ(victim.completions, 0);
}

TEST_F(HttpClientTest, SilentServerTimesOut) {
  Recorder recorder;
  RequestOptions options;
  options.totalTimeout = 200ms;
  RequestHandle handle = client_->get(url("/stall"), options, recorder.callbacks());
  ASSERT_TRUE(pollUntil(*client_, [&] { return finished(recorder); }));
  EXPECT_EQ(recorder.response->error, Error::timeout) << recorder.response->message;
}

TEST_F(HttpClientTest, HandleMayOutliveTheClient) {
  Recorder recorder;
  RequestHandle handle = client_->get(url("/slow"), {}, recorder.callbacks());
  client_.reset();
  EXPECT_FALSE(handle.pending());
  handle.cancel();
  EXPECT_EQ(recorder.events(), 0);
}

}  // namespace
}  // namespace pelverine::http
