#include "platform/store/store_key.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/log.h"
#include "platform/store/store_file.h"

namespace eng {
namespace {

constexpr uint8_t kKeyMagic[6] = {'F', 'K', 'K', 'E', 'Y', 1};
constexpr size_t kKeyFileBytes = sizeof kKeyMagic + store_format::kKeyBytes;

bool ReadKey(const std::filesystem::path& keyFile, store_format::Key& key, std::string* problem) {
  // Non-blocking: a FIFO in the key's place is refused below instead of waiting for a writer.
  const int fd = ::open(keyFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return false;
    if (errno == ELOOP) throw StoreError("key file " + keyFile.string() + " is a symbolic link; it must be a file of its own");
    throw StoreError("cannot open key file " + keyFile.string() + ": " + std::strerror(errno));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw StoreError("key file " + keyFile.string() + " is not a regular file");
  }
  if ((st.st_mode & 077) != 0) {
    Log::Warning("store: key file " + keyFile.string() + " was readable by others; made owner-only");
    ::fchmod(fd, 0600);
  }
  uint8_t bytes[kKeyFileBytes + 1];
  size_t got = 0;
  for (;;) {
    const ssize_t n = ::read(fd, bytes + got, sizeof bytes - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += size_t(n);
    if (got == sizeof bytes) break;
  }
  ::close(fd);
  if (got != kKeyFileBytes || std::memcmp(bytes, kKeyMagic, sizeof kKeyMagic) != 0) {
    *problem = "is not a key file of this game (" + std::to_string(got) + " bytes)";
    sodium_memzero(bytes, sizeof bytes);
    return false;
  }
  std::memcpy(key.data(), bytes + sizeof kKeyMagic, key.size());
  sodium_memzero(bytes, sizeof bytes);
  return true;
}

// Creates the key by writing a temporary file and linking it into place: link never replaces an
// existing file, so two starts racing for the first key agree on one.
bool CreateKey(const std::filesystem::path& keyFile, store_format::Key& key) {
  randombytes_buf(key.data(), key.size());
  uint8_t bytes[kKeyFileBytes];
  std::memcpy(bytes, kKeyMagic, sizeof kKeyMagic);
  std::memcpy(bytes + sizeof kKeyMagic, key.data(), key.size());
  const auto temp = TempPath(keyFile);
  ::unlink(temp.c_str());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) throw StoreError("cannot create key file " + temp.string() + ": " + std::strerror(errno));
  // Flushed before the link below, so the key's final name does not appear over contents that a
  // crash could lose.
  const bool written = ::write(fd, bytes, sizeof bytes) == ssize_t(sizeof bytes) && ::fsync(fd) == 0;
  sodium_memzero(bytes, sizeof bytes);
  if (::close(fd) != 0 || !written) {
    const std::string why = std::strerror(errno);
    ::unlink(temp.c_str());
    throw StoreError("cannot write key file " + temp.string() + ": " + why);
  }
  const int linked = ::link(temp.c_str(), keyFile.c_str());
  // Kept at once, since the unlink below may change errno.
  const int linkErrno = errno;
  ::unlink(temp.c_str());
  if (linked != 0) {
    // key now holds random bytes that no file keeps; the caller must read the winner's file before
    // using it.
    if (linkErrno == EEXIST) return false;
    throw StoreError("cannot create key file " + keyFile.string() + ": " + std::strerror(linkErrno));
  }
  const int dir = ::open(keyFile.parent_path().empty() ? "." : keyFile.parent_path().c_str(),
                         O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace

store_format::Key LoadOrCreateStoreKey(const std::filesystem::path& keyFile) {
  store_format::EnsureSodium();
  store_format::Key key{};
  // Losing the race to create the key costs one round, and the next reads the winner's file; the
  // limit ends the loop if the file keeps vanishing.
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::string problem;
    if (ReadKey(keyFile, key, &problem)) return key;
    if (!problem.empty()) {
      const auto aside = MoveAside(keyFile);
      if (aside.empty()) throw StoreError("key file " + keyFile.string() + " " + problem + " and cannot be moved aside");
      Log::Error("store: key file " + keyFile.string() + " " + problem + "; moved aside to " + aside.string() +
                 " and a new key made");
    }
    // Store files sealed under an earlier key fail authentication with the new one.
    if (CreateKey(keyFile, key)) {
      Log::Info("store: made a new key " + keyFile.string());
      return key;
    }
    // Another start made the key first: read that one.
  }
  throw StoreError("cannot settle on a key in " + keyFile.string());
}

}  // namespace eng
