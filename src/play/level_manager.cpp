/*
 * Runs one level segment: the parallax of its layers, its set-up by difficulty and mirroring,
 * messages relayed to its enemies, the bonus portal, electricity links and signs. OnStart finds
 * the camera, player and game controller by name, and methods that need one of them return quietly
 * when it is absent. Portal progress flows from GotQTC and GotEnemy into CheckPortal, while
 * ShowExit and ExitLevel report the level's end to the controller. FlipLevel records the mirroring
 * in flipValue, which OnFrame needs to move the near layers the right way.
 */
#include "play/level_manager.h"

#include <cmath>

#include "common/message_names.h"
#include "common/object_names.h"
#include "common/stored_keys.h"
#include "common/tags.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "play/game_controller.h"
#include "play/highlight_flicker.h"
#include "play/show_general_message.h"

namespace fk {

namespace {

// Parallax gains: the far layer follows the camera slowly, the near ones move against it.
constexpr float kSegmentHeight = 28;
constexpr float kFarGainX = 0.1f, kFarGainY = 4.0f, kFarDrop = 1.0f;
constexpr float kNearGainX = 0.1f, kShadowRestY = 13.2f, kShadowGainY = 0.05f;
constexpr float kExtremeRestY = 2.0f, kExtremeGainY = 0.1f;

constexpr int kSignCount = 8;
constexpr float kMirroredPlatformDistance = 0.01f;

const eng::Name kStopResting("StopResting");
const eng::Name kFlipEnemy("FlipEnemy");

void SetAll(const std::vector<eng::ObjectRef>& set, bool active) {
  for (const auto& ref : set) {
    if (ref) ref->SetActive(active);
  }
}

}  // namespace

void LevelManager::Describe(eng::ClassBuilder<LevelManager>& c) {
  c.Field("extraItems", &LevelManager::extraItems)
      .Field("extremeForeground", &LevelManager::extremeForeground)
      .Field("backgroundTiles", &LevelManager::backgroundTiles)
      .Field("foregroundShadow", &LevelManager::foregroundShadow)
      .Field("foregrondShadowMotionIncrease", &LevelManager::foregrondShadowMotionIncrease)
      .Field("QTC", &LevelManager::QTC)
      .Field("Enemies", &LevelManager::Enemies)
      .Field("tunnels", &LevelManager::tunnels)
      .Field("transporterEdges", &LevelManager::transporterEdges)
      .Field("textMessageInfo", &LevelManager::textMessageInfo)
      .Field("offsetObject", &LevelManager::offsetObject)
      .Field("portal", &LevelManager::portal)
      .Field("resetPosition", &LevelManager::resetPosition)
      .Field("tilemapHighlights", &LevelManager::tilemapHighlights)
      .Field("backgroundTilemap", &LevelManager::backgroundTilemap)
      .Field("exitBarrier", &LevelManager::exitBarrier)
      .Field("platformSlidingValues", &LevelManager::platformSlidingValues)
      .Field("veryEasyElements", &LevelManager::veryEasyElements)
      .Field("easyElements", &LevelManager::easyElements)
      .Field("hardElements", &LevelManager::hardElements)
      .Field("myCollider", &LevelManager::myCollider)
      .Field("totalCansInLevelVeryEasy", &LevelManager::totalCansInLevelVeryEasy)
      .Field("totalCansInLevelEasy", &LevelManager::totalCansInLevelEasy)
      .Field("totalCansInLevelHard", &LevelManager::totalCansInLevelHard)
      .Field("totalEnemiesInLevelEasy", &LevelManager::totalEnemiesInLevelEasy)
      .Field("totalEnemiesInLevelHard", &LevelManager::totalEnemiesInLevelHard)
      .Field("bossElectricity", &LevelManager::bossElectricity)
      .Field("electricitygroup", &LevelManager::electricitygroup)
      .Field("levelText", &LevelManager::levelText)
      .Field("bossTimerText", &LevelManager::bossTimerText)
      .Field("bossTimerTextShadow", &LevelManager::bossTimerTextShadow)
      .Field("highQualityContent", &LevelManager::highQualityContent)
      .Method("FlipLevel", &LevelManager::FlipLevel)
      .Method("RemovePortal", &LevelManager::RemovePortal)
      .Method("ActivateLevelManager", &LevelManager::ActivateLevelManager)
      .Method("PauseAudio", &LevelManager::PauseAudio)
      .Method("UnpauseAudio", &LevelManager::UnpauseAudio)
      .Method("RefreshEnemies", &LevelManager::RefreshEnemies)
      .Method("GotQTC", &LevelManager::GotQTC)
      .Method("GotEnemy", &LevelManager::GotEnemy)
      .Method("EnemyDefeated", &LevelManager::EnemyDefeated)
      .Method("PlayerEnteredPortal", &LevelManager::PlayerEnteredPortal)
      .Method("SendOutMessage", &LevelManager::SendOutMessage)
      .Method("HideMessage", &LevelManager::HideMessage)
      .Method("ShowExit", &LevelManager::ShowExit)
      .Method("ExitLevel", &LevelManager::ExitLevel)
      .Method("DisablePortal", &LevelManager::DisablePortal);
}

// ---- enabling and start -------------------------------------------------------------------

void LevelManager::OnEnable() {
  // Both routines stop when the segment is hidden and start again when it is shown.
  if (!tilemapHighlights.empty()) StartRoutine(HighlightFlicker());
  if (bossTimerText) StartRoutine(BossTimerSign());
}

void LevelManager::OnStart() {
  if (Read(keys::kQuality) == "low") SetAll(highQualityContent, false);
  FindCollaborators();
  // Taken once as the far layer's rest position. OnFrame adds to it, not to the layer's current
  // position, so the offsets do not pile up from frame to frame.
  offsetValue = offsetObject ? offsetObject->GetTransform().Position() : GetTransform().Position();
  if (bossElectricity && electricitygroup) electricitygroup->BroadcastMessage(msg::kSetUpAutoToggle, {});
  if (levelText) WriteLevelSign();
}

void LevelManager::FindCollaborators() {
  myCamera = eng::Find(names::kMainCamera);
  player = eng::Find(names::kPlayer);
  eng::SceneObject* controller = eng::Find(names::kGameController);
  gc = controller ? controller->GetComponent<GameController>() : nullptr;
}

// ---- each frame: parallax ---------------------------------------------------------------------

void LevelManager::OnFrame() {
  eng::SceneObject* camera = myCamera.Get();
  if (camera == nullptr) return;
  const eng::Vector3 c = camera->GetTransform().Position();
  // The camera's height above the segment's origin. At d = 14 and camera x = 10 the far layer sits
  // at the offset plus (1, 1): 0.1 * 10 across, and 4 * 14 / 28 - 1 up.
  const float d = c.y - GetTransform().Position().y;
  // The near layers are placed in local space, which a mirrored segment turns around with its x
  // scale of -1. Multiplying by flipValue cancels that, so they still move against the camera; the
  // far layer is set in world space and needs no correction.
  const float flip = static_cast<float>(flipValue);
  if (eng::SceneObject* far = backgroundTiles.Get()) {
    far->GetTransform().SetPosition(
        {offsetValue.x + kFarGainX * c.x, offsetValue.y + kFarGainY * d / kSegmentHeight - kFarDrop, 0});
  }
  if (eng::SceneObject* shadow = foregroundShadow.Get()) {
    const eng::Vector2 inc = foregrondShadowMotionIncrease;
    // At d = 14 and an increase of 1 the shadow sinks to 13.2 - 0.05 * 14 = 12.5. The increase
    // scales the movement and not the rest height.
    shadow->GetTransform().SetLocalPosition(
        {-kNearGainX * c.x * inc.x * flip, kShadowRestY - kShadowGainY * inc.y * d, 0});
  }
  if (eng::SceneObject* extreme = extremeForeground.Get()) {
    extreme->GetTransform().SetLocalPosition({-kNearGainX * c.x * flip, kExtremeRestY - kExtremeGainY * d, 0});
  }
}

// ---- contacts -------------------------------------------------------------------------------

void LevelManager::OnTriggerEnter(eng::Collider& other) {
  if (!other.CompareTag(tags::kPlayer)) return;
  // Once per segment: the trigger switches itself off.
  if (eng::Collider* own = myCollider.Get()) own->SetEnabled(false);
  Relay(Enemies, kStopResting);
}

// ---- set-up messages ---------------------------------------------------------------------------

void LevelManager::FlipLevel() {
  // Meant to run once: the segment's scale is set to -1, but the cans negate whatever scale they
  // have, so a second call would leave them mirrored.
  GetTransform().SetLocalScale({-1, 1, 1});
  flipValue = -1;
  flipped = true;
  // Cans are mirrored back so that they read the right way round.
  for (const auto& can : QTC) {
    if (!can) continue;
    eng::Transform& t = can->GetTransform();
    eng::Vector3 scale = t.LocalScale();
    scale.x = -scale.x;
    t.SetLocalScale(scale);
  }
  Relay(Enemies, kFlipEnemy, extraItems);
  // Tunnel ends and path nodes belong to the enemies; they mirror themselves on these calls.
  for (const auto& end : tunnels) {
    if (eng::SceneObject* o = end.Get()) o->SendMessage(msg::kFlipTunnel);
  }
  for (const auto& node : transporterEdges) {
    if (eng::SceneObject* o = node.Get()) o->SendMessage(msg::kFlipEdge);
  }
  if (eng::CompositeCollider* platforms = platformSlidingValues.Get()) {
    platforms->vertexDistance = kMirroredPlatformDistance;
    platforms->offsetDistance = kMirroredPlatformDistance;
  }
  if (eng::TextMesh* sign = levelText.Get()) {
    // The sign's own -1 cancels the segment's and keeps the letters readable. A top-left sign
    // becomes middle-right; one with another alignment becomes middle-left.
    sign->Object().GetTransform().SetLocalScale({-1, 1, 1});
    sign->SetAlignment(sign->GetAlignment() == eng::TextMesh::kTopLeft ? eng::TextMesh::kMiddleRight
                                                                         : eng::TextMesh::kMiddleLeft);
  }
}

// Drops the reference without touching the object: from then on CheckPortal and DisablePortal find
// no door and leave it as it is.
void LevelManager::RemovePortal() { portal = eng::ObjectRef(); }

// Easy shows the very easy and easy sets, normal the easy set alone, and another stored mode, hard
// included, the hard set. Each set is switched both on and off, so a call after a mode change
// gives the right mix. An object listed in two sets follows the later call.
void LevelManager::ActivateLevelManager() {
  const std::string mode = Read(keys::kGameMode);
  const bool easy = mode == "easy";
  const bool normal = mode == "normal";
  SetAll(veryEasyElements, easy);
  SetAll(easyElements, easy || normal);
  SetAll(hardElements, !easy && !normal);
}

// ---- relayed messages ----------------------------------------------------------------------------

void LevelManager::Relay(const std::vector<eng::ObjectRef>& targets, eng::Name message, const eng::Arg& arg) {
  for (const auto& ref : targets) {
    if (eng::SceneObject* target = ref.Get()) target->BroadcastMessage(message, arg);
  }
}

void LevelManager::PauseAudio() {
  Relay(Enemies, msg::kPauseAudio);
  Relay(hardElements, msg::kPauseAudio);
  Relay(easyElements, msg::kPauseAudio);
}

void LevelManager::UnpauseAudio() {
  Relay(Enemies, msg::kUnpauseAudio);
  Relay(hardElements, msg::kUnpauseAudio);
  Relay(easyElements, msg::kUnpauseAudio);
}

void LevelManager::RefreshEnemies() { Relay(Enemies, msg::kRefreshRequest); }

void LevelManager::EnemyDefeated() { Relay(Enemies, msg::kEnemyDefeated); }

// Picks enemies by exact object name and hands them resetPosition; the rest of the list gets no
// message.
void LevelManager::PlayerEnteredPortal() {
  for (const auto& ref : Enemies) {
    eng::SceneObject* target = ref.Get();
    if (target == nullptr) continue;
    if (target->GetName() == "ape" || target->GetName() == "plantTrap") {
      target->BroadcastMessage(msg::kResetNow, resetPosition);
    }
  }
}

// ---- the bonus portal ------------------------------------------------------------------------

void LevelManager::GotQTC() {
  ++cansCollected;
  CheckPortal();
}

void LevelManager::GotEnemy() {
  ++enemiesDefeated;
  CheckPortal();
}

// The mode is read at each check and picks the pair of totals; easy and normal differ in cans but
// share the enemy total. An unknown mode opens nothing here, whereas ActivateLevelManager gives it
// the hard set. With 5 cans and 3 enemies required, the door opens on the report that brings the
// counts to exactly 5 and 3.
void LevelManager::CheckPortal() {
  const std::string mode = Read(keys::kGameMode);
  int cans = 0, enemies = 0;
  if (mode == "easy") {
    cans = totalCansInLevelVeryEasy;
    enemies = totalEnemiesInLevelEasy;
  } else if (mode == "normal") {
    cans = totalCansInLevelEasy;
    enemies = totalEnemiesInLevelEasy;
  } else if (mode == "hard") {
    cans = totalCansInLevelHard;
    enemies = totalEnemiesInLevelHard;
  } else {
    return;
  }
  // Both counts must match at the same moment: a can too many keeps the portal shut.
  if (cansCollected != cans || enemiesDefeated != enemies) return;
  eng::SceneObject* door = portal.Get();
  if (door == nullptr) return;
  // The door is opened before the controller is looked up, so a missing controller costs the
  // message and not the portal.
  door->SetActive(true);
  GameController* controller = gc.Get();
  if (controller == nullptr) return;
  if (ShowGeneralMessage* box = controller->showGeneralMessageShorter.Get()) box->ShowMessage("PORTAL OPENED!", true);
}

void LevelManager::DisablePortal() {
  if (eng::SceneObject* door = portal.Get()) door->SetActive(false);
}

// ---- path graph gating ----------------------------------------------------------------------------

void LevelManager::UpdateTransporterConnection(const std::vector<eng::Vector3>& nodeInfo, bool connectionOn) {
  // The graph is held weakly, so locking it keeps it alive for this call; when it is already gone
  // the request is dropped.
  std::shared_ptr<eng::PathGraph> graph = myPathGraph.graph.lock();
  if (!graph) return;
  for (const eng::Vector3& link : nodeInfo) {
    // Whole-number parts, fraction dropped.
    const int a = static_cast<int>(link.x), b = static_cast<int>(link.y), kind = static_cast<int>(link.z);
    // x is the start node, y the end node and z the kind: (3, 7, 2) gates 3->7 and 7->3, while (3,
    // 7, 1) gates 3->7 alone. A node linked to itself is skipped.
    if (a == b) continue;
    // An unknown connection is logged and the loop goes on, so one bad link in the scene data does
    // not block the others.
    auto gate = [&](int from, int to) {
      const bool known = connectionOn ? graph->EnableConnection(from, to) : graph->DisableConnection(from, to);
      if (!known) {
        eng::Log::Warning(Object().GetName() + ": electricity link " + std::to_string(from) + "->" +
                          std::to_string(to) + " names no connection of the segment's path graph");
      }
    };
    gate(a, b);
    if (kind == 2) gate(b, a);
    // The path nodes keep flags of their own; the segment's graph object sets them.
    if (eng::SceneObject* graphObject = Object().FindChild("pathGraph")) {
      graphObject->SendMessage(msg::kGatePathNodes, eng::Vector3(static_cast<float>(a), static_cast<float>(b),
                                                                  connectionOn ? 1.0f : 0.0f));
    }
  }
}

// ---- bonus-room sign texts ---------------------------------------------------------------------------

void LevelManager::SendOutMessage(int theID) {
  GameController* controller = gc.Get();
  if (controller == nullptr) return;
  if (theID < 0 || static_cast<size_t>(theID) >= textMessageInfo.size()) {
    eng::Log::Warning(Object().GetName() + ": sign id " + std::to_string(theID) + " has no text (textMessageInfo has " +
                      std::to_string(textMessageInfo.size()) + ")");
    return;
  }
  if (ShowGeneralMessage* box = controller->showGeneralMessage.Get()) {
    box->ShowMessage(textMessageInfo[static_cast<size_t>(theID)], false);
  }
}

void LevelManager::HideMessage() {
  GameController* controller = gc.Get();
  if (controller == nullptr) return;
  if (ShowGeneralMessage* box = controller->showGeneralMessage.Get()) box->HideMessage();
}

// ---- the level's end ---------------------------------------------------------------------------------

void LevelManager::ShowExit() {
  // A repeated message stops here, so LevelCompleted is not called again by this segment.
  if (levelComplete) return;
  if (GameController* controller = gc.Get()) controller->LevelCompleted();
  levelComplete = true;
  if (exitBarrier) exitBarrier->SetActive(true);
}

void LevelManager::ExitLevel() {
  GameController* controller = gc.Get();
  // exitedLevel is set only when a controller exists, so a call that comes without one is not used
  // up and a later call can still end the game.
  if (controller == nullptr || exitedLevel) return;
  exitedLevel = true;
  controller->GameOver();
}

// ---- signs and flicker --------------------------------------------------------------------------

std::string LevelManager::LevelSignText(float segmentY) {
  // Signs count down with height: y = 0 is i = 0 and gives "Level 8", y = 196 is i = 7 and gives
  // "Level 1". Other heights, such as 30 or 224, give an empty string. The exact comparison works
  // because these multiples of 28 are whole numbers that a float holds exactly; a segment placed
  // slightly off gets no text.
  for (int i = 0; i < kSignCount; ++i) {
    if (segmentY == kSegmentHeight * static_cast<float>(i)) return "Level " + std::to_string(kSignCount - i);
  }
  return {};
}

void LevelManager::WriteLevelSign() {
  // levelText is dereferenced below without a check, relying on OnStart to call this only for a
  // sign that is set. An empty result leaves the scene's own text in place.
  const std::string text = LevelSignText(GetTransform().Position().y);
  if (!text.empty()) levelText->text = text;
}

// On the first showing OnEnable starts this before OnStart has found gc, hence the wait at the
// top. The text is copied from the HUD clock each frame, so the sign has no timer of its own that
// could drift. Once gameWon is seen, both signs get "Deactivated" and the routine ends.
eng::Routine LevelManager::BossTimerSign() {
  while (!gc) co_await eng::NextFrame{};
  while (true) {
    GameController* controller = gc.Get();
    if (controller == nullptr) co_return;
    std::string text;
    if (controller->gameWon) {
      text = "Deactivated";
    } else {
      eng::HudLabel* clock = controller->timeText.Get();
      text = "in " + (clock ? clock->text : std::string());
    }
    for (eng::TextMesh* sign : {bossTimerText.Get(), bossTimerTextShadow.Get()}) {
      if (sign) sign->text = text;
    }
    if (controller->gameWon) co_return;
    co_await eng::NextFrame{};
  }
}

// Not a coroutine itself: it hands back the shared routine, which takes the tilemap list by value,
// so later changes to the field do not reach a flicker already running.
eng::Routine LevelManager::HighlightFlicker() { return RunHighlightFlicker(tilemapHighlights, backgroundTilemap); }

}  // namespace fk
