/*
 * Sends each log line to the live captures and, when wanted, to stderr. Info, Warning and Error
 * funnel into Write, which shares a mutex-guarded list of LogCapture pointers with the capture
 * constructor and destructor. A capture registers itself on construction and leaves the list on
 * destruction, so the list holds no pointer to a dead one.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace eng {
namespace {

std::mutex& LogMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<LogCapture*>& Captures() {
  static std::vector<LogCapture*> captures;
  return captures;
}

bool quiet = false;

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::SetQuiet(bool q) { quiet = q; }

void Log::Write(LogLevel level, std::string_view text) {
  std::lock_guard lock(LogMutex());
  auto& captures = Captures();
  // Without captures, quiet alone decides about printing. With captures, a line is printed only if
  // at least one has echo on, and quiet is not consulted.
  bool echo = captures.empty() && !quiet;
  for (LogCapture* capture : captures) {
    capture->entries_.push_back({level, std::string(text)});
    echo = echo || capture->echo_;
  }
  if (echo) {
    // A string_view need not end in a null character, so the length is passed as the precision.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
  }
}

LogCapture::LogCapture() {
  std::lock_guard lock(LogMutex());
  Captures().push_back(this);
}

LogCapture::~LogCapture() {
  std::lock_guard lock(LogMutex());
  auto& captures = Captures();
  // Removal is by address, so captures may end in any order, not just innermost first.
  captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.level == level && e.text.find(fragment) != std::string::npos;
  });
}

int LogCapture::Count(std::string_view fragment) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.text.find(fragment) != std::string::npos;
  }));
}

std::string LogCapture::All() const {
  std::string all;
  for (const auto& e : entries_) {
    all += Prefix(e.level);
    all += e.text;
    all += '\n';
  }
  return all;
}

}  // namespace eng
