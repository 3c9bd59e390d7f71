#include "platform/system/analytics_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/core/log.h"

namespace eng {
namespace {

bool IsEventName(std::string_view name) {
  if (name.empty() || name.size() > AnalyticsLog::kMaxNameLength) return false;
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
  }
  return true;
}

}  // namespace

AnalyticsLog::AnalyticsLog(const std::filesystem::path& dataFolder) {
  if (!dataFolder.empty()) file_ = dataFolder / kFileName;
}

bool AnalyticsLog::Record(std::string_view name) {
  if (!IsEventName(name)) {
    Log::Warning("analytics: refused an event whose name is not letters, digits, '_', '-' or '.' (" +
                 std::to_string(name.size()) + " characters)");
    return false;
  }
  Log::Info("analytics: " + std::string(name));
  if (file_.empty()) return true;

  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
  const std::string line = std::string(stamp) + " " + std::string(name) + "\n";
  // One write of a whole line in append mode: lines never interleave or tear.
  // Non-blocking, and only into a regular file: a FIFO in the file's place must not hang a frame.
  const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0600);
  std::string problem;
  struct stat st {};
  if (fd < 0) {
    problem = std::strerror(errno);
  } else if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    problem = "not a regular file";
  } else if (::write(fd, line.data(), line.size()) != ssize_t(line.size())) {
    problem = std::strerror(errno);
  }
  if (fd >= 0) ::close(fd);
  if (!problem.empty()) {
    if (!writeFailed_) Log::Warning("analytics: cannot write " + file_.string() + ": " + problem);
    writeFailed_ = true;
    return false;
  }
  writeFailed_ = false;
  return true;
}

}  // namespace eng
