/*
 * Starts two half-second tweens together from OnStart, one on scale and one on local position, so
 * growth and movement finish at the same moment.
 */
#include "menus/communicator_scene_03.h"

#include "platform/tween/tween.h"

namespace fk {

namespace {
constexpr float kSeconds = 0.5f;
constexpr eng::Vector3 kInHand{0.404f, -0.533f, -0.44f};
}  // namespace

void Communicator_Scene03::Describe(eng::ClassBuilder<Communicator_Scene03>&) {}

void Communicator_Scene03::OnStart() {
  eng::Tween::Scale(&Object(), eng::Vector3(1, 1, 1), kSeconds);
  eng::Tween::LocalMove(&Object(), kInHand, kSeconds);
}

}  // namespace fk
