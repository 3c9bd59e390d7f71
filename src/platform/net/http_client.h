#pragma once
// The HTTP client: URL-encoded form posts and JSON requests on libcurl's multi interface.
// Requests run while the frame loop runs: the client is an engine module that drives every
// transfer a step further in OnSampleInput, once per frame, without blocking, so a finished
// request is seen by that frame's components. Main thread only.
//
//   eng::HttpRequest mail = http.PostForm(settings.WebHost() + "/leveleditor/emailer.php",
//                                         {{"name", "It's me!"}, {"toEmail", address}});
//   ... each frame: if (mail.IsDone()) { mail.Succeeded() ? mail.Body() : mail.Error(); }
//
// Safety: https with peer and host verification always (plain http only to the loopback host,
// for tests and local tools); no redirects followed; connect and total timeouts; a cap on the
// response size. The caller's URLs come from the settings, never from outside input.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/module.h"

namespace eng {

struct HttpOptions {
  std::chrono::milliseconds connectTimeout{10'000};
  std::chrono::milliseconds totalTimeout{30'000};
  size_t maxResponseBytes = size_t(1) << 20;
  // A PEM bundle of authorities to trust in place of the system's (a private server, tests).
  // Certificate and host checks stay on either way.
  std::string caFile;
};

// A request handle; copies share the request. A default-made handle is a request that failed.
class HttpRequest {
 public:
  HttpRequest();

  bool IsDone() const;
  // Done, answered with a 2xx status, and the whole body received. A 3xx is a failure: no
  // redirect is followed, so its body is not the answer.
  bool Succeeded() const;
  // Why it failed ("HTTP 500", "Operation timed out after ...", ...); empty while pending or
  // on success.
  const std::string& Error() const;
  // The HTTP status, or 0 when no answer came.
  long Status() const;
  // The body as far as it was received (an error status keeps the server's body).
  const std::string& Body() const;
  // The body read as JSON; nothing when it is not JSON.
  std::optional<nlohmann::json> JsonBody() const;

  // Stops the transfer at the next poll; the request then fails with "cancelled".
  void Cancel();

  struct State;

 private:
  friend class HttpClient;
  explicit HttpRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

using FormFields = std::vector<std::pair<std::string, std::string>>;
// Runs from Poll on the main thread once the request is done (success or not).
using HttpCallback = std::function<void(const HttpRequest&)>;

class HttpClient : public EngineModule {
 public:
  explicit HttpClient(HttpOptions options = {});
  // Abandons the requests still under way (they read as failed; no callbacks run).
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // POST of an application/x-www-form-urlencoded body; names and values are escaped by libcurl,
  // in the order given.
  HttpRequest PostForm(const std::string& url, const FormFields& fields, HttpCallback done = {});
  // POST of a JSON body, asking for JSON back.
  HttpRequest PostJson(const std::string& url, const nlohmann::json& body, HttpCallback done = {});
  HttpRequest GetJson(const std::string& url, HttpCallback done = {});

  // Drives the transfers without blocking and finishes the completed ones (callbacks run here).
  void Poll();
  size_t InFlight() const { return active_.size(); }

  void OnSampleInput() override { Poll(); }

  const HttpOptions& Options() const { return options_; }

 private:
  HttpRequest Start(const std::string& url, std::string body, std::vector<std::string> headers, bool post,
                    HttpCallback done);
  void Finish(const std::shared_ptr<HttpRequest::State>& state, int curlCode);

  HttpOptions options_;
  void* multi_ = nullptr;  // CURLM*
  std::vector<std::shared_ptr<HttpRequest::State>> active_;
  std::vector<std::shared_ptr<HttpRequest::State>> refused_;  // failed before starting: reported at the next poll
};

}  // namespace eng
