#pragma once
// The seam between the input layer and whatever produces input: once per frame a backend (the
// headless input script, or the window backend's keyboard, mouse, gamepad and touch events)
// fills one RawInputFrame, and the input system derives went-down, held and released from it.

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/key_code.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;       // screen pixels, origin bottom-left
  Vector2 deltaPosition;  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

struct RawInputFrame {
  // Keyboard keys, mouse buttons and joystick buttons down at the end of the frame.
  std::bitset<kKeyCodeCount> held;
  // Went down (or up) at some point during the frame, even when it came back up (or down)
  // before the frame ended; a backend that only knows the end state may leave these empty.
  std::bitset<kKeyCodeCount> pressed;
  std::bitset<kKeyCodeCount> released;
  // The first gamepad's axes "Axis01".."Axis28", each in [-1, 1].
  std::array<float, kAxisCount> axes{};
  Vector2 mousePosition;  // screen pixels, origin bottom-left
  Vector2 mouseScroll;
  // Touches this frame; one that ended is reported once with Ended or Canceled.
  std::vector<Touch> touches;
  // Characters typed this frame, UTF-8; '\b' is a backspace and '\n' a return.
  std::string text;
};

class InputBackend {
 public:
  virtual ~InputBackend() = default;
  // Fills `out` for the engine's frame `frame` (1 for the first frame). `out` holds the
  // previous frame's state on entry, so a backend may change only what changed.
  virtual void Sample(int64_t frame, RawInputFrame& out) = 0;
};

}  // namespace eng
