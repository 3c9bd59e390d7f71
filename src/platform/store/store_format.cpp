/*
 * Turns a map of values into the bytes of a store file and back, in a sealed and a plain form that
 * share one header and one body layout. Writing goes through EncodeBody and WriteValue into a
 * Writer; reading checks the header, then the tag or checksum, and only then lets DecodeBody parse
 * through a Reader. A failed read leaves the values empty, with the reason in *error. The type
 * tags follow the order of the variant's alternatives, so that order is part of the file format.
 */
#include "platform/store/store_format.h"

#include <sodium.h>

#include <bit>
#include <cstring>
#include <limits>
#include <mutex>
#include <stdexcept>

namespace eng {

// Indexed by the variant's position, so the names must stay in the order of its alternatives:
// index 3 is a string.
const char* StoredTypeName(const StoredValue& value) {
  static constexpr const char* kNames[] = {"int", "long", "float", "string", "bool", "string array", "3-vector"};
  return kNames[value.index()];
}

namespace store_format {
namespace {

constexpr uint8_t kMagic[4] = {'F', 'K', 'S', 'T'};
constexpr uint8_t kSealedKind = 1;
constexpr uint8_t kPlainKind = 2;
constexpr size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr size_t kChecksumBytes = 32;

static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == kKeyBytes);
// A new alternative stops the build here. The type names, WriteValue and ReadValue each need a
// matching entry before this count is raised.
static_assert(std::variant_size_v<StoredValue> == 7);

class Writer {
 public:
  explicit Writer(Bytes& out) : out_(out) {}
  void U8(uint8_t v) { out_.push_back(v); }
  void U32(uint32_t v) {
    // Lowest byte first, whatever the machine's own order: 258 becomes 02 01 00 00.
    for (int i = 0; i < 4; ++i) out_.push_back(uint8_t(v >> (8 * i)));
  }
  void U64(uint64_t v) {
    for (int i = 0; i < 8; ++i) out_.push_back(uint8_t(v >> (8 * i)));
  }
  void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
  void Text(std::string_view s) {
    if (s.size() > std::numeric_limits<uint32_t>::max()) throw std::length_error("stored text too long");
    U32(uint32_t(s.size()));
    out_.insert(out_.end(), s.begin(), s.end());
  }

