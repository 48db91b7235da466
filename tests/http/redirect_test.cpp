#include <gtest/gtest.h>
#include <httplib.h>

#include <optional>
#include <string>

#include "loopback_server.h"
#include "platform/http/http_client.h"

namespace pelverine::http {
namespace {

using testing::LoopbackServer;
using testing::pollUntil;

// Redirects are followed only while they stay on HTTPS or on the loopback names.
TEST(HttpRedirectTest, FollowsOnlyAllowedTargets) {
  // Another loopback address that is not one of the allowed names: reaching it
  // over plain HTTP would show that a redirect escaped the policy.
  httplib::Server elsewhere;
  elsewhere.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("escaped", "text/plain");
  });
  LoopbackServer elsewhereLoopback{elsewhere, "127.0.0.2"};

  httplib::Server server;
  server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("hello world", "text/plain");
  });
  server.Get("/to-hello",
             [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
  server.Get("/to-self",
             [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/to-self"); });
  LoopbackServer loopback{server};
  const std::string port = std::to_string(loopback.port());
  server.Get("/to-ftp", [port](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("ftp://127.0.0.1:" + port + "/");
  });
  const std::string elsewhereUrl = elsewhereLoopback.url("/hello");
  server.Get("/to-elsewhere", [elsewhereUrl](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(elsewhereUrl);
  });

  struct Case {
    const char* path;
    Error expected;
    const char* body;
    int maxRedirects = kDefaultMaxRedirects;
  };
  HttpClient client;
  for (const Case& c : {
           Case{"/to-hello", Error::none, "hello world"}, Case{"/to-ftp", Error::refused, ""},
           Case{"/to-elsewhere", Error::refused, ""}, Case{"/to-self", Error::network, ""},
           Case{"/to-self", Error::network, "", -1},  // a negative count is not "unbounded"
       }) {
    SCOPED_TRACE(std::string{c.path} + " max " + std::to_string(c.maxRedirects));
    std::optional<Response> response;
    RequestOptions options;
    options.maxRedirects = c.maxRedirects;
    RequestHandle handle = client.get(loopback.url(c.path), options,
                                      {nullptr, [&](const Response& r) { response = r; }});
    ASSERT_TRUE(pollUntil(client, [&] { return response.has_value(); }));
    EXPECT_EQ(response->error, c.expected) << response->message;
    EXPECT_EQ(response->body, c.body);
  }
}

}  // namespace
}  // namespace pelverine::http
