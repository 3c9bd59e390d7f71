#pragma once
// The intro's star and spaceship motion. How the intro ends is scene data (a CutSceneManager).

#include "platform/anim/animator.h"
#include "platform/core/engine.h"

namespace fk {

class IntroController : public eng::Component {
  FK_COMPONENT(IntroController)

 public:
  eng::Ref<eng::Animator> cameraAnim, shipAnim, planetAnim;
  eng::ObjectRef part1aGroup, part1bGroup, part2Group;
  eng::ObjectRef bgStarsPart1a, bgStarsPart1b, foregroundStarsPart1a, foregroundStarsPart1b;
  eng::ObjectRef spaceshipPart1a, spaceshipPart1b;

  void OnStart() override;
  // Timed steps.
  void Part1b();
  void ShipAway();
};

}  // namespace fk
