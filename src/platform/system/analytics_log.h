#pragma once
// The analytics sink: custom events by name, kept in a local log of events
// ("analytics.log" in the data folder, one "<UTC time> <name>" line each) and echoed to the
// engine log. Nothing leaves the machine.

#include <filesystem>
#include <string_view>

namespace eng {

class AnalyticsLog {
 public:
  static constexpr const char* kFileName = "analytics.log";
  static constexpr size_t kMaxNameLength = 128;

  // An empty folder keeps events in the engine log only.
  explicit AnalyticsLog(const std::filesystem::path& dataFolder);

  // Names are letters, digits, '_', '-' and '.' ("PT_hard_Level_23_ShieldUsed"); anything else
  // is refused with a log line, so that the event log stays one event per line.
  // Returns whether the event was recorded.
  bool Record(std::string_view name);

  const std::filesystem::path& File() const { return file_; }

 private:
  std::filesystem::path file_;
  bool writeFailed_ = false;
};

}  // namespace eng
