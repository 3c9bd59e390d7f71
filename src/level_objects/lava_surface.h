#pragma once
// A lava pool's surface whose bubbles pop at random places and times, and a tile surface whose
// lava texture drifts.

#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/render/renderer.h"

namespace fk {

class LavaSurface : public eng::Component {
 public:
  // ---- fields as the scene sets them (one entry per bubble, same order) ----
  std::vector<eng::ObjectRef> surfaceElements;
  std::vector<eng::Ref<eng::Animator>> surfaceElementAnims;  // plays the state named like the element
  std::vector<eng::Vector2> frequencyRange;                  // seconds between pops
  std::vector<eng::Vector2> elementRange;                    // local x of a pop

  // ---- state ----
  std::vector<float> nextEvent;  // game-clock time of each element's next pop
  int elementTotal = 0;          // bubbles in play: the elements that have a range and a frequency

  void OnStart() override;
  void OnPhysicsStep() override;

  FK_COMPONENT(LavaSurface)
};

class LavaTiles : public eng::Component {
 public:
  eng::Ref<eng::Renderer> myRenderer;
  eng::Vector2 lavaMotion;  // texture drift per second

  void OnPhysicsStep() override;

  FK_COMPONENT(LavaTiles)
};

}  // namespace fk
