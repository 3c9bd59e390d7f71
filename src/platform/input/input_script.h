#pragma once
// The headless input script: what a player does, frame by frame. One command per line:
//
//   # comments and blank lines are skipped
//   frame 3: down Space          key, mouse or joystick button goes down and stays held
//   frame 5: up Space            ... and is released
//   frame 4: tap Return          down and up within that frame (went down and released, never held)
//   frame 10: axis Axis01 -1     gamepad axis value in [-1, 1], kept until changed
//   frame 11: mouse 400 300      the mouse moves (screen pixels, origin bottom-left)
//   frame 12: click 400 300      mouse moves there, Mouse0 down in frame 12, up in frame 13
//   frame 14: drag 100 100 160 100 3
//                                Mouse0 down at (100, 100) in frame 14, the mouse moves in even
//                                steps to (160, 100) over frames 15..17, Mouse0 up in frame 18
//   frame 20: touch 0 began 100 200
//   frame 21: touch 0 moved 120 200   (a touch stays, stationary, until it ends)
//   frame 22: touch 0 ended            (position optional: ended 130 200)
//   frame 30: text hello world   characters typed; \n is a return, \b a backspace, \\ a backslash
//
// Frame N is the engine frame whose FrameCount() is N: the first RunFrame() is frame 1.
// Several lines may name one frame; they apply in file order. Lines need not be in frame order.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input_frame.h"

namespace eng {

struct InputScriptEvent {
  enum class Kind { Down, Up, Tap, Axis, Mouse, Touch, Text };
  int64_t frame = 0;
  Kind kind = Kind::Down;
  KeyCode key = KeyCode::None;
  int axis = 0;
  float value = 0;
  Vector2 position;
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  bool hasPosition = false;
  std::string text;
  int line = 0;
};

class InputScript {
 public:
  // Returns an error naming `label` and the line (empty on success).
  static std::string Parse(std::string_view text, const std::string& label, InputScript& out);
  static std::string LoadFile(const std::string& path, InputScript& out);

  const std::vector<InputScriptEvent>& Events() const { return events_; }  // in frame order
  int64_t LastFrame() const { return events_.empty() ? 0 : events_.back().frame; }

 private:
  std::vector<InputScriptEvent> events_;
};

// Plays a script as the input backend: state set by one frame's lines holds in later frames.
class ScriptInputBackend : public InputBackend {
 public:
  explicit ScriptInputBackend(InputScript script) : script_(std::move(script)) {}
  void Sample(int64_t frame, RawInputFrame& out) override;

 private:
  InputScript script_;
  size_t next_ = 0;
};

}  // namespace eng
