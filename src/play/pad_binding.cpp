/*
 * Looks a binding index up in the gamepad tables, whose j_inputVal entry picks the test: -1 or 1
 * an axis, 0 a button, anything else never fires.
 */
#include "play/pad_binding.h"

namespace fk {

namespace {
constexpr float kAxisThreshold = 0.25f;
}  // namespace

bool PadBindingFires(const GamepadTables* tables, int theInput) {
  if (tables == nullptr || theInput < 0 || theInput >= kBindingCount) return false;
  const BindingInput* input = CurrentBindingInput();
  if (input == nullptr) return false;
  const size_t at = static_cast<size_t>(theInput);
  switch (tables->j_inputVal[at]) {
    case -1:
    case 1: {
      const std::string& axis = tables->j_inputAxis[at];
      // Last frame's reading goes in as well, so a move past the threshold can be told from an
      // axis held there.
      return AxisBindingEdge(input->GetAxis(axis), input->GetAxisLastFrame(axis), tables->j_inputVal[at],
                             kAxisThreshold, false);
    }
    case 0: return tables->j_input[at] != kNoKey && input->GetKeyDown(tables->j_input[at]);
    default: return false;
  }
}

}  // namespace fk
