/*
 * Runs the HTTP client against a loopback server inside the test process and checks results, error
 * texts and callbacks. A request is started, then the client is polled, directly or as an engine
 * module, until the request handle reports that it is done. Callbacks run from those polls, so a
 * test that does not poll sees none. Servers are declared before their clients, which therefore
 * shut down first. A table of failures feeds one parameterised test.
 */
#include "platform/net/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/engine.h"
#include "platform/net/loopback_server.h"

namespace {

using eng::HttpClient;
using eng::HttpOptions;
using eng::HttpRequest;
using namespace std::chrono_literals;

// Runs frames (a poll and a short pause each) until the request is done; returns the frame
// count. The wall-clock guard only stops a hang from stalling the suite.
int RunFramesUntilDone(HttpClient& client, const HttpRequest& request) {
  // The steady clock is unaffected by changes to the system time. A request that is already done
  // returns 0 frames without a single poll.
  const auto guard = std::chrono::steady_clock::now() + 20s;
  int frames = 0;
  while (!request.IsDone()) {
    client.OnSampleInput();
    ++frames;
    if (std::chrono::steady_clock::now() > guard) {
      ADD_FAILURE() << "the request never finished";
      break;
    }
    std::this_thread::sleep_for(2ms);
  }
  return frames;
}

std::string UrlDecode(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // An escape is decoded only if both of its digits lie inside the text: "a%26b" gives "a&b",
    // while the % in "50%" is copied as it is. Two digits that are not hex make std::stoi throw.
    // Adding 2 here and 1 in the loop steps over all three characters.
    if (s[i] == '%' && i + 2 < s.size() + 0 && i + 2 <= s.size() - 1) {
      out += char(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += s[i] == '+' ? ' ' : s[i];
    }
  }
  return out;
}

// The fields of an application/x-www-form-urlencoded body, in order.
std::vector<std::pair<std::string, std::string>> DecodeForm(const std::string& body) {
  std::vector<std::pair<std::string, std::string>> fields;
  size_t start = 0;
  // Splitting comes before decoding, so an escaped & or = inside a value cannot be taken for a
  // separator. For "a=1&b=" the pairs are [0, 3) and [4, 6), then start is 7 and the loop ends.
  // The <= gives an empty body one field with an empty name.
  while (start <= body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    const std::string_view pair(body.data() + start, end - start);
    const size_t equals = pair.find('=');
    // Only the first = divides the pair. Without one, substr(0, npos) takes the whole pair as the
    // name and the value is empty.
    fields.emplace_back(UrlDecode(pair.substr(0, equals)),
                        equals == std::string_view::npos ? "" : UrlDecode(pair.substr(equals + 1)));
    start = end + 1;
  }
  return fields;
}

TEST(HttpClient, AFormPostArrivesIntactAndTheReplyIsReported) {
  test::LoopbackServer server([](const test::ReceivedRequest&) { return test::Reply{200, "Mail queued"}; });
  HttpClient client;
  const eng::FormFields fields = {
      {"name", "It's me!"},
      {"fromEmail", "player+levels@example.org"},
      {"toEmail", "a&b=c@example.org"},
      {"message", "***Sender: 100% & more = +1 ***Notes: Grüße, 世界 ✓\r\nline two***Level data: a=b&c"},
      {"empty", ""},
      {"key with spaces&=", "v"},
  };
  int callbacks = 0;
  HttpRequest request = client.PostForm(server.Url("/leveleditor/emailer.php"), fields,
                                        [&](const HttpRequest& done) {
                                          ++callbacks;
                                          EXPECT_TRUE(done.IsDone());
                                        });
  EXPECT_FALSE(request.IsDone());
  EXPECT_EQ(callbacks, 0) << "callbacks run from the poll only";
  RunFramesUntilDone(client, request);

  EXPECT_TRUE(request.Succeeded()) << request.Error();
  EXPECT_EQ(request.Error(), "");
  EXPECT_EQ(request.Status(), 200);
  EXPECT_EQ(request.Body(), "Mail queued");
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(client.InFlight(), 0u);

  const auto received = server.Received();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].method, "POST");
  EXPECT_EQ(received[0].path, "/leveleditor/emailer.php");
  EXPECT_EQ(received[0].headers.at("content-type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(DecodeForm(received[0].body), fields) << received[0].body;
}

TEST(HttpClient, JsonGoesOutAndComesBack) {
  test::LoopbackServer server([](const test::ReceivedRequest& request) {
    // Both returns must spell out test::Reply, since the lambda's return type is deduced and has
    // to agree.
    if (request.method == "GET") return test::Reply{200, "{}"};
    const auto sent = nlohmann::json::parse(request.body);
    nlohmann::json reply = {{"code", -1}, {"pinEcho", sent.at("playerPin")}, {"player", "Tester ü"}};
    return test::Reply{200, reply.dump(), false, false, "application/json"};
  });
  HttpClient client;
  const nlohmann::json body = {{"developerToken", "a.b.c"}, {"playerPin", "12\"34 ✓"}};
  HttpRequest request = client.PostJson(server.Url("/auth"), body);
  RunFramesUntilDone(client, request);
  ASSERT_TRUE(request.Succeeded()) << request.Error();
  const auto reply = request.JsonBody();
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->at("code"), -1);
  EXPECT_EQ(reply->at("pinEcho"), "12\"34 ✓");
  EXPECT_EQ(reply->at("player"), "Tester ü");
  const auto received = server.Received();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].headers.at("content-type"), "application/json");
  // Compared as parsed values, so key order and spacing in the sent text do not matter.
  EXPECT_EQ(nlohmann::json::parse(received[0].body), body);

  HttpRequest get = client.GetJson(server.Url("/status"));
  RunFramesUntilDone(client, get);
  EXPECT_EQ(server.Received().at(1).method, "GET");
}

