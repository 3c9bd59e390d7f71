#pragma once
// The engine log: plain lines with a level, written to stderr, capturable in tests.
// A line is one line of text: control characters and bytes that are not UTF-8 are written as
// escapes (\n, \x1b, ...), and a line longer than kMaxLineBytes is cut, so that no text can
// clear the terminal or forge a line of its own.

#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static constexpr size_t kMaxLineBytes = 8192;
  // What text from outside (a server's reply, a file's value) may take of a line.
  static constexpr size_t kMaxOutsideBytes = 256;

  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Lines below this level are neither printed nor captured (default: Info).
  static void SetQuiet(bool quiet);

  // `text` with control characters and stray bytes escaped, cut after `maxBytes` of the
  // result with a note of the whole size. Every line passes through it; callers use it with the
  // smaller default for outside text inside a line of their own.
  static std::string Escape(std::string_view text, size_t maxBytes = kMaxOutsideBytes);
};

// While alive, every log line is also kept here; nested captures each see every line.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const { return entries_; }
  bool Contains(std::string_view fragment) const;
  bool Contains(LogLevel level, std::string_view fragment) const;
  int Count(std::string_view fragment) const;
  std::string All() const;  // every line joined with '\n', for failure messages
  void Clear() { entries_.clear(); }

  // Also print captured lines to stderr (off by default to keep test output readable).
  void SetEcho(bool echo) { echo_ = echo; }

 private:
  friend class Log;
  std::vector<LogEntry> entries_;
  bool echo_ = false;
};

}  // namespace eng
