#pragma once
// Where the input hub reads the gamepad axes: an engine service (Engine::SetService) set by
// the input module, or by a test. Without one every axis reads 0.

namespace eng {

class HubInputSource {
 public:
  virtual ~HubInputSource() = default;
  // Axis "Axis01" is index 0 ... "Axis28" is 27; each in [-1, 1].
  virtual float Axis(int index) const = 0;
  // Whether the device steers by touch (the hub's automatic touch-mode detection).
  virtual bool TouchScreen() const { return false; }
};

}  // namespace eng
