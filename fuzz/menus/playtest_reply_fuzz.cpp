// The playtest service's answers as the sign-in and the datapoints read them: any status and
// body gives a reply code, and only a 2xx JSON object with a usable token signs a tester in.
// Input: the status (2 bytes, little-endian), a flag byte (bit 0: the client reported an
// error, as it does for every status outside 2xx), then the body.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "menus/playtest_client.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const long status = long(data[0] | (data[1] << 8));
  const bool failed = (data[2] & 1) != 0 || status < 200 || status >= 300;
  const std::string error = failed ? "HTTP " + std::to_string(status) : "";
  const std::string body(reinterpret_cast<const char*>(data + 3), size - 3);

  const fk::PlaytestClient::AuthReply reply = fk::PlaytestClient::ReadAuthReply(status, error, body);
  if (reply.code == fk::PlaytestReply::Success) {
    if (failed || reply.playerToken.empty() || reply.playerToken.size() > 4096 || reply.playerName.size() > 64) {
      std::abort();
    }
  } else if (!reply.playerToken.empty()) {
    std::abort();  // a refused answer hands out no token
  }
  const fk::PlaytestReply datapoint = fk::PlaytestClient::ReadDatapointReply(status, error);
  if ((datapoint == fk::PlaytestReply::Success) == failed) std::abort();
  return 0;
}
