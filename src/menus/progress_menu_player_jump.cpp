/*
 * Moves the map figure in an arc from one level marker to the next, or up and down on a single
 * marker. JumpRequest places the figure and schedules JumpNow, which takes its start and target
 * from currentPosition and direction. Both kinds of jump run as tweens and end in Landed, which
 * blends to the landing animation. A jump does not advance currentPosition, so the next request
 * has to name its marker again.
 */
#include "menus/progress_menu_player_jump.h"

#include <cstdlib>

#include "platform/tween/tween.h"

namespace fk {

namespace {
constexpr float kStandBelow = 0.2f;
constexpr float kRise = 1.2f;
constexpr float kRiseSeconds = 0.4f;
constexpr float kFallSeconds = 0.35f;
// Equals the rise plus the fall, 0.4 + 0.35 s, so the sideways move ends as the figure touches
// down; change the three together.
constexpr float kAcrossSeconds = 0.75f;
constexpr float kFigureScale = 1.5f;
constexpr float kCrossFadeSeconds = 0.1f;
constexpr float kJumpDelay = 0.5f;
}  // namespace

void ProgressMenuPlayerJump::Describe(eng::ClassBuilder<ProgressMenuPlayerJump>& c) {
  c.Field("levelPieces", &ProgressMenuPlayerJump::levelPieces)
      .Field("currentPosition", &ProgressMenuPlayerJump::currentPosition)
      .Field("player", &ProgressMenuPlayerJump::player)
      .Field("myAnim", &ProgressMenuPlayerJump::myAnim)
      .Field("direction", &ProgressMenuPlayerJump::direction)
      .Method("JumpRequest", &ProgressMenuPlayerJump::JumpRequest)
      .Method("JumpNow", &ProgressMenuPlayerJump::JumpNow)
      .Method("JumpStraightUp", &ProgressMenuPlayerJump::JumpStraightUp);
}

// Marker indexes come from the level code; one outside the pieces is skipped, not read.
eng::SceneObject* ProgressMenuPlayerJump::Piece(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= levelPieces.size()) return nullptr;
  return levelPieces[static_cast<size_t>(index)].Get();
}

// An unset player makes the component's own object the figure, so the result is never null.
eng::SceneObject* ProgressMenuPlayerJump::Figure() const {
  eng::SceneObject* p = player.Get();
  return p ? p : &Object();
}

void ProgressMenuPlayerJump::JumpRequest(int n) {
  // A negative number counts by its size: -3 stands on marker 3 and jumps to 4.
  currentPosition = std::abs(n);
  direction = 1;
  if (eng::SceneObject* piece = Piece(currentPosition)) {
    Figure()->GetTransform().SetPosition(piece->GetTransform().Position() - eng::Vector3(0, kStandBelow, 0));
  }
  Invoke(eng::Name("JumpNow"), kJumpDelay);
}

void ProgressMenuPlayerJump::JumpNow() {
  eng::SceneObject* from = Piece(currentPosition);
  eng::SceneObject* target = Piece(currentPosition + direction);
  // From the last marker there is no next piece, so the figure stays where it stands.
  if (from == nullptr || target == nullptr) return;
  if (eng::Animator* anim = myAnim.Get()) anim->CrossFadeSeconds("jump", kCrossFadeSeconds);
  eng::SceneObject* figure = Figure();
  const eng::Vector3 to = target->GetTransform().Position();
  const bool leftward = to.x < from->GetTransform().Position().x;
  // The x scale is negative, mirroring the figure, unless the target lies to the left.
  figure->GetTransform().SetLocalScale({leftward ? kFigureScale : -kFigureScale, kFigureScale, 1});
  eng::Tween::MoveY(figure, to.y + kRise, kRiseSeconds).SetEase(eng::Ease::OutSine);
  // The fall waits out the rise, since both tweens drive y.
  eng::Tween::MoveY(figure, to.y - kStandBelow, kFallSeconds).SetDelay(kRiseSeconds).SetEase(eng::Ease::InSine);
  eng::Tween::MoveX(figure, to.x, kAcrossSeconds).SetEase(eng::Ease::OutSine).OnComplete(this, &ProgressMenuPlayerJump::Landed);
}

void ProgressMenuPlayerJump::JumpStraightUp(int n) {
  currentPosition = n;
  eng::SceneObject* target = Piece(n);
  if (target == nullptr) return;
  if (eng::Animator* anim = myAnim.Get()) anim->CrossFadeSeconds("jump", kCrossFadeSeconds);
  eng::SceneObject* figure = Figure();
  const float y = target->GetTransform().Position().y;
  figure->GetTransform().SetLocalScale({-kFigureScale, kFigureScale, 1});
  eng::Tween::MoveY(figure, y + kRise, kRiseSeconds).SetEase(eng::Ease::OutSine);
  // With no sideways tween here, the fall is the last to end and so reports the landing.
  eng::Tween::MoveY(figure, y - kStandBelow, kFallSeconds)
      .SetDelay(kRiseSeconds)
      .SetEase(eng::Ease::InSine)
      .OnComplete(this, &ProgressMenuPlayerJump::Landed);
}

void ProgressMenuPlayerJump::Landed() {
  if (eng::Animator* anim = myAnim.Get()) anim->CrossFadeSeconds("jumpLanding", kCrossFadeSeconds);
}

}  // namespace fk
