// Log lines stay lines: text from outside can neither drive the terminal nor forge lines.

#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using eng::Log;

// Logs one text per case and compares the newest captured entry with it. Control characters and
// bytes that are not valid UTF-8 come out as visible escapes, and C1 controls do so byte by byte,
// while other multi-byte text passes unchanged.
TEST(Log, ControlCharactersAndStrayBytesAreEscaped) {
  struct Case {
    std::string text;
    std::string logged;
  } cases[] = {
      {"scene \"\x1b[2Jcleared\"", "scene \"\\x1b[2Jcleared\""},
      {"reply\nerror: forged line\r", "reply\\nerror: forged line\\r"},
      {"tab\there, bell\a, del\x7f", "tab\\there, bell\\x07, del\\x7f"},
      {"C1 \xc2\x9b" "31m and a stray \xff byte", "C1 \\xc2\\x9b31m and a stray \\xff byte"},
      {"cut \xe2\x82", "cut \\xe2\\x82"},
      {"Grüße, 世界, 🦊", "Grüße, 世界, 🦊"},
  };
  eng::LogCapture log;
  for (const Case& c : cases) {
    Log::Warning(c.text);
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_EQ(log.Entries().back().text, c.logged);
  }
}

TEST(Log, LongLinesAndOutsideTextAreCapped) {
  eng::LogCapture log;
  Log::Info(std::string(1 << 20, 'x'));
  const std::string& line = log.Entries().back().text;
  EXPECT_LT(line.size(), Log::kMaxLineBytes + 64);
  EXPECT_NE(line.find("... (1048576 bytes in all)"), std::string::npos);

  // Escaping turns one ESC byte into four characters, so 5000 bytes would grow to 20000. The cap
  // bounds the escaped size, while the note counts input bytes.
  const std::string reply = Log::Escape(std::string(5000, '\x1b'));
  EXPECT_LE(reply.size(), Log::kMaxOutsideBytes + 32);
  EXPECT_EQ(reply.substr(0, 8), "\\x1b\\x1b");
  EXPECT_NE(reply.find("(5000 bytes in all)"), std::string::npos) << reply;
  // A cut never splits a character or an escape.
  const std::string cut = Log::Escape("ab\xe4\xb8\x96", 4);
  // The limit of 4 falls inside the three-byte character that starts at offset 2, so the cut moves
  // back to 2.
  EXPECT_EQ(cut, "ab... (5 bytes in all)");
  EXPECT_EQ(Log::Escape("short", 4).substr(0, 4), "shor");
}

}  // namespace
