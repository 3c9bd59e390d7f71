/*
 * Plays the timed motion of the intro's second part as a chain of delayed calls. OnStart schedules
 * Part1b at 2 s; Part1b starts both star layers growing for 16 s and schedules ShipAway 2 s later.
 * At about 4 s the ship therefore begins its one-second departure, while the stars are still
 * moving.
 */
#include "menus/intro_controller.h"

#include "platform/tween/tween.h"

namespace fk {

namespace {
constexpr float kPart1bAt = 2.0f;
constexpr float kStarsSeconds = 16.0f;
constexpr float kShipDelay = 2.0f;  // after part 1b begins
constexpr float kShipSeconds = 1.0f;
const eng::Vector3 kShipEnd{87, -26.1f, 300};
// These must spell the names given to Method in Describe, because Invoke is handed the name and
// not a function pointer.
const eng::Name kPart1b("Part1b");
const eng::Name kShipAway("ShipAway");
}  // namespace

void IntroController::Describe(eng::ClassBuilder<IntroController>& c) {
  c.Field("cameraAnim", &IntroController::cameraAnim)
      .Field("shipAnim", &IntroController::shipAnim)
      .Field("planetAnim", &IntroController::planetAnim)
      .Field("part1aGroup", &IntroController::part1aGroup)
      .Field("part1bGroup", &IntroController::part1bGroup)
      .Field("part2Group", &IntroController::part2Group)
      .Field("bgStarsPart1a", &IntroController::bgStarsPart1a)
      .Field("bgStarsPart1b", &IntroController::bgStarsPart1b)
      .Field("foregroundStarsPart1a", &IntroController::foregroundStarsPart1a)
      .Field("foregroundStarsPart1b", &IntroController::foregroundStarsPart1b)
      .Field("spaceshipPart1a", &IntroController::spaceshipPart1a)
      .Field("spaceshipPart1b", &IntroController::spaceshipPart1b)
      .Method("Part1b", &IntroController::Part1b)
      .Method("ShipAway", &IntroController::ShipAway);
}

void IntroController::OnStart() { Invoke(kPart1b, kPart1bAt); }

void IntroController::Part1b() {
  // Given equal starting scales, the foreground's larger target over the same time makes the
  // nearer stars seem to approach faster. A missing layer is skipped without holding up the ship.
  if (eng::SceneObject* bg = bgStarsPart1b.Get()) eng::Tween::Scale(bg, 1.1f, kStarsSeconds).SetEase(eng::Ease::Linear);
  if (eng::SceneObject* fg = foregroundStarsPart1b.Get()) {
    eng::Tween::Scale(fg, 1.2f, kStarsSeconds).SetEase(eng::Ease::Linear);
  }
  Invoke(kShipAway, kShipDelay);
}

void IntroController::ShipAway() {
  eng::SceneObject* ship = spaceshipPart1b.Get();
  if (ship == nullptr) return;
  eng::Tween::LocalMove(ship, kShipEnd, kShipSeconds).SetEase(eng::Ease::OutSine);
  // Shrinking over the same second and with the same easing as the move makes the ship seem to
  // recede.
  eng::Tween::Scale(ship, 0.02f, kShipSeconds).SetEase(eng::Ease::OutSine);
}

}  // namespace fk
