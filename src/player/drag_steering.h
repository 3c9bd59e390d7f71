#pragma once
// The drag steering rule shared by the movement touch pads: the finger's running x against the
// running extreme, with a hysteresis of maxRange screen pixels. From rest a drag of half the
// range starts walking; dragging on moves the extreme; turning back by more than half the range
// stops, by more than the whole range reverses.

namespace fk {

struct DragSteering {
  float initialPos = 0;
  float dragValue = 0;
  float minMaxX = 0;
  int currentDir = 0;

  struct Step {
    bool changed;   // currentDir changed to `direction`
    int direction;  // the direction after the step
    float touchX;   // what the steering writes
  };

  void Press(float x);
  // One drag event's x movement, with the pad's range R.
  Step Drag(float dx, int maxRange);
};

}  // namespace fk
