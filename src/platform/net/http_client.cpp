/*
 * Runs HTTP requests without blocking on top of libcurl's multi interface. Starting a request
 * checks its URL, configures a transfer and returns a handle that shares its state with the
 * client. Transfers advance when Poll is called, so the owner has to call it regularly; it also
 * carries out cancellations, records results and runs the callbacks. Requests that Start turns
 * down wait in a separate list, so their callbacks too run from Poll and not inside the call that
 * started them.
 */
#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>

namespace eng {

// Shared by the client and the caller's HttpRequest handles. libcurl holds raw pointers into this
// object (body, headers, error buffer, write target), so it must stay alive and in place while its
// handle is in the multi handle.
struct HttpRequest::State {
  ~State() {
    if (headers) curl_slist_free_all(headers);
    if (easy) curl_easy_cleanup(easy);
  }
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  // libcurl does not copy data given through CURLOPT_POSTFIELDS, so the bytes have to stay here
  // for the whole transfer.
  std::string requestBody;
  size_t maxBytes = 0;
  bool tooLarge = false;
  bool cancelled = false;
  bool done = false;
  std::string error;
  long status = 0;
  std::string body;
  HttpCallback callback;
  // Starts zeroed, so a first character other than zero means libcurl wrote a message; Finish
  // tests that.
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

// Global initialisation runs once per process, even with several threads. Its result is kept, so
// after a failure each later client throws as well.
void EnsureCurl() {
  static std::once_flag once;
  static CURLcode code = CURLE_OK;
  std::call_once(once, [] { code = curl_global_init(CURL_GLOBAL_DEFAULT); });
  if (code != CURLE_OK) throw std::runtime_error(std::string("libcurl: ") + curl_easy_strerror(code));
}

// With a limit of 100 and 90 bytes stored, a chunk of 10 is accepted and one of 20 is refused
// whole, leaving 90. libcurl would report the abort as a plain write error, so tooLarge keeps the
// real reason for Finish.
size_t Receive(char* data, size_t size, size_t count, void* user) {
  auto* state = static_cast<HttpRequest::State*>(user);
  const size_t bytes = size * count;
  if (state->body.size() + bytes > state->maxBytes) {
    state->tooLarge = true;
    return 0;  // aborts the transfer
  }
  state->body.append(data, bytes);
  return bytes;
}

// Plain http is refused except to this machine; the text says why, empty when allowed.
std::string CheckUrl(const std::string& url) {
  CURLU* parsed = curl_url();
  if (!parsed) return "out of memory";
  std::string problem;
  char* scheme = nullptr;
  char* host = nullptr;
  // No default scheme is requested, so a URL without one, such as "localhost/x", fails here.
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
      curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) {
    problem = "not a valid URL";
  } else if (std::string_view(scheme) != "https" && std::string_view(scheme) != "http") {
    problem = "only https is allowed";
  } else if (curl_url_get(parsed, CURLUPART_HOST, &host, 0) != CURLUE_OK) {
    problem = "not a valid URL";
  } else if (std::string_view(scheme) == "http") {
    const std::string_view h(host);
    if (h != "127.0.0.1" && h != "localhost" && h != "[::1]") problem = "only https is allowed to other hosts";
  }
  // Either pointer may still be null when an earlier step failed; curl_free accepts that.
  curl_free(scheme);
  curl_free(host);
  curl_url_cleanup(parsed);
  return problem;
}

std::shared_ptr<HttpRequest::State> FailedState(std::string error) {
  auto state = std::make_shared<HttpRequest::State>();
  state->done = true;
  state->error = std::move(error);
  return state;
}

const std::string& Empty() {
  static const std::string empty;
  return empty;
}

}  // namespace

// A default handle gets a finished, failed state instead of a null pointer, so the accessors below
// can dereference it unchecked.
HttpRequest::HttpRequest() : state_(FailedState("no request")) {}

