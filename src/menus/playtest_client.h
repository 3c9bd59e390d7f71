#pragma once
// The client of the outside playtest service: initialised with the developer token and a mode,
// it authenticates a tester by PIN and submits datapoints, as JSON posts through the engine's
// HTTP client to the endpoint from the settings (authentication at "/auth", datapoints at the
// base path; sandbox mode goes under "/sandbox"). One client serves the whole run, so a tester
// signed in once stays signed in across scenes.
//
// The developer token and the player token are secrets: they go into request bodies and
// nowhere else (never the log, never a reply message). Replies are read defensively: anything
// but the expected shape is a failure code, never a crash.

#include <functional>
#include <string>

#include "platform/system/settings.h"

namespace fk {

// Reply codes. -1 is success and 13 a refused player, as the service's callers rely on.
enum class PlaytestReply {
  Success = -1,
  RequestFailed = 1,   // no answer: network, timeout, refused before sending
  ServerError = 2,     // an answer with a status other than 2xx, 401 and 403
  BadReply = 3,        // a 2xx answer that is not the expected JSON
  NotInitialised = 4,  // initialise failed or never ran
  NotAuthenticated = 5,
  InvalidPlayerToken = 13,  // the service refused the PIN or the player token
};
const char* ReplyName(PlaytestReply code);

class PlaytestClient {
 public:
  using AuthHandler =
      std::function<void(PlaytestReply code, const std::string& message, const std::string& playerToken,
                         const std::string& playerName)>;
  using DatapointHandler = std::function<void(PlaytestReply code, const std::string& message)>;

  // The run's client.
  static PlaytestClient& Shared();

  // Returns at once. Initialised only with a well-formed developer token (three base64url
  // segments of 36, 103 and 43 characters) and an endpoint; a tester already authenticated
  // stays so.
  void Initialise(eng::PlaytestMode mode, const eng::Secret& developerToken, const std::string& endpoint);
  bool IsInitialised() const { return initialised_; }
  bool IsPlayerAuthenticated() const { return !playerToken_.empty(); }
  void SetPlayerPin(std::string pin) { pin_ = std::move(pin); }

  // Start a request; the handler runs on the main thread from a later frame's poll (or at once
  // when the request cannot start). The caller guards its own lifetime in the handler.
  void Authenticate(AuthHandler handler);
  void SubmitDatapoint(int datapointId, DatapointHandler handler);

  // Back to a fresh run (tests).
  void Reset();

  static bool IsWellFormedToken(const std::string& token);

  // How the service's answers read, from a finished request's status (0: no answer), the
  // client's error text (empty on success) and the body.
  struct AuthReply {
    PlaytestReply code = PlaytestReply::RequestFailed;
    std::string message;
    std::string playerToken;
    std::string playerName;
  };
  static AuthReply ReadAuthReply(long status, const std::string& error, const std::string& body);
  static PlaytestReply ReadDatapointReply(long status, const std::string& error);

 private:
  std::string BaseUrl() const;

  bool initialised_ = false;
  eng::PlaytestMode mode_ = eng::PlaytestMode::Production;
  eng::Secret developerToken_;
  std::string endpoint_;
  std::string pin_;
  std::string playerToken_;  // set by a successful authentication
};

}  // namespace fk
