#pragma once
// A private X display for windowed tests: starts Xvfb on a display number it picks itself
// (-displayfd), points DISPLAY at it, and ends it when the test is done.

#include <memory>
#include <string>

namespace eng::testing {

class XvfbDisplay {
 public:
  XvfbDisplay() = default;
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  // Starts the server with a screen of width x height; returns an error text (empty when the
  // display is up). `missing` is set when Xvfb is not installed at all.
  std::string Start(int width, int height, bool& missing);
  const std::string& Display() const { return display_; }

 private:
  int pid_ = -1;
  std::string display_;
};

// One display for a whole benchmark run, started at the first call; null with the error text
// when it cannot start.
inline XvfbDisplay* SharedDisplay(std::string& error) {
  static std::unique_ptr<XvfbDisplay> display;
  static std::string startError;
  if (!display) {
    display = std::make_unique<XvfbDisplay>();
    bool missing = false;
    startError = display->Start(1280, 720, missing);
  }
  error = startError;
  return startError.empty() ? display.get() : nullptr;
}

}  // namespace eng::testing
