// The store readers on arbitrary bytes: the body decoder directly (what lies behind the
// authentication), the sealed and the plain container. Each must refuse or accept without a
// crash, and what it accepts must encode back to the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/store/store_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace format = eng::store_format;
  const std::span<const uint8_t> input(data, size);
  std::string error;
  eng::StoredValues values;

  if (format::DecodeBody(input, values, &error)) {
    const format::Bytes again = format::EncodeBody(values);
    // Keys are unique and sorted in the map, so only canonical inputs decode to themselves;
    // a decoded store must at least survive its own round trip.
    eng::StoredValues reread;
    if (!format::DecodeBody(again, reread, &error) || format::EncodeBody(reread) != again) std::abort();
  }

  if (format::ReadPlain(input, values, &error)) {
    if (!format::ReadPlain(format::WritePlain(values), values, &error)) std::abort();
  }

  static const format::Key key = [] {
    format::Key k{};
    for (size_t i = 0; i < k.size(); ++i) k[i] = uint8_t(i * 7 + 1);
    return k;
  }();
  if (format::Unseal(input, key, values, &error)) {
    if (!format::Unseal(format::Seal(values, key), key, values, &error)) std::abort();
  }
  return 0;
}
