#include "platform/http/url_policy.h"

#include <gtest/gtest.h>

namespace pelverine::http {
namespace {

TEST(HttpUrlPolicyTest, AllowsHttpsAndLoopbackHttpOnly) {
  struct Case {
    const char* url;
    bool allowed;
  };
  for (const Case& c : {
           Case{"https://example.com/levels/pack.zip", true},
           Case{"HTTPS://Example.com/", true},
           Case{"http://127.0.0.1:8080/x", true},
           Case{"http://[::1]:8080/x", true},
           Case{"http://localhost/x", true},
           Case{"http://LOCALHOST/x", true},
           Case{"http://example.com/", false},
           Case{"http://127.0.0.2/", false},
           Case{"http://127.0.0.1.example.com/", false},
           Case{"http://localhost.example.com/", false},
           Case{"http://127.0.0.1@example.com/", false},  // user info, real host is example.com
           Case{"ftp://127.0.0.1/", false},
           Case{"file:///x", false},
           Case{"example.com/no-scheme", false},
           Case{"", false},
       }) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(!refusalReason(c.url).has_value(), c.allowed);
  }
}

TEST(HttpUrlPolicyTest, LogFormDropsCredentialsQueryAndFragment) {
  struct Case {
    const char* url;
    const char* logged;
  };
  for (const Case& c : {
           Case{"https://example.com/a/b?token=secret&x=1#frag", "https://example.com/a/b"},
           Case{"https://user:pass@example.com:8443/p", "https://example.com:8443/p"},
           Case{"https://example.com", "https://example.com/"},
           Case{"::garbage::", "<malformed URL>"},
       }) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(redactForLog(c.url), c.logged);
  }
}

}  // namespace
}  // namespace pelverine::http
