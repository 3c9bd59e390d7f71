/*
 * Runs a tutorial scene: start-up, parallax, gems and a lesson told in steps. OnCreate prepares
 * the black screen that OnStart then fades, and work that spans frames lives in routines that
 * check a condition once per frame. The jungle lesson is a chain: a sign's call to
 * NowHidingInJungle starts VineWatch, which opens the trap and starts ApeWatch, which ends the
 * lesson. The objects' active flags are the lesson's only state, so switching one elsewhere moves
 * the lesson on. Scene references are tested before use, since a scene may leave them unset.
 */
#include "play/tutorial_level.h"

#include <algorithm>

#include "common/message_names.h"
#include "common/screen_shape.h"
#include "common/stored_keys.h"
#include "common/tags.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/system/system_services.h"
#include "platform/tween/tween.h"
#include "play/highlight_flicker.h"

namespace fk {

namespace {

constexpr int kTargetFrameRate = 60;
constexpr float kFadeSeconds = 0.5f;
constexpr float kParallaxX = 0.4f, kParallaxY = 0.6f, kParallaxZ = 1;
// Each pool's index wraps here whatever the pool's real size, so a pool needs ten gems, at 0 to 9;
// a shorter one logs an error on the throws that fall past its end.
constexpr int kPoolCycle = 10;

// The jungle lesson's plant trap grows in.
constexpr float kTrapStartScale = 0.01f;
const eng::Vector3 kTrapScale{0.175f, 0.175f, 0};
constexpr float kTrapGrowSeconds = 0.5f;

constexpr const char* kJumpLeftText =
    "This side controls\nJUMPING.\nTap once to jump.\nTap again to\ndouble jump.";
constexpr const char* kMoveRightText =
    "This side controls\nMOVEMENT.\nDrag your finger\nleft and right\nto move your Fuzzlet.";
constexpr const char* kGemsText =
    "Collect the Gems!\nGems can be traded in for health and power ups like shields and sonic attacks.";
constexpr const char* kWaitText = "Wait here for the Ape to clear the vine above.";
constexpr const char* kLeadText = "Great! Now lead the Ape to the plant trap and then jump on the Ape's head.";
constexpr const char* kDoneText = "Well done! You're now ready for the jungle!";
constexpr const char* kGoBackText = "Go back to the corner until the Ape clears the vine at the exit!";

// A missing object counts as not standing, so a loop that waits on it ends at once.
bool Standing(const eng::ObjectRef& ref) { return ref && ref->ActiveSelf(); }

}  // namespace

// The strings are the names by which scene data and calls by name reach the members; renaming a
// member in C++ must leave its string alone. Run-time state such as gemsMessageShown is not
// listed.
void TutorialLevel::Describe(eng::ClassBuilder<TutorialLevel>& c) {
  c.Field("backgroundTiles", &TutorialLevel::backgroundTiles)
      .Field("myCamera", &TutorialLevel::myCamera)
      .Field("squishEnemyFlash", &TutorialLevel::squishEnemyFlash)
      .Field("squishEnemyParticle", &TutorialLevel::squishEnemyParticle)
      .Field("greenGemObject", &TutorialLevel::greenGemObject)
      .Field("redGemObject", &TutorialLevel::redGemObject)
      .Field("blueGemObject", &TutorialLevel::blueGemObject)
      .Field("yellowGemObject", &TutorialLevel::yellowGemObject)
      .Field("currentRedGem", &TutorialLevel::currentRedGem)
      .Field("currentBlueGem", &TutorialLevel::currentBlueGem)
      .Field("currentGreenGem", &TutorialLevel::currentGreenGem)
      .Field("currentYellowGem", &TutorialLevel::currentYellowGem)
      .Field("generalMessage", &TutorialLevel::generalMessage)
      .Field("blackScreen", &TutorialLevel::blackScreen)
      .Field("arrow", &TutorialLevel::arrow)
      .Field("hidingPlace", &TutorialLevel::hidingPlace)
      .Field("moveToCornerCollider", &TutorialLevel::moveToCornerCollider)
      .Field("vineBlockingExit", &TutorialLevel::vineBlockingExit)
      .Field("plantTrap", &TutorialLevel::plantTrap)
      .Field("apeObject", &TutorialLevel::apeObject)
      .Field("tilemapHighlights", &TutorialLevel::tilemapHighlights)
      .Field("backgroundTilemap", &TutorialLevel::backgroundTilemap)
      .Field("myCollider", &TutorialLevel::myCollider)
      .Field("Enemies", &TutorialLevel::Enemies)
      .Field("controlsInfoObject", &TutorialLevel::controlsInfoObject)
      .Field("controlsInfoTextLeft", &TutorialLevel::controlsInfoTextLeft)
      .Field("controlsInfoTextRight", &TutorialLevel::controlsInfoTextRight)
      .Field("playerHorizontalController", &TutorialLevel::playerHorizontalController)
      .Field("controllers", &TutorialLevel::controllers)
      .Field("blackEdges", &TutorialLevel::blackEdges)
      .Method("ShowSquishSmoke", &TutorialLevel::ShowSquishSmoke)
      .Method("ShowArrowInJungle", &TutorialLevel::ShowArrowInJungle)
      .Method("HideArrow", &TutorialLevel::HideArrow)
      .Method("NowHidingInJungle", &TutorialLevel::NowHidingInJungle)
      .Method("ExitingHidingSpace", &TutorialLevel::ExitingHidingSpace)
      .Method("HideControlsInfo", &TutorialLevel::HideControlsInfo);
}

// ---- creation and start ------------------------------------------------------------------

void TutorialLevel::OnCreate() {
  // OnStart fades only a black screen that is active, so switching it on here is what makes the
  // fade run even if the scene was saved with it off.
  if (eng::HudSprite* black = blackScreen.Get()) black->Object().SetActive(true);
  const eng::Resolution screen = eng::SystemServices::Current().ScreenSize();
  if (IsNarrowScreen(screen.width, screen.height)) {
    // Each edge is tested by its own index, so a list of one or none is fine. On wider screens
    // both stay as the scene has them.
    if (!blackEdges.empty()) eng::SetActive(blackEdges[0], false);
    if (blackEdges.size() > 1) eng::SetActive(blackEdges[1], true);
  }
}

void TutorialLevel::OnStart() {
  eng::SystemServices& system = eng::SystemServices::Current();
  system.SetTargetFrameRate(kTargetFrameRate);
  if (eng::HudSprite* black = blackScreen.Get(); black && black->Object().ActiveSelf()) StartRoutine(FadeIn());
  if (!tilemapHighlights.empty()) StartRoutine(RunHighlightFlicker(tilemapHighlights, backgroundTilemap));
  system.SetCursorVisible(false);
  // What follows is for scenes with the controls panel; without one, walking is never held off and
  // no watch starts. Start-up work meant for every tutorial belongs above this line.
  if (!controlsInfoObject) return;
  if (eng::WalkAbility* walk = playerHorizontalController.Get()) walk->SetEnabled(false);
  controlsInfoObject->SetActive(true);
  // An unset side counts as left. For "right" the labels keep the texts the scene gave them.
  if (Read(keys::kJumpTouchSide) != "right") {
    if (eng::HudLabel* left = controlsInfoTextLeft.Get()) left->text = kJumpLeftText;
    if (eng::HudLabel* right = controlsInfoTextRight.Get()) right->text = kMoveRightText;
  }
  StartRoutine(ControlsInfoWatch());
}

eng::Routine TutorialLevel::FadeIn() {
  const float t0 = eng::Time::time();
  while (eng::Time::time() - t0 <= kFadeSeconds) {
    if (eng::HudSprite* black = blackScreen.Get()) {
      // The alpha falls as 1 - 2t: 1 at the start, 0.5 after 0.25 s, 0 after 0.5 s. The factor 2
      // is one over kFadeSeconds, so the two must change together. The sprite is looked up again
      // each frame because it may go away while the routine waits.
      black->SetColor({0, 0, 0, std::clamp(1 - 2 * (eng::Time::time() - t0), 0.0f, 1.0f)});
    }
    co_await eng::NextFrame{};
  }
  if (eng::HudSprite* black = blackScreen.Get()) black->Object().SetActive(false);
}

// The panel closes on the frame after the first jump input, keyboard or gamepad.
eng::Routine TutorialLevel::ControlsInfoWatch() {
  while (true) {
    Controllers* bindings = controllers.Get();
    // An unbound jump key is ruled out before the cast, so kNoKey is never asked for as a key
    // code. The bindings are read afresh each frame, so a change made while the panel is open
    // counts.
    const bool key = bindings && bindings->k_jump != kNoKey && eng::Input::GetKey(static_cast<eng::KeyCode>(bindings->k_jump));
    if (key || (bindings && bindings->Joystick(bindings->j_jump, false))) break;
    co_await eng::NextFrame{};
  }
  co_await eng::NextFrame{};
  HideControlsInfo();
}

// Undoes what OnStart did for the panel. It can also be called by name before the watch ends; the
// watch's later call then just repeats the same settings.
void TutorialLevel::HideControlsInfo() {
  eng::SetActive(controlsInfoObject, false);
  if (eng::WalkAbility* walk = playerHorizontalController.Get()) walk->SetEnabled(true);
}

// ---- each frame: parallax --------------------------------------------------------------------

void TutorialLevel::OnFrame() {
  eng::SceneObject* camera = myCamera.Get();
  eng::SceneObject* tiles = backgroundTiles.Get();
  if (camera == nullptr || tiles == nullptr) return;
  const eng::Vector3 c = camera->GetTransform().Position();
  // The tiles follow at a fraction of the camera's position, so they seem farther away: a camera
  // at (10, 5) puts them at (4, 3). The z is a fixed depth, not a factor.
  tiles->GetTransform().SetPosition({c.x * kParallaxX, c.y * kParallaxY, kParallaxZ});
}

// ---- the enemies' wake-up trigger ------------------------------------------------------------

void TutorialLevel::OnTriggerEnter(eng::Collider& other) {
  // Tested before the trigger is switched off, so something other than the player passing through
  // does not use up the single wake-up.
  if (!other.CompareTag(tags::kPlayer)) return;
  // Once: the trigger switches itself off.
  if (eng::Collider* own = myCollider.Get()) own->SetEnabled(false);
  for (const auto& enemy : Enemies) {
    if (enemy) enemy->BroadcastMessage(msg::kStopResting);
  }
}

// ---- gems and squishes ------------------------------------------------------------------------

void TutorialLevel::Say(const std::string& text) {
  // Shown without auto-close, so the text stays until another call replaces or hides it. With no
  // box the text is dropped silently.
  ShowGeneralMessage* box = generalMessage.Get();
  if (box == nullptr) return;
  box->HideMessage();
  box->ShowMessage(text, false);
}

void TutorialLevel::SpawnGem(int gemType, eng::Vector3 startPos, int direction) {
  // Guards the two arrays below, which gemType indexes directly.
  if (gemType < 0 || gemType > 3) {
    eng::Log::Error(Object().GetName() + ": SpawnGem with gem type " + std::to_string(gemType) + " (0 to 3)");
    return;
  }
  if (!gemsMessageShown) {
    gemsMessageShown = true;
    Say(kGemsText);
  }
  // Both arrays are in gem type order (red, green, blue, yellow) and must stay in step, or one
  // colour would advance another's index.
  std::vector<eng::Ref<eng::BoxCollider>>* pools[] = {&redGemObject, &greenGemObject, &blueGemObject, &yellowGemObject};
  int* indices[] = {&currentRedGem, &currentGreenGem, &currentBlueGem, &currentYellowGem};
  int& index = *indices[gemType];
  // Advances before taking: from the initial 0 the first throw takes gem 1, and after 9 comes 0.
  // The eleventh throw takes gem 1 again and moves it, even if it is still lying in the scene. The
  // index also moves past an empty slot, so the next throw tries the one after.
  index = (index + 1) % kPoolCycle;
  const auto& pool = *pools[gemType];
  eng::BoxCollider* gem = static_cast<size_t>(index) < pool.size() ? pool[static_cast<size_t>(index)].Get() : nullptr;
  if (gem == nullptr) {
    eng::Log::Error(Object().GetName() + ": gem pool " + std::to_string(gemType) + " has no gem " + std::to_string(index));
    return;
  }
  eng::SceneObject& object = gem->Object();
  // Switched on first, since a message would not reach a hidden object, and placed before the
  // animation is told its direction.
  object.SetActive(true);
  object.GetTransform().SetPosition(startPos);
  object.SendMessage(msg::kAnimateGem, direction, eng::SendOptions::RequireReceiver);
}

void TutorialLevel::ShowSquishSmoke(eng::Vector3 enemyPos) {
  if (squishEnemyFlash) squishEnemyFlash->GetTransform().SetPosition(enemyPos);
  if (eng::ParticleSystem* particles = squishEnemyParticle.Get()) particles->Play();
}

// ---- the jungle lesson ----------------------------------------------------------------------------

void TutorialLevel::ShowArrowInJungle() {
  eng::SetActive(arrow, true);
  eng::SetActive(hidingPlace, true);
}

void TutorialLevel::HideArrow() { eng::SetActive(arrow, false); }

// Called when the player enters the hiding sign (special item 2). The wait text goes up before the
// watch starts, so if the vine is already down the lead text replaces it and not the other way
// round.
void TutorialLevel::NowHidingInJungle() {
  eng::SetActive(moveToCornerCollider, false);
  eng::SetActive(arrow, false);
  Say(kWaitText);
  StartRoutine(VineWatch());
}

eng::Routine TutorialLevel::VineWatch() {
  // Without this a scene that has no vine would fall straight through the loop and open the trap
  // at once.
  if (!vineBlockingExit) co_return;
  while (Standing(vineBlockingExit)) co_await eng::NextFrame{};
  eng::SetActive(arrow, false);
  eng::SetActive(hidingPlace, false);
  if (eng::SceneObject* trap = plantTrap.Get()) {
    trap->SetActive(true);
    // Set to almost nothing before the tween, so the trap grows from a point to 0.175; OutBack
    // carries it a little past that size before it settles.
    trap->GetTransform().SetLocalScale({kTrapStartScale, kTrapStartScale, kTrapStartScale});
    eng::Tween::Scale(trap, kTrapScale, kTrapGrowSeconds).SetEase(eng::Ease::OutBack);
  }
  Say(kLeadText);
  StartRoutine(ApeWatch());
}

// Ends when the ape is switched off or no longer exists; either way the closing text appears.
eng::Routine TutorialLevel::ApeWatch() {
  eng::Log::Info("Monitoring ape now");
  while (Standing(apeObject)) co_await eng::NextFrame{};
  Say(kDoneText);
}

void TutorialLevel::ExitingHidingSpace() {
  // Once the vine is gone, leaving the hiding place is what the lesson asks for, so the go-back
  // text must not replace the lead text, nor the arrow return.
  if (!Standing(vineBlockingExit)) return;
  eng::SetActive(arrow, true);
  Say(kGoBackText);
}

}  // namespace fk