TEST(HttpClient, AReplyThatIsNotJsonReadsAsNoJson) {
  test::LoopbackServer server([](const test::ReceivedRequest&) { return test::Reply{200, "<html>oops"}; });
  HttpClient client;
  HttpRequest request = client.GetJson(server.Url());
  RunFramesUntilDone(client, request);
  // Success is decided by the transfer and the status alone; an unparsable body shows up only as
  // an empty optional.
  EXPECT_TRUE(request.Succeeded());
  EXPECT_FALSE(request.JsonBody().has_value());
}

// One row of the failure table. The reply is unused when refused is set. A status of 0 means that
// no HTTP status arrived, as with a refused connection or a timeout.
struct Failure {
  const char* name;
  test::Reply reply;     // how the server answers
  bool refused;          // nothing listens
  HttpOptions limits;
  const char* error;     // a fragment of the error text
  long status;
};

// GoogleTest finds this by argument-dependent lookup, so it must share a namespace with Failure.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Failure& f, std::ostream* os) { *os << f.name; }

// The total of 400 ms ends a silent request long before the 20 s guard in RunFramesUntilDone.
HttpOptions Short() {
  HttpOptions limits;
  limits.connectTimeout = 2s;
  limits.totalTimeout = 400ms;
  return limits;
}

HttpOptions Capped() {
  HttpOptions limits;
  limits.maxResponseBytes = 1000;
  return limits;
}

// Redirects and 304 count as failures just like 4xx and 5xx. The two oversized bodies still report
// 200, because the status arrives before the body passes the cap. Empty braces for the limits mean
// the client's defaults.
const Failure kFailures[] = {
    {"ConnectionRefused", {}, true, {}, "connect", 0},
    {"NeverAnswers", {200, "", true}, false, Short(), "timed out", 0},
    {"ServerError", {500, "boom"}, false, {}, "HTTP 500", 500},
    {"NotFound", {404, "missing"}, false, {}, "HTTP 404", 404},
    {"RedirectNotFollowed", {302, "moved"}, false, {}, "HTTP 302 (a redirect, not followed)", 302},
    {"NotModified", {304, ""}, false, {}, "HTTP 304", 304},
    {"BodyOverTheCapWithLength", {200, std::string(5000, 'x')}, false, Capped(), "larger than 1000 bytes", 200},
    {"BodyOverTheCapWithoutLength", {200, std::string(300000, 'x'), false, true}, false, Capped(),
     "larger than 1000 bytes", 200},
};

class HttpFailure : public ::testing::TestWithParam<Failure> {};

TEST_P(HttpFailure, IsReportedAsItsErrorTextWhileFramesRunOn) {
  const Failure& f = GetParam();
  test::LoopbackServer server([&](const test::ReceivedRequest&) { return f.reply; });
  const std::string url = f.refused ? "http://127.0.0.1:" + std::to_string(test::LoopbackServer::ClosedPort()) + "/"
                                    : server.Url("/x");
  HttpClient client(f.limits);
  bool called = false;
  HttpRequest request = client.PostForm(url, {{"a", "b"}}, [&](const HttpRequest&) { called = true; });
  RunFramesUntilDone(client, request);
  EXPECT_TRUE(request.IsDone());
  EXPECT_FALSE(request.Succeeded());
  EXPECT_NE(request.Error().find(f.error), std::string::npos) << request.Error();
  EXPECT_EQ(request.Status(), f.status);
  // Holds for every row: even a transfer cut off at the cap must not leave more than the cap in
  // the body.
  EXPECT_LE(request.Body().size(), f.limits.maxResponseBytes);
  if (f.status == 500) {
    EXPECT_EQ(request.Body(), "boom") << "the server's text is kept for the log";
  }
  EXPECT_TRUE(called);
}