 private:
  Bytes& out_;
};

// Reads forward over bytes it does not own. Each read first checks what is left and gives false
// when too little remains, so pos_ never passes the end and Left cannot wrap around.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> in) : in_(in) {}
  bool U8(uint8_t& v) {
    if (Left() < 1) return false;
    v = in_[pos_++];
    return true;
  }
  bool U32(uint32_t& v) {
    if (Left() < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(in_[pos_++]) << (8 * i);
    return true;
  }
  bool U64(uint64_t& v) {
    if (Left() < 8) return false;
    v = 0;
    for (int i = 0; i < 8; ++i) v |= uint64_t(in_[pos_++]) << (8 * i);
    return true;
  }
  bool F32(float& v) {
    uint32_t bits;
    if (!U32(bits)) return false;
    v = std::bit_cast<float>(bits);
    return true;
  }
  bool Text(std::string& s) {
    uint32_t size;
    // The length comes from the file, so it is held against the bytes that follow it before any
    // are copied: a length of 10 with 6 bytes left fails.
    if (!U32(size) || Left() < size) return false;
    s.assign(reinterpret_cast<const char*>(in_.data() + pos_), size);
    pos_ += size;
    return true;
  }
  size_t Left() const { return in_.size() - pos_; }

 private:
  std::span<const uint8_t> in_;
  size_t pos_ = 0;
};

void WriteValue(Writer& w, const StoredValue& value) {
  switch (value.index()) {
    case 0: w.U32(uint32_t(std::get<int32_t>(value))); break;
    case 1: w.U64(uint64_t(std::get<int64_t>(value))); break;
    case 2: w.F32(std::get<float>(value)); break;
    case 3: w.Text(std::get<std::string>(value)); break;
    case 4: w.U8(std::get<bool>(value) ? 1 : 0); break;
    case 5: {
      const auto& list = std::get<std::vector<std::string>>(value);
      w.U32(uint32_t(list.size()));
      for (const auto& s : list) w.Text(s);
      break;
    }
    case 6: {
      const auto& v = std::get<Vector3>(value);
      w.F32(v.x);
      w.F32(v.y);
      w.F32(v.z);
      break;
    }
  }
}

// The tag is the variant index plus one, so 4 means a string. Cases leave the switch by break when
// the data runs out and share the message at the end; those with a message of their own return at
// once.
bool ReadValue(Reader& r, uint8_t tag, StoredValue& value, std::string* error) {
  switch (tag) {
    case 1: {
      uint32_t v;
      if (!r.U32(v)) break;
      value = int32_t(v);
      return true;
    }
    case 2: {
      uint64_t v;
      if (!r.U64(v)) break;
      value = int64_t(v);
      return true;
    }
    case 3: {
      float v;
      if (!r.F32(v)) break;
      value = v;
      return true;
    }
    case 4: {
      std::string s;
      if (!r.Text(s)) break;
      value = std::move(s);
      return true;
    }
    case 5: {
      uint8_t v;
      if (!r.U8(v)) break;
      if (v > 1) {
        *error = "a bool value other than 0 or 1";
        return false;
      }
      value = v == 1;
      return true;
    }
    case 6: {
      uint32_t count;
      // Each element needs at least its length field: refuse counts the data cannot hold.
      if (!r.U32(count) || count > r.Left() / 4) break;
      // The count is bounded by now: with 12 bytes left at most 3 strings get through, so a
      // damaged count cannot cause an allocation out of all proportion to the file.
      std::vector<std::string> list(count);
      bool ok = true;
      // After the first failure ok short-circuits, and the remaining elements are not read.
      for (auto& s : list) ok = ok && r.Text(s);
      if (!ok) break;
      value = std::move(list);
      return true;
    }
    case 7: {
      Vector3 v;
      if (!r.F32(v.x) || !r.F32(v.y) || !r.F32(v.z)) break;
      value = v;
      return true;
    }
    default:
      *error = "unknown value type " + std::to_string(tag);
      return false;
  }
  *error = "the data ends inside a value";
  return false;
}

void WriteHeader(Bytes& out, uint8_t kind) {
  out.insert(out.end(), std::begin(kMagic), std::end(kMagic));
  out.push_back(uint8_t(kVersion & 0xff));
  out.push_back(uint8_t(kVersion >> 8));
  out.push_back(kind);
  out.push_back(0);
}

// The length tests come first, since the later ones reach into the first 8 bytes directly.
bool CheckHeader(std::span<const uint8_t> file, uint8_t kind, std::string* error) {
  if (file.empty()) {
    *error = "the file is empty";
    return false;
  }
  if (file.size() < kHeaderBytes) {
    *error = "the file is too short (" + std::to_string(file.size()) + " bytes)";
    return false;
  }
  if (std::memcmp(file.data(), kMagic, sizeof kMagic) != 0) {
    *error = "not a store file (bad signature)";
    return false;
  }
  const uint16_t version = uint16_t(file[4] | (file[5] << 8));
  if (version != kVersion) {
    *error = "unknown format version " + std::to_string(version);
    return false;
  }
  if (file[6] != kind) {
    *error = file[6] == kSealedKind ? "an encrypted store where a plain store belongs"
             : file[6] == kPlainKind ? "a plain store where an encrypted store belongs"
                                     : "unknown store kind " + std::to_string(file[6]);
    return false;
  }
  // The reserved byte is covered by the tag or the checksum.
  return true;
}

}  // namespace

void EnsureSodium() {
  static std::once_flag once;
  static bool ok = false;
  // sodium_init gives 0 the first time, 1 when already done and -1 on failure. A failure is kept
  // in ok, so later calls throw as well without trying again.
  std::call_once(once, [] { ok = sodium_init() >= 0; });
  if (!ok) throw std::runtime_error("libsodium could not be initialised");
}

Bytes EncodeBody(const StoredValues& values) {
  Bytes out;
  Writer w(out);
  w.U32(uint32_t(values.size()));
  for (const auto& [key, value] : values) {
    w.U8(uint8_t(value.index() + 1));
    w.Text(key);
    WriteValue(w, value);
  }
  return out;
}

bool DecodeBody(std::span<const uint8_t> body, StoredValues& values, std::string* error) {
  values.clear();
  Reader r(body);
  uint32_t count;
  if (!r.U32(count)) {
    *error = "the data ends before the entry count";
    return false;
  }
  std::string key;
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t tag;
    if (!r.U8(tag) || !r.Text(key)) {
      *error = "the data ends inside entry " + std::to_string(i);
      values.clear();
      return false;
    }
    StoredValue value;
    if (!ReadValue(r, tag, value, error)) {
      *error = "entry " + std::to_string(i) + ": " + *error;
      values.clear();
      return false;
    }
    // emplace keeps the first value of a repeated key, so without this test the second would be
    // dropped silently.
    if (!values.emplace(key, std::move(value)).second) {
      *error = "entry " + std::to_string(i) + " repeats a key";
      values.clear();
      return false;
    }
  }
  // Bytes left over mean that the count and the data disagree, so the whole body is refused.
  if (r.Left() != 0) {
    *error = std::to_string(r.Left()) + " bytes after the last entry";
    values.clear();
    return false;
  }
  return true;
}

