/*
 * Reads a whole file into memory only if it is a regular file within a size limit, and reports
 * failure as text, with an empty string meaning success. The type is checked on the path before
 * opening and again on the open descriptor, since the path may change in between.
 */
#include "platform/core/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {
namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return nullptr;
}

std::string NotRegular(const std::filesystem::path& file, mode_t mode) {
  const char* kind = KindOf(mode);
  return file.string() + (kind ? std::string(" is ") + kind + ", not a regular file" : " is not a regular file");
}

}  // namespace

// Empty also when stat fails, so an empty result does not show that the file exists.
std::string NotRegularFileReason(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
  return NotRegular(file, st.st_mode);
}

std::string ReadRegularFile(const std::filesystem::path& file, size_t maxBytes, std::string& out) {
  out.clear();
  // Reads errno, so it must run right after the failing call.
  const auto why = [&](const char* what) { return std::string(what) + " " + file.string() + ": " + std::strerror(errno); };
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return why("cannot open");
  if (!S_ISREG(st.st_mode)) return NotRegular(file, st.st_mode);
  // Non-blocking, in case something else took the path's place since the check.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return why("cannot open");
  std::string error;
  if (::fstat(fd, &st) != 0) {
    error = why("cannot inspect");
  } else if (!S_ISREG(st.st_mode)) {
    error = NotRegular(file, st.st_mode);
  } else if (size_t(st.st_size) > maxBytes) {
    // The limit is inclusive: with maxBytes 10, a 10-byte file passes and an 11-byte one fails.
    error = file.string() + " is too large (" + std::to_string(st.st_size) + " bytes, at most " +
            std::to_string(maxBytes) + ")";
  } else {
    out.reserve(size_t(st.st_size));
    char chunk[1 << 16];
    for (;;) {
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      // A signal interrupted the read before any data arrived; try again.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = why("cannot read");
        break;
      }
      if (n == 0) break;
      // The size from fstat may be outdated by now, so the limit is checked again before each
      // append.
      if (out.size() + size_t(n) > maxBytes) {
        error = file.string() + " grew beyond " + std::to_string(maxBytes) + " bytes while it was read";
        break;
      }
      out.append(chunk, size_t(n));
    }
  }
  ::close(fd);
  // Drops chunks read before a failure, so the caller never sees partial content.
  if (!error.empty()) out.clear();
  return error;
}

}  // namespace eng