// The result becomes part of the test's name, so each row needs a unique name of letters and
// digits only.
std::string FailureName(const ::testing::TestParamInfo<Failure>& info) { return info.param.name; }
INSTANTIATE_TEST_SUITE_P(Cases, HttpFailure, ::testing::ValuesIn(kFailures), FailureName);

TEST(HttpClient, ASilentServerNeverBlocksAFrame) {
  test::LoopbackServer server([](const test::ReceivedRequest&) { return test::Reply{200, "", true}; });
  HttpClient client(Short());
  HttpRequest request = client.PostJson(server.Url(), {{"x", 1}});
  // Each poll returns at once: the request is still under way after many frames.
  for (int frame = 0; frame < 5; ++frame) {
    // No pause between these polls, so the five pass well within the 400 ms limit. A poll that
    // waited for the reply would return with the request already timed out, and the check below
    // would fail.
    client.Poll();
    EXPECT_FALSE(request.IsDone());
  }
  const int frames = RunFramesUntilDone(client, request);
  EXPECT_GT(frames, 1);
  EXPECT_NE(request.Error().find("timed out"), std::string::npos) << request.Error();
}

TEST(HttpClient, TheEngineFramesDriveTheRequest) {
  test::LoopbackServer server([](const test::ReceivedRequest&) { return test::Reply{200, "ok"}; });
  eng::EngineConfig config;
  config.assetsDir = FK_TEST_FIXTURES "/core";
  eng::Engine engine(config);
  HttpClient client;
  engine.AddModule(&client, 0);
  HttpRequest request = client.GetJson(server.Url());
  const auto guard = std::chrono::steady_clock::now() + 20s;
  while (!request.IsDone() && std::chrono::steady_clock::now() < guard) {
    engine.RunFrame();
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_TRUE(request.Succeeded()) << request.Error();
  EXPECT_GT(engine.FrameCount(), 0);
  // The engine was given a pointer to the client, and the client, declared later, is destroyed
  // first. Removing it here keeps the engine from holding a dangling pointer.
  engine.RemoveModule(&client);
}

TEST(HttpClient, RefusesUnsafeOrInvalidUrlsWithoutNetwork) {
  HttpClient client;
  const std::pair<const char*, const char*> cases[] = {
      {"http://example.invalid/leveleditor/emailer.php", "only https is allowed to other hosts"},
      {"ftp://127.0.0.1/file", "only https is allowed"},
      {"file:///etc/passwd", "only https is allowed"},
      {"not a url", "not a valid URL"},
      {"", "not a valid URL"},
  };
  for (const auto& [url, error] : cases) {
    SCOPED_TRACE(url);
    int called = 0;
    HttpRequest request = client.PostForm(url, {}, [&](const HttpRequest&) { ++called; });
    // A refused URL finishes the request at once, but its callback still waits for a poll. The
    // poll must come within this iteration, because the callback refers to the local counter.
    EXPECT_TRUE(request.IsDone());
    EXPECT_EQ(request.Error(), error);
    EXPECT_EQ(called, 0);
    client.Poll();
    EXPECT_EQ(called, 1) << "reported at the next poll, like any other request";
  }
}

TEST(HttpClient, CancelAndShutdownEndRequestsUnderWay) {
  test::LoopbackServer server([](const test::ReceivedRequest&) { return test::Reply{200, "", true}; });
  HttpRequest abandoned;
  {
    HttpClient client;
    HttpRequest request = client.GetJson(server.Url());
    // The handle is declared outside the block, so it can be read after the client is gone.
    // Destroying the client must finish this request, while the cancelled one ends at the poll
    // after Cancel.
    abandoned = client.GetJson(server.Url());
    client.Poll();
    request.Cancel();
    client.Poll();
    EXPECT_TRUE(request.IsDone());
    EXPECT_EQ(request.Error(), "cancelled");
    EXPECT_EQ(client.InFlight(), 1u);
  }
  EXPECT_TRUE(abandoned.IsDone());
  EXPECT_FALSE(abandoned.Succeeded());
}

TEST(HttpClient, ACallbackMayStartTheNextRequest) {
  test::LoopbackServer server([](const test::ReceivedRequest& r) { return test::Reply{200, r.path}; });
  HttpClient client;
  HttpRequest second;
  // The callback runs inside a poll, so the client must accept a new request while it is still
  // finishing another. The second handle lives outside the lambda so that the test can wait on it.
  HttpRequest first = client.GetJson(server.Url("/first"), [&](const HttpRequest&) {
    second = client.GetJson(server.Url("/second"));
  });
  RunFramesUntilDone(client, first);
  RunFramesUntilDone(client, second);
  EXPECT_EQ(second.Body(), "/second");
}

}  // namespace