// The result is header, nonce, ciphertext and tag. An empty store has a 4-byte body, which gives 8
// + 24 + 4 + 16 = 52 bytes.
Bytes Seal(const StoredValues& values, const Key& key) {
  EnsureSodium();
  Bytes body = EncodeBody(values);
  Bytes out;
  out.reserve(kHeaderBytes + kNonceBytes + body.size() + kTagBytes);
  WriteHeader(out, kSealedKind);
  out.resize(kHeaderBytes + kNonceBytes);
  // Each save needs a fresh nonce, because repeating one under the same key breaks the encryption;
  // 24 random bytes make a repeat practically impossible.
  randombytes_buf(out.data() + kHeaderBytes, kNonceBytes);
  out.resize(kHeaderBytes + kNonceBytes + body.size() + kTagBytes);
  unsigned long long sealedSize = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(out.data() + kHeaderBytes + kNonceBytes, &sealedSize, body.data(),
                                             body.size(), out.data(), kHeaderBytes, nullptr,
                                             out.data() + kHeaderBytes, key.data());
  sodium_memzero(body.data(), body.size());
  return out;
}

bool Unseal(std::span<const uint8_t> file, const Key& key, StoredValues& values, std::string* error) {
  values.clear();
  if (!CheckHeader(file, kSealedKind, error)) return false;
  // Without this test the subtractions below could wrap around. The smallest size let through is 8
  // + 24 + 16 = 48, which leaves an empty body for DecodeBody to refuse.
  if (file.size() < kHeaderBytes + kNonceBytes + kTagBytes) {
    *error = "the file is too short (" + std::to_string(file.size()) + " bytes)";
    return false;
  }
  EnsureSodium();
  const uint8_t* nonce = file.data() + kHeaderBytes;
  const uint8_t* sealed = nonce + kNonceBytes;
  const size_t sealedSize = file.size() - kHeaderBytes - kNonceBytes;
  Bytes body(sealedSize - kTagBytes);
  unsigned long long bodySize = 0;
  // The header goes in as associated data, so a change to any of its bytes fails here too. Nothing
  // of the body is parsed until the tag matches.
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(body.data(), &bodySize, nullptr, sealed, sealedSize, file.data(),
                                                 kHeaderBytes, nonce, key.data()) != 0) {
    *error = "it fails authentication (damaged, altered, or sealed with another installation's key)";
    return false;
  }
  const bool ok = DecodeBody(body, values, error);
  sodium_memzero(body.data(), body.size());
  return ok;
}

Bytes WritePlain(const StoredValues& values) {
  EnsureSodium();
  Bytes out;
  WriteHeader(out, kPlainKind);
  Bytes body = EncodeBody(values);
  out.insert(out.end(), body.begin(), body.end());
  // Counts header and body, the part the checksum covers. The pointers for the hash are taken
  // after the resize, which may move the buffer.
  const size_t signedSize = out.size();
  out.resize(signedSize + kChecksumBytes);
  crypto_generichash(out.data() + signedSize, kChecksumBytes, out.data(), signedSize, nullptr, 0);
  return out;
}

bool ReadPlain(std::span<const uint8_t> file, StoredValues& values, std::string* error) {
  values.clear();
  if (!CheckHeader(file, kPlainKind, error)) return false;
  if (file.size() < kHeaderBytes + kChecksumBytes) {
    *error = "the file is too short (" + std::to_string(file.size()) + " bytes)";
    return false;
  }
  EnsureSodium();
  // For the 44-byte file of an empty store this is 12: the 8-byte header and the 4-byte entry
  // count.
  const size_t signedSize = file.size() - kChecksumBytes;
  uint8_t checksum[kChecksumBytes];
  crypto_generichash(checksum, kChecksumBytes, file.data(), signedSize, nullptr, 0);
  if (sodium_memcmp(checksum, file.data() + signedSize, kChecksumBytes) != 0) {
    *error = "its checksum does not match (damaged or altered)";
    return false;
  }
  return DecodeBody(file.subspan(kHeaderBytes, signedSize - kHeaderBytes), values, error);
}

}  // namespace store_format
}  // namespace eng
