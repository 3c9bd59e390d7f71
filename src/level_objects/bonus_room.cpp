/*
 * Runs a timed sequence in which the cage opens, the lava starts and, after a shake, rises. Each
 * step is a routine that polls an absolute game-time deadline and then sets a flag; OnDisable and
 * OnEnable use those deadlines and flags to carry the sequence over a pause. Once rising is set,
 * OnPhysicsStep lifts the lava and tells the player when it has been overtaken. Parallax and the
 * tilemap flicker run beside this and share no state with it.
 */
#include "level_objects/bonus_room.h"

#include <cmath>

#include "common/message_names.h"
#include "common/object_names.h"
#include "common/stored_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "play/game_controller.h"
#include "play/show_general_message.h"

namespace fk {

namespace {

constexpr float kCageSeconds = 1.5f;
constexpr float kLavaStartSeconds = 6.5f;
constexpr float kRiseAfterShakeSeconds = 2;
constexpr float kSmokeSeconds = 1;
constexpr float kPlayerSearchSeconds = 0.5f;
const eng::Vector2 kLavaShake{0.5f, 30};
// Invoke finds the method by this name, so it must match the one registered in Describe.
const eng::Name kHideSmoke("HideSmoke");

// The flicker's warm hue, and its ranges of saturation, value and duration.
constexpr float kFlickerHue = 0.1f;
constexpr float kBackgroundAlpha = 0.4f;

// Turns hue, saturation and value into an opaque colour; p, q and t are the lowest, falling and
// rising channels of the hue's sector. Hue 0.1, saturation 0.5 and value 1 give sector 0 with f
// 0.6, so p is 0.5, t is 0.8 and the result is (1, 0.8, 0.5).
eng::Color FromHsv(float h, float s, float v) {
  // Wraps the hue into one turn, so -0.25 acts as 0.75, then spreads it over six sectors.
  h = (h - std::floor(h)) * 6;
  // The remainder catches a hue that rounds up to a full turn, which would otherwise give sector
  // 6.
  const int sector = static_cast<int>(h) % 6;
  const float f = h - std::floor(h);
  const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (sector) {
    case 0: return {v, t, p, 1};
    case 1: return {q, v, p, 1};
    case 2: return {p, v, t, 1};
    case 3: return {p, q, v, 1};
    case 4: return {t, p, v, 1};
    default: return {v, p, q, 1};
  }
}

eng::Color RandomWarmColour() {
  const float s = eng::Random::Range(0.0f, 0.5f);
  const float v = eng::Random::Range(0.75f, 1.0f);
  return FromHsv(kFlickerHue, s, v);
}

}  // namespace

void BonusRoom::Describe(eng::ClassBuilder<BonusRoom>& c) {
  c.Field("lavaObject", &BonusRoom::lavaObject)
      .Field("risingSpeed", &BonusRoom::risingSpeed)
      .Field("deathPoint", &BonusRoom::deathPoint)
      .Field("cageObject", &BonusRoom::cageObject)
      .Field("smokeObject", &BonusRoom::smokeObject)
      .Field("portalObject", &BonusRoom::portalObject)
      .Field("electricity", &BonusRoom::electricity)
      .Field("hardContent", &BonusRoom::hardContent)
      .Field("highQualityContent", &BonusRoom::highQualityContent)
      .Field("backgroundTiles", &BonusRoom::backgroundTiles)
      .Field("foregroundShadow", &BonusRoom::foregroundShadow)
      .Field("extremeForeground", &BonusRoom::extremeForeground)
      .Field("foregroundTilemaps", &BonusRoom::foregroundTilemaps)
      .Field("backgroundTilemap", &BonusRoom::backgroundTilemap)
      .Field("doFlickerLights", &BonusRoom::doFlickerLights)
      .Field("textMessageInfo", &BonusRoom::textMessageInfo)
      .Field("musicLavaRising", &BonusRoom::musicLavaRising)
      .Field("myCamera", &BonusRoom::myCamera)
      .Field("gc", &BonusRoom::gc)
      .Field("player", &BonusRoom::player)
      .Field("cageDelay", &BonusRoom::cageDelay)
      .Field("initializeDelay", &BonusRoom::initializeDelay)
      .Field("riseDelay", &BonusRoom::riseDelay)
      .Field("cageOpen", &BonusRoom::cageOpen)
      .Field("initializeComplete", &BonusRoom::initializeComplete)
      .Field("rising", &BonusRoom::rising)
      .Field("paused", &BonusRoom::paused)
      .Field("pauseTime", &BonusRoom::pauseTime)
      .Method("Preset", &BonusRoom::Preset)
      .Method("SendOutMessage", &BonusRoom::SendOutMessage)
      .Method("HideMessage", &BonusRoom::HideMessage)
      .Method("HideSmoke", &BonusRoom::HideSmoke);
}

void BonusRoom::OnCreate() {
  myCamera = eng::Find(names::kMainCamera);
  if (eng::SceneObject* controller = eng::Find(names::kGameController)) gc = controller->GetComponent<GameController>();
  StartRoutine(FindPlayer());
  // A missing game mode counts as hard and keeps the hard content. Likewise only a stored "low"
  // removes the high-quality content below.
  if (ReadOr(keys::kGameMode, "hard") == "easy") eng::SetActive(hardContent, false);
  if (Read(keys::kQuality) == "low") {
    for (const eng::ObjectRef& content : highQualityContent) eng::SetActive(content, false);
  }
}

void BonusRoom::Preset() {
  rising = false;
  if (eng::SceneObject* lava = lavaObject.Get()) lava->GetTransform().SetLocalPosition({0, 0, 0});
}

void BonusRoom::OnStart() {
  // Read once so that both deadlines share one base: a room started at 10 opens the cage at 11.5
  // and starts the lava at 16.5, and the lava rises from about 18.5.
  const float t = eng::Time::time();
  Preset();
  cageDelay = t + kCageSeconds;
  initializeDelay = t + kLavaStartSeconds;
  StartRoutine(CageRoutine());
  StartRoutine(LavaStartRoutine());
  if (doFlickerLights) StartRoutine(FlickerLights());
}

void BonusRoom::OnDisable() {
  // Destruction (the player left through the exit) leaves the player to the game controller.
  if (Object().IsDestroyed()) return;
  paused = true;
  // OnEnable measures the pause from this moment to move the deadlines on.
  pauseTime = eng::Time::time();
  if (eng::SceneObject* p = player.Get()) p->SetActive(false);
}

void BonusRoom::OnEnable() {
  // The first enabling comes before any pause and must do nothing here, since OnStart launches the
  // routines itself.
  if (!paused) return;
  paused = false;
  // Routines stopped with the room; each timed step still to come moves on by the pause.
  const float d = eng::Time::time() - pauseTime;
  // The flag keeps a finished step from running twice. If the room pauses at 8 with the cage due
  // at 11.5 and resumes at 20, the deadline moves by 12 to 23.5, so the same 3.5 seconds remain.
  if (!cageOpen) {
    cageDelay += d;
    StartRoutine(CageRoutine());
  }
  if (!initializeComplete) {
    initializeDelay += d;
    StartRoutine(LavaStartRoutine());
  }
  // A riseDelay of -1 means the shake hasn't begun, in which case LavaStartRoutine will start the
  // rise. Lava that is already rising needs no routine, as OnPhysicsStep carries on by itself.
  if (riseDelay >= 0 && !rising) {
    riseDelay += d;
    StartRoutine(RiseRoutine());
  }
  if (!player) StartRoutine(FindPlayer());
  if (doFlickerLights) StartRoutine(FlickerLights());
}

// Repeats the lookup every half second until the player exists; until then the lava rises without
// checking for a death.
eng::Routine BonusRoom::FindPlayer() {
  while (!player) {
    player = eng::Find(names::kPlayer);
    if (player) break;
    co_await eng::WaitSeconds{kPlayerSearchSeconds};
  }
}

eng::Routine BonusRoom::CageRoutine() {
  while (eng::Time::time() <= cageDelay) co_await eng::NextFrame{};
  // Set once the deadline has passed, so that a later OnEnable neither moves it nor opens the cage
  // again.
  cageOpen = true;
  eng::SetActive(cageObject, false);
  eng::SetActive(smokeObject, true);
  Invoke(kHideSmoke, kSmokeSeconds);
}

void BonusRoom::HideSmoke() { eng::SetActive(smokeObject, false); }

eng::Routine BonusRoom::LavaStartRoutine() {
  while (eng::Time::time() <= initializeDelay) co_await eng::NextFrame{};
  initializeComplete = true;
  StartLava();
}

void BonusRoom::StartLava() {
  // A room without lava opens its exit at once. riseDelay stays at -1, so neither the shake nor
  // the rise takes place.
  if (!lavaObject) {
    eng::SetActive(portalObject, true);
    return;
  }
  if (eng::SceneObject* camera = myCamera.Get()) camera->SendMessage(msg::kShakeCamera, kLavaShake);
  // Must be set before RiseRoutine starts: against the initial -1 its wait would be over at once
  // and the lava would rise during the shake.
  riseDelay = eng::Time::time() + kRiseAfterShakeSeconds;
  StartRoutine(RiseRoutine());
  if (GameController* controller = gc.Get()) {
    if (eng::AudioSource* source = controller->musicBonusRoom.Get()) {
      // With no clip of its own the room plays whatever the source already holds.
      if (musicLavaRising) source->clip = musicLavaRising;
      source->Play();
    }
  }
  eng::SetActive(electricity, true);
}

eng::Routine BonusRoom::RiseRoutine() {
  while (eng::Time::time() <= riseDelay) co_await eng::NextFrame{};
  rising = true;
  // With lava the exit appears only now, together with the rise.
  eng::SetActive(portalObject, true);
}

void BonusRoom::OnPhysicsStep() {
  if (!rising) return;
  if (eng::SceneObject* lava = lavaObject.Get()) {
    eng::Vector3 p = lava->GetTransform().LocalPosition();
    // A fixed amount per physics step, not scaled by time: at 0.02 the lava climbs one unit in 50
    // steps.
    p.y += risingSpeed;
    lava->GetTransform().SetLocalPosition(p);
  }
  eng::SceneObject* p = player.Get();
  eng::SceneObject* death = deathPoint.Get();
  if (p == nullptr || death == nullptr) return;
  // Compares world heights, since the lava is moved in local space. The message goes out again on
  // each step for as long as the death point stays above the player.
  if (death->GetTransform().Position().y > p->GetTransform().Position().y) p->SendMessage(msg::kDeathByRisingLava);
}

void BonusRoom::OnFrame() {
  eng::SceneObject* camera = myCamera.Get();
  if (camera == nullptr) return;
  const eng::Vector3 cam = camera->GetTransform().Position();
  // Height of the camera above the room's origin, so vertical parallax doesn't depend on where the
  // room is placed.
  const float dy = cam.y - GetTransform().Position().y;
  // Placed in world space, following a tenth of the camera's x. With the camera 14 above the room,
  // y is 10 + 14 / 28 * 4 = 12.
  if (eng::SceneObject* tiles = backgroundTiles.Get()) tiles->GetTransform().SetPosition({cam.x * 0.1f, 10 + dy / 28 * 4, 0});
  // Negative factors slide this layer against the camera, as something near the viewer would move.
  // Camera x 50 and a height of 20 give local (-10, 11.2).
  if (eng::SceneObject* shadow = foregroundShadow.Get()) shadow->GetTransform().SetLocalPosition({cam.x * -0.2f, dy * -0.1f + 13.2f, 0});
  if (eng::SceneObject* front = extremeForeground.Get()) front->GetTransform().SetLocalPosition({cam.x * -0.1f, dy * -0.1f + 2, 0});
}

void BonusRoom::SendOutMessage(int theID) {
  GameController* controller = gc.Get();
  if (controller == nullptr) return;
  // The id comes from the caller, so it is checked before indexing; a bad one is logged and shows
  // nothing.
  if (theID < 0 || static_cast<size_t>(theID) >= textMessageInfo.size()) {
    eng::Log::Error("BonusRoom \"" + Object().GetName() + "\": no textMessageInfo entry " + std::to_string(theID));
    return;
  }
  if (ShowGeneralMessage* box = controller->showGeneralMessage.Get()) box->ShowMessage(textMessageInfo[static_cast<size_t>(theID)], false);
}

void BonusRoom::HideMessage() {
  GameController* controller = gc.Get();
  if (controller == nullptr) return;
  if (ShowGeneralMessage* box = controller->showGeneralMessage.Get()) box->HideMessage();
}

// The alpha passed in is ignored: foreground tilemaps become opaque and the background gets the
// same colour at 0.4.
void BonusRoom::SetTilemapColours(eng::Color c) {
  c.a = 1;
  for (const auto& tilemap : foregroundTilemaps) {
    if (eng::Tilemap* t = tilemap.Get()) t->SetColor(c);
  }
  c.a = kBackgroundAlpha;
  if (eng::Tilemap* t = backgroundTilemap.Get()) t->SetColor(c);
}

eng::Routine BonusRoom::FlickerLights() {
  // Starts from the colour of the first foreground tilemap present, so a restart after a pause
  // goes on from what is on screen; white is used when there is none.
  eng::Color first = eng::Color::White();
  for (const auto& tilemap : foregroundTilemaps) {
    if (eng::Tilemap* t = tilemap.Get()) {
      first = t->GetColor();
      break;
    }
  }
  eng::Color end = RandomWarmColour();
  float duration = eng::Random::Range(0.5f, 1.0f);
  float endTime = eng::Time::time() + duration;
  while (true) {
    const float now = eng::Time::time();
    // Begins the next fade from the old target before blending, which keeps the fraction below
    // from passing 1. A new duration is at least 0.5 seconds, so one pass is normally enough.
    while (endTime <= now) {
      first = end;
      end = RandomWarmColour();
      duration = eng::Random::Range(0.5f, 1.0f);
      endTime = now + duration;
    }
    // Share of the fade already done: with a duration of 0.8 and 0.2 left it is 0.75.
    const float f = 1 - (endTime - now) / duration;
    SetTilemapColours({first.r + (end.r - first.r) * f, first.g + (end.g - first.g) * f, first.b + (end.b - first.b) * f, 1});
    co_await eng::NextFrame{};
  }
}

void BonusRoomBackgroundController::Describe(eng::ClassBuilder<BonusRoomBackgroundController>& c) {
  c.Field("myCamera", &BonusRoomBackgroundController::myCamera)
      .Field("bgTileA", &BonusRoomBackgroundController::bgTileA)
      .Field("bgTileB", &BonusRoomBackgroundController::bgTileB)
      .Field("bgTileC", &BonusRoomBackgroundController::bgTileC);
}

void BonusRoomBackgroundController::OnStart() {
  // A camera assigned in the scene is kept; the lookup only fills an empty reference.
  if (!myCamera) myCamera = eng::Find(names::kMainCamera);
}

void BonusRoomBackgroundController::OnFrame() {
  eng::SceneObject* camera = myCamera.Get();
  if (camera == nullptr) return;
  const eng::Vector3 cam = camera->GetTransform().Position();
  // Positions are taken from the camera's world position, not the room's. The larger the factor,
  // the more a layer keeps up with the camera and the farther away it looks: at camera x 100 this
  // one stands at 40, while bgTileC stands at 70.
  if (eng::SceneObject* a = bgTileA.Get()) a->GetTransform().SetPosition({cam.x * 0.4f, cam.y * 0.6f, 1});
  if (eng::SceneObject* b = bgTileB.Get()) b->GetTransform().SetPosition({cam.x * 0.3f, cam.y * 0.3f, 1});
  if (eng::SceneObject* c = bgTileC.Get()) c->GetTransform().SetPosition({cam.x * 0.7f, 10 + cam.y * 0.9f, 1});
}

}  // namespace fk