bool HttpRequest::IsDone() const { return state_->done; }
bool HttpRequest::Succeeded() const { return state_->done && state_->error.empty(); }
// Reads empty while the request is running, so an empty error alone does not mean success;
// Succeeded tests both.
const std::string& HttpRequest::Error() const { return state_->done ? state_->error : Empty(); }
long HttpRequest::Status() const { return state_->status; }
const std::string& HttpRequest::Body() const { return state_->body; }
// Sets a flag that the next Poll acts on. A request that has already finished keeps its result.
void HttpRequest::Cancel() { state_->cancelled = true; }

std::optional<nlohmann::json> HttpRequest::JsonBody() const {
  // The last argument turns exceptions off: bad JSON, or an empty body, yields a discarded value
  // that becomes nullopt.
  nlohmann::json parsed = nlohmann::json::parse(state_->body, nullptr, false);
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

HttpClient::HttpClient(HttpOptions options) : options_(std::move(options)) {
  EnsureCurl();
  multi_ = curl_multi_init();
  if (!multi_) throw std::runtime_error("libcurl: cannot make a multi handle");
}

// Handles leave the multi handle before active_ is cleared, since dropping the last reference to a
// state frees its easy handle. Callbacks are not run here, but handles the caller still holds read
// as done with this error.
HttpClient::~HttpClient() {
  CURLM* multi = static_cast<CURLM*>(multi_);
  for (const auto& state : active_) {
    curl_multi_remove_handle(multi, state->easy);
    state->done = true;
    state->error = "cancelled: the client shut down";
  }
  active_.clear();
  curl_multi_cleanup(multi);
}

HttpRequest HttpClient::PostForm(const std::string& url, const FormFields& fields, HttpCallback done) {
  CURL* escaper = curl_easy_init();
  if (!escaper) return HttpRequest(FailedState("out of memory"));
  std::string body;
  for (const auto& [name, value] : fields) {
    // Escaping keeps separators inside the data apart from those of the form: the name "a b" with
    // the value "1&2" becomes a%20b=1%262.
    char* escapedName = curl_easy_escape(escaper, name.data(), int(name.size()));
    char* escapedValue = curl_easy_escape(escaper, value.data(), int(value.size()));
    if (!body.empty()) body += '&';
    body += escapedName ? escapedName : "";
    body += '=';
    body += escapedValue ? escapedValue : "";
    curl_free(escapedName);
    curl_free(escapedValue);
  }
  curl_easy_cleanup(escaper);
  // "Expect:" with no value removes the "Expect: 100-continue" header libcurl may add to a POST,
  // which can cost a wait before the body is sent.
  return Start(url, std::move(body), {"Content-Type: application/x-www-form-urlencoded", "Expect:"}, true,
               std::move(done));
}

HttpRequest HttpClient::PostJson(const std::string& url, const nlohmann::json& body, HttpCallback done) {
  return Start(url, body.dump(), {"Content-Type: application/json", "Accept: application/json", "Expect:"}, true,
               std::move(done));
}

HttpRequest HttpClient::GetJson(const std::string& url, HttpCallback done) {
  return Start(url, {}, {"Accept: application/json"}, false, std::move(done));
}

HttpRequest HttpClient::Start(const std::string& url, std::string body, std::vector<std::string> headers, bool post,
                              HttpCallback done) {
  if (std::string problem = CheckUrl(url); !problem.empty()) {
    auto state = FailedState(std::move(problem));
    state->callback = std::move(done);
    refused_.push_back(state);
    return HttpRequest(state);
  }
  auto state = std::make_shared<HttpRequest::State>();
  state->easy = curl_easy_init();
  if (!state->easy) {
    auto failed = FailedState("out of memory");
    failed->callback = std::move(done);
    refused_.push_back(failed);
    return HttpRequest(failed);
  }
  // Moved to its final place before CURLOPT_POSTFIELDS takes a pointer to the bytes.
  state->requestBody = std::move(body);
  state->maxBytes = options_.maxResponseBytes;
  state->callback = std::move(done);
  for (const auto& header : headers) state->headers = curl_slist_append(state->headers, header.c_str());

  CURL* easy = state->easy;
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  // An empty caFile leaves libcurl's default certificate store in use.
  if (!options_.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, options_.caFile.c_str());
  // CheckUrl has seen just this URL; a followed redirect could lead to one it would refuse. Finish
  // reports 3xx answers as errors instead.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(options_.connectTimeout.count()));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(options_.totalTimeout.count()));
  // Stops early when the server announces its size. Receive enforces the same limit on bodies of
  // undeclared length.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options_.maxResponseBytes));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Receive);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, state.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, state->errorBuffer);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, state.get());
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, state->headers);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "fuzzlet-kerflumps");
  if (post) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, state->requestBody.data());
    // The explicit size lets the body contain zero bytes, which would otherwise end it early.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(state->requestBody.size()));
  }
  if (const CURLMcode code = curl_multi_add_handle(static_cast<CURLM*>(multi_), easy); code != CURLM_OK) {
    state->done = true;
    state->error = curl_multi_strerror(code);
    refused_.push_back(state);
    return HttpRequest(state);
  }
  // This reference keeps the transfer going even if the caller drops the returned handle.
  active_.push_back(state);
  return HttpRequest(state);
}

