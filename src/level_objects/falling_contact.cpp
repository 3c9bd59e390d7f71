/*
 * Holds the contact rules of falling hazards: when a blocker releases its object, how far and
 * which way a victim is moved, and which trigger contacts start a new touch.
 */
#include "level_objects/falling_contact.h"

#include "common/message_names.h"

namespace fk::falling {

namespace {
constexpr float kPushDistance = 3.4f;
constexpr float kFallingDamage = 10;
}  // namespace

bool BlockerGone(const eng::Collider& blocker) { return !blocker.IsActiveAndEnabled(); }

float PushFor(int overridePosition, float playerX, float objectX) {
  if (overridePosition != 0) return static_cast<float>(overridePosition) * kPushDistance;
  const float offset = playerX - objectX;
  // For a player at 9 and an object at 10 the push is -3.4 + 1 = -2.4, ending at 6.6. Equal
  // positions push right.
  return objectX > playerX ? -kPushDistance - offset : kPushDistance - offset;
}

int SquishDirection(float objectX, float enemyX) { return objectX > enemyX ? -1 : 1; }

void HurtPlayer(eng::SceneObject& player, int overridePosition, float objectX) {
  const float push = PushFor(overridePosition, player.GetTransform().Position().x, objectX);
  player.SendMessage(msg::kIncomingDamage, eng::Vector2(kFallingDamage, push));
}

bool FirstTouch::Enter(const eng::Collider& other) {
  // Drop the entries of colliders that are gone.
  std::erase_if(touching_, [](const auto& entry) { return !entry.first; });
  for (auto& [collider, count] : touching_) {
    // An entry whose count fell to 0 is reused, so a return counts as a new touch.
    if (collider.Get() == &other) return ++count == 1;
  }
  touching_.emplace_back(&other, 1);
  return true;
}

void FirstTouch::Exit(const eng::Collider& other) {
  for (auto& [collider, count] : touching_) {
    if (collider.Get() == &other && count > 0) --count;
  }
}

}  // namespace fk::falling
