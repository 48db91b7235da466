#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <optional>

#include "loopback_server.h"
#include "platform/http/http_client.h"

namespace pelverine::http {
namespace {

using testing::LoopbackServer;
using testing::pollUntil;

constexpr long kCertificateLifetimeSeconds = 3600;

struct KeyDeleter {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateDeleter {
  void operator()(X509* certificate) const { X509_free(certificate); }
};

// A throwaway key and a certificate signed by itself for 127.0.0.1, made per run.
struct SelfSigned {
  std::unique_ptr<EVP_PKEY, KeyDeleter> key{EVP_EC_gen("P-256")};
  std::unique_ptr<X509, CertificateDeleter> certificate{X509_new()};

  SelfSigned() {
    if (!key || !certificate) return;
    X509* cert = certificate.get();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), kCertificateLifetimeSeconds);
    X509_set_pubkey(cert, key.get());
    X509_NAME* name = X509_get_subject_name(cert);
    const unsigned char commonName[] = "127.0.0.1";
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, commonName, -1, -1, 0);
    X509_set_issuer_name(cert, name);
    signed_ = X509_sign(cert, key.get(), EVP_sha256()) > 0;
  }
  bool ready() const { return signed_; }

 private:
  bool signed_ = false;
};

TEST(HttpTlsTest, SelfSignedCertificateIsRejected) {
  SelfSigned identity;
  ASSERT_TRUE(identity.ready());
  httplib::SSLServer server{identity.certificate.get(), identity.key.get()};
  ASSERT_TRUE(server.is_valid());
  server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("hello world", "text/plain");
  });
  LoopbackServer loopback{server};

  HttpClient client;
  std::optional<Response> response;
  RequestHandle handle = client.get(loopback.url("https", "/hello"), {},
                                    {nullptr, [&](const Response& r) { response = r; }});
  ASSERT_TRUE(pollUntil(client, [&] { return response.has_value(); }));
  EXPECT_EQ(response->error, Error::tlsRejected) << response->message;
  EXPECT_TRUE(response->body.empty());
}

}  // namespace
}  // namespace pelverine::http
