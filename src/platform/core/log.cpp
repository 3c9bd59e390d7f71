/*
 * Funnels each log line through Log::Write, which escapes it first and then, under one mutex,
 * hands a copy to the live captures and decides whether stderr gets it too. Captures register
 * themselves in a shared list on construction and leave it on destruction, so that list also
 * switches printing off while a test listens. The query methods search the stored, already escaped
 * text.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace eng {
namespace {

// A function-local static is built on first use, so a global constructor elsewhere can log before
// this file's own globals are set up.
std::mutex& LogMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<LogCapture*>& Captures() {
  static std::vector<LogCapture*> captures;
  return captures;
}

// Silences stderr only; live captures still receive their entries.
bool quiet = false;

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}

// The length of the UTF-8 sequence at `at` that is safe to write as it stands, 0 when the byte
// must be escaped: ASCII controls, DEL, C1 controls, and bytes that do not form valid UTF-8.
size_t PrintableSequence(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return lead >= 0x20 && lead != 0x7f ? 1 : 0;
  size_t length = 0;
  unsigned min = 0;
  if (lead >= 0xc2 && lead <= 0xdf) length = 2, min = 0x80;
  else if (lead >= 0xe0 && lead <= 0xef) length = 3, min = 0x800;
  else if (lead >= 0xf0 && lead <= 0xf4) length = 4, min = 0x10000;
  else return 0;
  if (at + length > text.size()) return 0;
  // Keeps the lead byte's payload bits: for c3 a9 the mask is 0x1f, leaving 3, and the loop makes
  // (3 << 6) | 0x29 = 0xe9.
  unsigned code = lead & (0x7f >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xc0) != 0x80) return 0;
    code = (code << 6) | (byte(at + i) & 0x3f);
  }
  // `min` rejects overlong forms: e0 80 80 decodes to 0, below 0x800. Surrogates and C1 controls
  // are well formed bit patterns, so they need their own tests.
  if (code < min || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff) || (code >= 0x80 && code < 0xa0)) return 0;
  return length;
}

void AppendEscape(std::string& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789abcdef";
  switch (c) {
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default:
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
  }
}

}  // namespace

std::string Log::Escape(std::string_view text, size_t maxBytes) {
  std::string out;
  out.reserve(std::min(text.size(), maxBytes) + 16);
  size_t at = 0;
  while (at < text.size()) {
    const size_t length = PrintableSequence(text, at);
    // Four is the longest escape (\x1b); \n is counted as four as well, so the cut can come
    // slightly early but never splits an escape or a character.
    const size_t grows = length ? length : 4;
    if (out.size() + grows > maxBytes) break;
    if (length) {
      out.append(text, at, length);
      at += length;
    } else {
      AppendEscape(out, static_cast<unsigned char>(text[at++]));
    }
  }
  // The note comes on top of maxBytes, so a cut result is longer than the limit.
  if (at < text.size()) out += "... (" + std::to_string(text.size()) + " bytes in all)";
  return out;
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::SetQuiet(bool q) { quiet = q; }

void Log::Write(LogLevel level, std::string_view raw) {
  const std::string line = Escape(raw, kMaxLineBytes);
  const std::string_view text = line;
  std::lock_guard lock(LogMutex());
  auto& captures = Captures();
  // With no capture, `quiet` decides; otherwise one capture with echo on is enough to print, even
  // when quiet.
  bool echo = captures.empty() && !quiet;
  for (LogCapture* capture : captures) {
    capture->entries_.push_back({level, std::string(text)});
    echo = echo || capture->echo_;
  }
  if (echo) {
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
  // Removes by pointer, so captures may end in any order.
  captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.level == level && e.text.find(fragment) != std::string::npos;
  });
}

// Counts lines, not occurrences: a line holding the fragment twice adds one. The level prefix is
// not part of the text searched.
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
