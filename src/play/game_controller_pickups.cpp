// GameController: pickups, score, gem ejection, hits, segment progress with its lava steps, the
// lava climb, and the HUD feedback that goes with them.

#include <array>

#include "common/message_names.h"
#include "common/mission_task_type.h"
#include "common/stored_keys.h"
#include "common/tween_ids.h"
#include "platform/core/log.h"
#include "platform/hud/hud_system.h"
#include "platform/tween/tween.h"
#include "play/camera_controller.h"
#include "play/camera_controller_vertical.h"
#include "play/game_controller.h"
#include "play/show_general_message.h"

namespace fk {

namespace {

constexpr int kCansPerHealth = 5;
constexpr int kFullHealthGems = 50;
constexpr int kPoolCycle = 10;  // gem pools and floating texts wrap after 10 whatever their length

// Floating pickup texts.
constexpr float kPointsTextSeconds = 1.0f;
constexpr float kPointsTextPopSeconds = 0.75f;
constexpr float kPointsTextStartScale = 0.2f;

// Icon shakes.
constexpr float kShakeSeconds = 0.5f;
constexpr float kShakeStrength = 20;
constexpr int kShakeVibrato = 30;
constexpr float kShakeRandomness = 90;
constexpr float kShakeLabelScale = 2;

// Heart flash and damage vignette.
constexpr float kHeartFlashSeconds = 0.33f;
constexpr float kVignetteHigh = 0.6f, kVignetteLow = 0.3f, kVignetteStepSeconds = 0.1f;
constexpr int kVignetteSteps = 7;
constexpr float kLoseMenuAfterDeathSeconds = 1.0f;

// Segments and lava.
constexpr float kSegmentHeight = 28;
constexpr float kLavaStepFrom = 21, kLavaStepTo = 13, kLavaStepSeconds = 2;
constexpr float kLavaStepScale = 2;
constexpr float kLavaClimbPerStep = 0.03f;
constexpr float kLavaMaxTrail = 2;
constexpr int kSpaceshipLevelCodes = 40;
const eng::Vector2 kLavaCameraShake{0.5f, 30};

struct Pickup {
  const char* name;
  int gems;  // 0: a food can
  const char* text;
  eng::ObjectRef GameController::*flashGroup;  // the pool that flashes where it was picked up
};
// Rows are matched on the scene object's exact name, so a renamed or suffixed object counts as no
// pickup. A row with 0 gems takes the food can path; the other rows add their gems value.
constexpr std::array<Pickup, 5> kPickups{{{"QTC_hanging", 0, "+1 QTC", &GameController::collectQTCGroup},
                                          {"gemRed", 1, "+1 GEM", &GameController::collectGemGroupRed},
                                          {"gemGreen", 2, "+2 GEMS", &GameController::collectGemGroupGreen},
                                          {"gemBlue", 5, "+5 GEMS", &GameController::collectGemGroupBlue},
                                          {"gemYellow", 10, "+10 GEMS", &GameController::collectGemGroupYellow}}};

const eng::Name kShowLoseMenu("ShowLoseMenu");
const eng::Name kDieNow("DieNow");

void SetLabel(const eng::Ref<eng::HudLabel>& label, int value) {
  if (eng::HudLabel* l = label.Get()) l->text = std::to_string(value);
}
void SetLabelOn(const eng::ObjectRef& object, int value) {
  if (eng::SceneObject* o = object.Get()) {
    if (auto* label = o->GetComponent<eng::HudLabel>()) label->text = std::to_string(value);
  }
}
void Tint(eng::SceneObject* object, eng::Color colour) {
  if (object == nullptr) return;
  if (auto* widget = object->GetComponent<eng::HudWidget>()) widget->SetColor(colour);
}
int Next(int index) { return (index + 1) % kPoolCycle; }

const eng::Color kRed{1, 0, 0, 1};
const eng::Color kGreen{0, 1, 0, 1};

}  // namespace

// ---- score and pickups --------------------------------------------------------------------------

void GameController::AddToScore(int newValue) {
  const int added = newValue * scoreFactor;
  score += added;
  SubmitMissionItem(MissionTaskType::CollectPoints, added);
  SetLabel(scoreText, score);
}

void GameController::SubmitMissionItem(MissionTaskType type, int amount) {
  if (Missions* missions = missionsScript.Get()) missions->SubmitMissionItem(type, amount);
}

// The item's name picks the table row; then come the flash, the counters, the floating text and
// the icon shake. A dead reference or an unknown name leaves before anything changes, so nothing
// is counted for it.
void GameController::AddCollectedItem(eng::ObjectRef item) {
  eng::SceneObject* object = item.Get();
  if (object == nullptr) return;
  const Pickup* pickup = nullptr;
  for (const Pickup& p : kPickups) {
    if (object->GetName() == p.name) pickup = &p;
  }
  if (pickup == nullptr) return;
  Missions* missions = missionsScript.Get();
  const eng::Vector3 at = object->GetTransform().Position();
  if (eng::SceneObject* flash = (this->*(pickup->flashGroup)).Get()) {
    flash->SendMessage(msg::kCollectingQTC, eng::Vector3(at.x, at.y, 0));
  }

  if (pickup->gems == 0) {
    ++qtcCollected;
    if (missions) missions->SubmitMissionItem(MissionTaskType::CollectQTC, 1);
    if (qtcCollected == kCansPerHealth) {
      ++playerHealth;
      ShowGeneralMessage* shortBox = showGeneralMessageShorter.Get();
      // Health is raised first and clamped after. With a maximum of 3, going from 2 to 3 shows the
      // health message, while 3 becomes 4, falls back to 3 and pays 50 gems. Those gems are stored
      // but not submitted to the CollectGems task.
      if (playerHealth > playerHealthMax) {
        playerHealth = playerHealthMax;
        if (shortBox) shortBox->ShowMessage("FULL HEALTH, +50 GEMS!", true);
        gemsCollected += kFullHealthGems;
        SetLabelOn(gemTextObject, gemsCollected);
        Write(keys::kGems, gemsCollected);
      } else if (shortBox) {
        shortBox->ShowMessage("+1 HEALTH INCREASE!", true);
      }
      SetLabel(healthText, playerHealth);
      // Cleared before qtcText is written below, so the label shows 0 after the fifth can, not 5.
      qtcCollected = 0;
    }
    SetLabel(qtcText, qtcCollected);
    // The player's pickup sound joins here once the player exists.
  } else {
    gemsCollected += pickup->gems;
    if (missions) missions->SubmitMissionItem(MissionTaskType::CollectGems, pickup->gems);
    // The total is stored at each gem pickup; the visible label follows further down, when
    // ShakeGemIcon rewrites it.
    Write(keys::kGems, gemsCollected);
  }

  // The next floating pickup text, over the object.
  currentPointsText = Next(currentPointsText);
  const size_t slot = static_cast<size_t>(currentPointsText);
  // The index cycles through 10 slots even if the scene supplies fewer labels. A pickup that lands
  // on an absent slot shows no text but still counts.
  if (slot < pointsText.size()) {
    if (eng::HudLabel* label = pointsText[slot].Get()) {
      label->Object().SetActive(true);
      if (eng::Camera* camera = myCamera.Get()) {
        eng::Hud::PlaceOverWorld(label->Object(), object->GetTransform().Position(), *camera);
      }
      label->text = pickup->text;
      StartRoutine(UpdatePointsText(item, currentPointsText));
    }
  }
  if (pickup->gems == 0) {
    ShakeFoodIcon();
  } else {
    ShakeGemIcon(true);
  }
}

// Pops the label from 0.2 to full size, keeps it over the item for 1 s and then hides it.
// thisPoint indexes pointsText unchecked, so the caller has to test it first, as AddCollectedItem
// does.
eng::Routine GameController::UpdatePointsText(eng::ObjectRef pointsObject, int thisPoint) {
  eng::Ref<eng::HudLabel> label = pointsText[static_cast<size_t>(thisPoint)];
  if (eng::HudLabel* l = label.Get()) {
    l->Object().GetTransform().SetLocalScale({kPointsTextStartScale, kPointsTextStartScale, 1});
    eng::Tween::Scale(&l->Object(), eng::Vector3(1, 1, 1), kPointsTextPopSeconds).SetEase(eng::Ease::OutElastic);
  }
  const float end = eng::Time::time() + kPointsTextSeconds;
  while (eng::Time::time() < end) {
    // References are resolved again after each wait, since the label, the item or the camera may
    // be destroyed between frames. If the item goes, the text stays at its last place until its
    // time is up.
    eng::HudLabel* l = label.Get();
    eng::SceneObject* followed = pointsObject.Get();
    eng::Camera* camera = myCamera.Get();
    if (l && followed && camera) eng::Hud::PlaceOverWorld(l->Object(), followed->GetTransform().Position(), *camera);
    co_await eng::NextFrame{};
  }
  if (eng::HudLabel* l = label.Get()) l->Object().SetActive(false);
}

// Takes the next gem of the chosen pool instead of creating one, so the eleventh spawn of a colour
// moves and reuses the gem of the first. Types 0 to 3 are red, green, blue and yellow, and both
// arrays must keep that order.
void GameController::SpawnGem(int gemType, eng::Vector3 startPos, int direction) {
  std::vector<eng::Ref<eng::BoxCollider>>* pools[] = {&redGemObject, &greenGemObject, &blueGemObject, &yellowGemObject};
  int* indices[] = {&currentRedGem, &currentGreenGem, &currentBlueGem, &currentYellowGem};
  if (gemType < 0 || gemType > 3) {
    eng::Log::Error("gameController: SpawnGem with gem type " + std::to_string(gemType) + " (0 to 3)");
    return;
  }
  int& index = *indices[gemType];
  index = Next(index);
  const auto& pool = *pools[gemType];
  eng::BoxCollider* gem = static_cast<size_t>(index) < pool.size() ? pool[static_cast<size_t>(index)].Get() : nullptr;
  if (gem == nullptr) {
    eng::Log::Error("gameController: gem pool " + std::to_string(gemType) + " has no gem " + std::to_string(index));
    return;
  }
  eng::SceneObject& object = gem->Object();
  object.SetActive(true);
  object.GetTransform().SetPosition(startPos);
  object.SendMessage(msg::kAnimateGem, direction, eng::SendOptions::RequireReceiver);
}

void GameController::AddEnemiesHit(eng::Vector2 enemyPos) {
  if (squishEnemyFlash) squishEnemyFlash->GetTransform().SetPosition({enemyPos.x, enemyPos.y, 0});
  if (eng::ParticleSystem* particles = squishEnemyParticle.Get()) particles->Play();
}

// ---- hits on the player -----------------------------------------------------------------------------

void GameController::AddPlayerHit() {
  // A player dies once, and a decided level stays as it ended.
  if (playerHealth <= 0 || OutcomeDecided()) return;
  undamaged = false;
  --playerHealth;
  // The flashing starts on the drop to exactly 1; the routine ends by itself once health leaves 1,
  // so nothing here has to stop it.
  if (playerHealth == 1) StartRoutine(FlashHealthIcon());
  ShakeHealthIcon(true);
  SetLabel(healthText, playerHealth);
  eng::SceneObject* player = playerObject.Get();
  if (damageSmoke && player) {
    damageSmoke->GetTransform().SetPosition(player->GetTransform().Position());
    damageSmoke->SetActive(true);
  }
  if (playerHealth <= 0) {
    playerLost_ = true;
    StopFollowCamera();
    SendToPlayer(kDieNow);
    Invoke(kShowLoseMenu, kLoseMenuAfterDeathSeconds);
  }

  // The damage pulse; the last tween, created last, leaves the vignette at 0.
  eng::Tween::Value(this, 0.0f, kVignetteHigh, kVignetteStepSeconds, &GameController::UpdateVignette);
  // Odd steps fall from 0.6 to 0.3 and even ones rise back. Each is delayed by i * 0.1 s so that
  // it starts where the one before ends: step 1 at 0.1 s, step 7 at 0.7 s.
  for (int i = 1; i <= kVignetteSteps; ++i) {
    const bool down = i % 2 == 1;
    eng::Tween::Value(this, down ? kVignetteHigh : kVignetteLow, down ? kVignetteLow : kVignetteHigh,
                      kVignetteStepSeconds, &GameController::UpdateVignette)
        .SetDelay(kVignetteStepSeconds * static_cast<float>(i));
  }
  eng::Tween::Value(this, kVignetteHigh, 0.0f, kVignetteStepSeconds, &GameController::UpdateVignette)
      .SetDelay(kVignetteStepSeconds * kVignetteSteps)
      .SetEase(eng::Ease::InSine);
}

void GameController::StopFollowCamera() {
  if (VerticalGameplay) {
    if (Camera_Controller_Vertical* camera = cameraScriptVertical.Get()) camera->SetEnabled(false);
  } else if (Camera_Controller* camera = cameraScript.Get()) {
    camera->SetEnabled(false);
  }
}

void GameController::UpdateVignette(float newVal) {
  if (eng::PostProcessVolume* volume = postProcessVolume.Get()) volume->GetVignette().SetIntensity(newVal);
}

// Alternates red and white every 0.33 s while health is exactly 1. A change of health is seen at
// the next wake-up, after which the heart settles on red for death or white for recovery.
eng::Routine GameController::FlashHealthIcon() {
  bool red = true;
  while (playerHealth == 1) {
    if (eng::HudSprite* heart = heartBG.Get()) heart->SetColor(red ? kRed : eng::Color::White());
    red = !red;
    co_await eng::WaitSeconds{kHeartFlashSeconds};
  }
  if (eng::HudSprite* heart = heartBG.Get()) heart->SetColor(playerHealth <= 0 ? kRed : eng::Color::White());
}

// ---- icon shakes ----------------------------------------------------------------------------------

void GameController::Shake(eng::SceneObject* icon, eng::SceneObject* scaled, eng::SceneObject* tinted, bool red,
                           void (GameController::*stop)()) {
  if (icon) {
    eng::Tween::ShakePosition(icon, kShakeSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness, false, true);
  }
  if (scaled) {
    // The label jumps to double size and shrinks back over the shake's 0.5 s. The stop callback
    // hangs on this tween, so the icon's position and the tint are reset when the scaling ends;
    // without a scaled object no reset is scheduled.
    scaled->GetTransform().SetLocalScale({kShakeLabelScale, kShakeLabelScale, 1});
    eng::Tween::Scale(scaled, eng::Vector3(1, 1, 1), kShakeSeconds).SetEase(eng::Ease::InOutSine).OnComplete(this, stop);
  }
  Tint(tinted, red ? kRed : kGreen);
}

void GameController::ShakeHealthIcon(bool redColor) {
  SetLabel(healthText, playerHealth);
  Shake(healthIcon.Get(), healthTextObject.Get(), healthTextObject.Get(), redColor, &GameController::StopShakeHealthIcon);
}
void GameController::ShakeFoodIcon() {
  Shake(foodIcon.Get(), foodTextObject.Get(), foodTextObject.Get(), false, &GameController::StopShakeFoodIcon);
}
// The flag is the reverse of the one in the health, sonic attack and shield shakes: true means
// green, so it is negated for Shake, which expects red.
void GameController::ShakeGemIcon(bool greenColor) {
  SetLabelOn(gemTextObject, gemsCollected);
  Shake(gemIcon.Get(), gemTextObject.Get(), gemTextObject.Get(), !greenColor, &GameController::StopShakeGemIcon);
}
// The object that grows and the one that changes colour are given separately:
// sonicAttackTextObject is scaled, while the tint goes to the label's own object.
// StopShakeSonicAttackIcon has to whiten that same object.
void GameController::ShakeSonicAttackIcon(bool redColor) {
  SetLabel(sonicAttackText, sonicAttackCount);
  eng::HudLabel* label = sonicAttackText.Get();
  Shake(sonicAttackIcon.Get(), sonicAttackTextObject.Get(), label ? &label->Object() : nullptr, redColor,
        &GameController::StopShakeSonicAttackIcon);
}
void GameController::ShakeShieldIcon(bool redColor) {
  SetLabel(shieldText, shieldCount);
  eng::HudLabel* label = shieldText.Get();
  eng::SceneObject* object = label ? &label->Object() : nullptr;
  Shake(shieldIcon.Get(), object, object, redColor, &GameController::StopShieldIcon);
}

namespace {
// Puts the icon back at local zero, so a shaken icon needs to rest at its parent's origin; one
// laid out elsewhere would jump there after its first shake.
void StopShake(eng::SceneObject* icon, eng::SceneObject* tinted) {
  if (icon) icon->GetTransform().SetLocalPosition({0, 0, 0});
  Tint(tinted, eng::Color::White());
}
}  // namespace

void GameController::StopShakeHealthIcon() { StopShake(healthIcon.Get(), healthTextObject.Get()); }
void GameController::StopShakeFoodIcon() { StopShake(foodIcon.Get(), foodTextObject.Get()); }
void GameController::StopShakeGemIcon() { StopShake(gemIcon.Get(), gemTextObject.Get()); }
void GameController::StopShakeSonicAttackIcon() {
  eng::HudLabel* label = sonicAttackText.Get();
  StopShake(sonicAttackIcon.Get(), label ? &label->Object() : nullptr);
}
void GameController::StopShieldIcon() {
  eng::HudLabel* label = shieldText.Get();
  StopShake(shieldIcon.Get(), label ? &label->Object() : nullptr);
}

// ---- segment progress and lava ---------------------------------------------------------------------

void GameController::UpdateLevelSegments(int updatedSegment) {
  const int n = updatedSegment;
  // Progress only goes up: a repeated or lower segment is ignored, so falling back and climbing
  // again does not replay the lava step. Reports during a bonus room are dropped and do not
  // advance levelStatus.
  if (n <= levelStatus || bonusRoomActive) return;
  levelStatus = n;
  auto show = [&](int index) {
    if (index >= 0 && static_cast<size_t>(index) < levelObjectsArray.size() && levelObjectsArray[static_cast<size_t>(index)]) {
      levelObjectsArray[static_cast<size_t>(index)]->SetActive(true);
    }
  };
  // Index 2 is what n + 1 would give too; the early return keeps the first segment free of the
  // lava step and of hiding.
  if (n == 1) {
    show(2);
    return;
  }
  show(n + 1);
  if (!bossLevel) {
    eng::SceneObject* lava = lavaLayer.Get();
    if (lava == nullptr) {
      HideOldLevel(n - 2);
      return;
    }
    // For n = 3 the base is 84: the lava is placed at 63 and rises to 71 in 2 s, whatever height
    // it had before.
    const float y = kSegmentHeight * static_cast<float>(n);
    lava->GetTransform().SetPosition({0, y - kLavaStepFrom, 1});
    eng::Tween::MoveY(lava, y - kLavaStepTo, kLavaStepSeconds).SetEase(eng::Ease::OutSine).SetId(tween_ids::kLavaStep);
    const int old = n - 2;
    // The segment two below is hidden when this 2 s scaling ends, so it stays in view while the
    // lava rises. The index is captured by value because this function has returned by then.
    eng::Tween::Scale(lava, eng::Vector3(kLavaStepScale, kLavaStepScale, kLavaStepScale), kLavaStepSeconds)
        .OnComplete(this, [this, old] { HideOldLevel(old); });
  } else if (gameActive) {
    HideOldLevel(n - 2);
  }
}

void GameController::HideOldLevel(int oldLevel) {
  // Only segments below the player go: never the top piece (the last entry), nor a segment at
  // or above the one the player has reached.
  const int topPiece = static_cast<int>(levelObjectsArray.size()) - 1;
  // levelStatus is read at the time of hiding, not when the hide was scheduled. With levelStatus
  // at 3, indices 0 and 1 may go; an empty array gives a topPiece of -1 and hides nothing.
  auto hide = [&](int index) {
    if (index >= 0 && index < topPiece && index <= levelStatus - 2 && levelObjectsArray[static_cast<size_t>(index)]) {
      levelObjectsArray[static_cast<size_t>(index)]->SetActive(false);
    }
  };
  // The Spaceship world keeps one more segment below the player.
  if (activeWorld < kSpaceshipLevelCodes) {
    // Reaching segment 3 passes oldLevel 1 and hides index 1; reaching 2 passes 0 and hides index
    // 0 together with baseLevel.
    hide(oldLevel);
    if (oldLevel == 0 && baseLevel) baseLevel->SetActive(false);
  } else if (oldLevel > 0) {
    // One step later than in the other worlds: oldLevel 1 hides index 0 here, and oldLevel 0 hides
    // just baseLevel.
    hide(oldLevel - 1);
  } else if (oldLevel == 0 && baseLevel) {
    baseLevel->SetActive(false);
  }
}

void GameController::RaiseLavaNow() {
  // Keeps a second climb routine from starting beside the first, which would add its own rise on
  // each physics step.
  if (lavaRising) return;
  if (ShowGeneralMessage* shortBox = showGeneralMessageShorter.Get()) shortBox->HideMessage();
  StartRoutine(RaiseLava(true));
}

eng::Routine GameController::RaiseLava(bool shakeCamera) {
  if (shakeCamera) {
    if (eng::SceneObject* camera = eng::Find(eng::Camera::kMainCameraName)) {
      camera->SendMessage(msg::kShakeCamera, kLavaCameraShake, eng::SendOptions::RequireReceiver);
    }
  }
  lavaRising = true;
  while (gameActive) {
    // The lava waits while play is in a bonus room.
    if (bonusRoomActive) {
      // The wait before continue is essential: without a suspension the loop would spin inside
      // this step and never hand control back.
      co_await eng::NextPhysicsStep{};
      continue;
    }
    eng::SceneObject* lava = lavaLayer.Get();
    if (lava == nullptr) co_return;
    // The lambda holds a raw pointer, so it is used only before the wait; after it, lavaLayer is
    // resolved again.
    auto rise = [lava](float by) {
      eng::Vector3 local = lava->GetTransform().LocalPosition();
      local.y += by;
      lava->GetTransform().SetLocalPosition(local);
    };
    rise(kLavaClimbPerStep);
    co_await eng::NextPhysicsStep{};
    if (bonusRoomActive) continue;  // the room opened meanwhile: the player is not in the run
    lava = lavaLayer.Get();
    eng::SceneObject* player = playerObject.Get();
    if (lava == nullptr || player == nullptr) co_return;
    // The height of the player above the lava in world units. With the player at 30 and the lava
    // at 25, d is 5 and the lava is lifted by 3 to 28, so a fast climber cannot leave it more than
    // 2 behind. The world difference is added to the local height, which fits as long as the
    // lava's parent is not scaled or rotated.
    const float d = player->GetTransform().Position().y - lava->GetTransform().Position().y;
    if (d > kLavaMaxTrail) {
      eng::Vector3 local = lava->GetTransform().LocalPosition();
      local.y += d - kLavaMaxTrail;
      lava->GetTransform().SetLocalPosition(local);
    }
    eng::SceneObject* death = deathPoint.Get();
    // A player already dead (or a level already decided) is not taken a second time.
    const bool alive = playerHealth > 0 && !OutcomeDecided();
    if (alive && death && death->GetTransform().Position().y > player->GetTransform().Position().y) {
      // Health is set to 1, not 0, because AddPlayerHit returns at once for a player with none
      // left. Its decrement then brings 1 to 0 and runs the usual death steps, however much health
      // there was.
      playerHealth = 1;
      AddPlayerHit();
      gameActive = false;
      player->SendMessage(msg::kDeathByRisingLava, {}, eng::SendOptions::RequireReceiver);
    }
  }
}

}  // namespace fk
