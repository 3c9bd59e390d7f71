// Certificate and host checks against a local HTTPS server whose certificate names
// "localhost" only.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/net/http_client.h"
#include "platform/net/tls_server.h"
#include "platform/store/temp_folder.h"

namespace {

using namespace std::chrono_literals;

// Drives the client until the request is done or 20 seconds pass. A timeout is recorded as a
// failure, but the handle is returned either way.
eng::HttpRequest Fetch(eng::HttpClient& client, const std::string& url) {
  eng::HttpRequest request = client.GetJson(url);
  const auto guard = std::chrono::steady_clock::now() + 20s;
  while (!request.IsDone() && std::chrono::steady_clock::now() < guard) {
    client.Poll();
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_TRUE(request.IsDone()) << url;
  return request;
}

TEST(Https, AnUntrustedCertificateIsRefused) {
  test::TempFolder folder;
  test::TlsServer server(folder.Path());
  eng::HttpClient client;  // the system's authorities only
  const eng::HttpRequest request = Fetch(client, server.Url("localhost"));
  EXPECT_FALSE(request.Succeeded());
  EXPECT_NE(request.Error().find("certificate"), std::string::npos) << request.Error();
  // The server counts only complete requests, so zero shows that the client gave up before sending
  // anything.
  EXPECT_EQ(server.Served(), 0);
}

TEST(Https, ATrustedCertificateForAnotherHostIsRefused) {
  test::TempFolder folder;
  test::TlsServer server(folder.Path());
  eng::HttpOptions limits;
  // With the server's own certificate as an authority, the signature check passes and only the
  // host name can still cause a refusal.
  limits.caFile = server.CertificateFile().string();
  eng::HttpClient client(limits);

  // Same server and port as below; only the name in the URL differs.
  const eng::HttpRequest wrongHost = Fetch(client, server.Url("127.0.0.1"));
  EXPECT_FALSE(wrongHost.Succeeded());
  EXPECT_NE(wrongHost.Error().find("127.0.0.1"), std::string::npos) << wrongHost.Error();

  const eng::HttpRequest rightHost = Fetch(client, server.Url("localhost"));
  EXPECT_TRUE(rightHost.Succeeded()) << rightHost.Error();
  EXPECT_EQ(rightHost.Body(), "secure");
  // One request in total: the right host's. The wrong host's connection delivered none.
  EXPECT_EQ(server.Served(), 1);
}

}  // namespace