void HttpClient::Finish(const std::shared_ptr<HttpRequest::State>& state, int curlCode) {
  curl_easy_getinfo(state->easy, CURLINFO_RESPONSE_CODE, &state->status);
  const auto code = static_cast<CURLcode>(curlCode);
  // Size comes first because an abort from Receive also arrives as a curl error. After that a
  // transport error outranks the status, and 200 to 299 leaves the error empty, which Succeeded
  // relies on.
  if (state->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    state->error = "the response is larger than " + std::to_string(state->maxBytes) + " bytes";
  } else if (code != CURLE_OK) {
    state->error = state->errorBuffer[0] ? state->errorBuffer : curl_easy_strerror(code);
  } else if (state->status >= 300 && state->status < 400) {
    // Redirects are never followed, so the answer is not the one asked for.
    state->error = "HTTP " + std::to_string(state->status) + " (a redirect, not followed)";
  } else if (state->status >= 400 || state->status < 200) {
    state->error = "HTTP " + std::to_string(state->status);
  }
  state->done = true;
}

void HttpClient::Poll() {
  CURLM* multi = static_cast<CURLM*>(multi_);
  std::vector<std::shared_ptr<HttpRequest::State>> finished;
  // Swapping empties refused_, so a request refused during a callback below waits for the next
  // Poll instead of growing the list being walked.
  finished.swap(refused_);

  // Cancelled requests go before curl_multi_perform, so they receive no more data. Their callbacks
  // still run, with the error "cancelled".
  for (auto it = active_.begin(); it != active_.end();) {
    if ((*it)->cancelled) {
      curl_multi_remove_handle(multi, (*it)->easy);
      (*it)->done = true;
      (*it)->error = "cancelled";
      finished.push_back(*it);
      it = active_.erase(it);
    } else {
      ++it;
    }
  }

  int running = 0;
  curl_multi_perform(multi, &running);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* easy = message->easy_handle;
    const CURLcode result = message->data.result;  // read before the handle is removed
    const auto it = std::find_if(active_.begin(), active_.end(), [easy](const auto& s) { return s->easy == easy; });
    curl_multi_remove_handle(multi, easy);
    if (it == active_.end()) continue;
    Finish(*it, result);
    // Stored in `finished` before the erase, which would otherwise drop what may be the last
    // reference to the state.
    finished.push_back(*it);
    active_.erase(it);
  }

  // Callbacks last: they may start new requests.
  for (const auto& state : finished) {
    if (state->callback) {
      // Moving the callback out makes it run once and destroys its captures afterwards; a callback
      // that captured its own HttpRequest would otherwise keep the state alive forever.
      HttpCallback callback = std::move(state->callback);
      callback(HttpRequest(state));
    }
  }
}

}  // namespace eng
