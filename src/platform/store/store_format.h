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
#include <vector>

#include "platform/store/stored_value.h"

namespace eng::store_format {

inline constexpr uint16_t kVersion = 1;
inline constexpr size_t kHeaderBytes = 8;
inline constexpr size_t kKeyBytes = 32;
// Files beyond this are refused before they are read whole.
inline constexpr size_t kMaxFileBytes = size_t(64) << 20;

using Key = std::array<uint8_t, kKeyBytes>;
using Bytes = std::vector<uint8_t>;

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
