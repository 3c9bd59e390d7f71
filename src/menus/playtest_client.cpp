/*
 * Signs a player in to a playtest service with a PIN and then submits datapoints for that player,
 * as JSON over HTTP. Initialise must accept an endpoint and a developer token before either
 * request is sent. Authenticate keeps the player token from a good reply, and SubmitDatapoint
 * sends it along with the developer token. Outcomes reach the caller's handler as a PlaytestReply,
 * either at once when a precondition fails or later when the request finishes.
 */
#include "menus/playtest_client.h"

#include <array>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/net/http_client.h"

namespace fk {

namespace {

// Lengths of the token's three parts, which are joined by dots: 36 + 103 + 43 characters and 2
// dots make 184.
constexpr std::array<size_t, 3> kTokenSegments{36, 103, 43};
constexpr long kUnauthorised = 401, kForbidden = 403;
// A player token over its limit makes the whole reply bad, while a name over its limit is merely
// dropped.
constexpr size_t kMaxPlayerToken = 4096;
constexpr size_t kMaxPlayerName = 64;

bool IsBase64Url(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Null without a running engine or an HTTP service; both request methods then report
// NotInitialised.
eng::HttpClient* Http() {
  eng::Engine* engine = eng::Engine::CurrentOrNull();
  return engine ? engine->GetService<eng::HttpClient>() : nullptr;
}

// The code of a finished request whose body is not looked at beyond its status.
PlaytestReply StatusCode(long status, const std::string& error) {
  // The order matters: 401 and 403 count as a refused token even when an error text came with
  // them, and other errors become ServerError.
  if (status == 0) return PlaytestReply::RequestFailed;
  if (status == kUnauthorised || status == kForbidden) return PlaytestReply::InvalidPlayerToken;
  if (!error.empty()) return PlaytestReply::ServerError;
  return PlaytestReply::Success;
}

// A string member of a JSON object, when present, a string and within `maxLength`.
bool StringMember(const nlohmann::json& j, const char* name, size_t maxLength, std::string& out) {
  const auto it = j.find(name);
  if (it == j.end() || !it->is_string()) return false;
  const std::string& value = it->get_ref<const std::string&>();
  // The length is checked before the copy, so `out` keeps its old value on every failure.
  if (value.size() > maxLength) return false;
  out = value;
  return true;
}

}  // namespace

const char* ReplyName(PlaytestReply code) {
  switch (code) {
    case PlaytestReply::Success: return "Success";
    case PlaytestReply::RequestFailed: return "RequestFailed";
    case PlaytestReply::ServerError: return "ServerError";
    case PlaytestReply::BadReply: return "BadReply";
    case PlaytestReply::NotInitialised: return "NotInitialised";
    case PlaytestReply::NotAuthenticated: return "NotAuthenticated";
    case PlaytestReply::InvalidPlayerToken: return "InvalidPlayerToken";
  }
  return "Unknown";
}

PlaytestClient& PlaytestClient::Shared() {
  static PlaytestClient client;
  return client;
}

bool PlaytestClient::IsWellFormedToken(const std::string& token) {
  size_t start = 0;
  for (size_t i = 0; i < kTokenSegments.size(); ++i) {
    // The first two parts must end at a dot, while the last runs to the end of the string, so
    // extra characters or a fourth part fail its length check.
    const size_t end = i + 1 < kTokenSegments.size() ? token.find('.', start) : token.size();
    if (end == std::string::npos || end - start != kTokenSegments[i]) return false;
    for (size_t k = start; k < end; ++k) {
      if (!IsBase64Url(token[k])) return false;
    }
    start = end + 1;
  }
  return true;
}

// Readiness is worked out anew on each call, so a later call with a bad token or empty endpoint
// turns the client off again.
void PlaytestClient::Initialise(eng::PlaytestMode mode, const eng::Secret& developerToken, const std::string& endpoint) {
  mode_ = mode;
  endpoint_ = endpoint;
  developerToken_ = developerToken;
  initialised_ = !endpoint_.empty() && IsWellFormedToken(developerToken_.Reveal());
  if (!initialised_) {
    eng::Log::Warning(endpoint_.empty() ? "playtest: no endpoint in the settings"
                                        : "playtest: the developer token setting is missing or malformed");
  }
}

std::string PlaytestClient::BaseUrl() const {
  return mode_ == eng::PlaytestMode::Sandbox ? endpoint_ + "/sandbox" : endpoint_;
}

void PlaytestClient::Reset() { *this = PlaytestClient(); }

PlaytestClient::AuthReply PlaytestClient::ReadAuthReply(long status, const std::string& error, const std::string& body) {
  AuthReply reply;
  reply.code = StatusCode(status, error);
  if (reply.code != PlaytestReply::Success) {
    reply.message = error;
    return reply;
  }
  // With exceptions turned off, malformed JSON yields a discarded value, which the next test
  // catches.
  const nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object() ||
      !StringMember(parsed, "playerToken", kMaxPlayerToken, reply.playerToken) || reply.playerToken.empty()) {
    reply.code = PlaytestReply::BadReply;
    reply.message = "the reply holds no player token";
    reply.playerToken.clear();
  } else if (!StringMember(parsed, "playerName", kMaxPlayerName, reply.playerName)) {
    reply.playerName.clear();
  }
  return reply;
}

PlaytestReply PlaytestClient::ReadDatapointReply(long status, const std::string& error) {
  return StatusCode(status, error);
}

// The callback uses `this`, so the client must outlive the request; the one from Shared() lasts
// until the program exits. A failed sign-in leaves an earlier player token in place.
void PlaytestClient::Authenticate(AuthHandler handler) {
  eng::HttpClient* http = Http();
  if (!initialised_ || http == nullptr) {
    if (handler) handler(PlaytestReply::NotInitialised, "not initialised", "", "");
    return;
  }
  const nlohmann::json body{{"developerToken", developerToken_.Reveal()}, {"playerPin", pin_}};
  http->PostJson(BaseUrl() + "/auth", body, [this, handler](const eng::HttpRequest& r) {
    const AuthReply reply = ReadAuthReply(r.Status(), r.Error(), r.Body());
    if (reply.code == PlaytestReply::Success) playerToken_ = reply.playerToken;
    if (handler) handler(reply.code, reply.message, reply.playerToken, reply.playerName);
  });
}

void PlaytestClient::SubmitDatapoint(int datapointId, DatapointHandler handler) {
  eng::HttpClient* http = Http();
  if (!initialised_ || http == nullptr || !IsPlayerAuthenticated()) {
    if (handler) {
      // A client that is not set up is reported ahead of a player who is not signed in.
      handler(initialised_ && http ? PlaytestReply::NotAuthenticated : PlaytestReply::NotInitialised, "");
    }
    return;
  }
  const nlohmann::json body{
      {"developerToken", developerToken_.Reveal()}, {"playerToken", playerToken_}, {"datapointId", datapointId}};
  // Only the status and error decide the result; the reply's body is not read.
  http->PostJson(BaseUrl(), body, [handler](const eng::HttpRequest& r) {
    const PlaytestReply code = ReadDatapointReply(r.Status(), r.Error());
    if (handler) handler(code, code == PlaytestReply::Success ? "" : r.Error());
  });
}

}  // namespace fk
