#pragma once
// The on-disk form of a store. Every store file starts with an 8-byte header:
//   "FKST", format version (u16, little-endian), kind (u8: 1 sealed, 2 plain), reserved (u8, 0)
// A sealed file follows it with a 24-byte nonce and the XChaCha20-Poly1305 ciphertext of the
// body (the header is authenticated as associated data). A plain file follows it with the body
// and a BLAKE2b-256 checksum of header and body, so damage is caught there too.
// The body: entry count (u32), then per entry: type tag (u8), key length (u32), key bytes, value.
// Integers and float bits are little-endian; strings are a u32 length and their bytes.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/store/stored_value.h"

namespace eng::store_format {

inline constexpr uint16_t kVersion = 1;
inline constexpr size_t kHeaderBytes = 8;
inline constexpr size_t kKeyBytes = 32;
// Files beyond this are refused before they are read whole.
inline constexpr size_t kMaxFileBytes = size_t(64) << 20;
// What a file adds to its body, at most (header, nonce and tag, or header and checksum); a
// store keeps no more values than make a body of kMaxBodyBytes, so it never writes a file it
// would refuse to read.
inline constexpr size_t kMaxFileOverheadBytes = 64;
inline constexpr size_t kMaxBodyBytes = kMaxFileBytes - kMaxFileOverheadBytes;
inline constexpr size_t kEmptyBodyBytes = 4;  // the entry count

using Key = std::array<uint8_t, kKeyBytes>;
using Bytes = std::vector<uint8_t>;

// The bytes a value takes in the body, and an entry (tag, key and value).
inline size_t ValueBytes(int32_t) { return 4; }
inline size_t ValueBytes(int64_t) { return 8; }
inline size_t ValueBytes(float) { return 4; }
inline size_t ValueBytes(bool) { return 1; }
inline size_t ValueBytes(const Vector3&) { return 12; }
inline size_t ValueBytes(const std::string& s) { return 4 + s.size(); }
inline size_t ValueBytes(const std::vector<std::string>& list) {
  size_t bytes = 4;
  for (const auto& s : list) bytes += ValueBytes(s);
  return bytes;
}
inline size_t ValueBytes(const StoredValue& value) {
  return std::visit([](const auto& v) { return ValueBytes(v); }, value);
}
inline size_t EntryBytes(std::string_view key, size_t valueBytes) { return 1 + 4 + key.size() + valueBytes; }

Bytes EncodeBody(const StoredValues& values);
// On failure returns false and says why in *error; `values` is left empty.
bool DecodeBody(std::span<const uint8_t> body, StoredValues& values, std::string* error);

Bytes Seal(const StoredValues& values, const Key& key);
bool Unseal(std::span<const uint8_t> file, const Key& key, StoredValues& values, std::string* error);

Bytes WritePlain(const StoredValues& values);
bool ReadPlain(std::span<const uint8_t> file, StoredValues& values, std::string* error);

// Initialises libsodium once; throws std::runtime_error when it cannot.
void EnsureSodium();

}  // namespace eng::store_format
