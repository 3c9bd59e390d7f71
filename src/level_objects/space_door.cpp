/*
 * Runs the doors, wall computers and spoken countdown of the spaceship levels. Flipping a
 * ComputerSwitch either moves its SpaceDoor and tells the cat, or toggles the electricity
 * barriers; a SpaceDoorCloser shuts the door once the player touches its trigger. Doors slide by
 * tweens, while their collider switches at the start of the slide. PrepForGameTime collects the
 * barriers and the cat, and looks for a door if the scene set none, so it belongs before the first
 * flip. ComputerCountdown works apart from the doors and polls the GameController's clock label
 * each frame during play.
 */
#include "level_objects/space_door.h"

#include <charconv>

#include "common/message_names.h"
#include "common/tags.h"
#include "platform/core/log.h"
#include "platform/hud/hud_widget.h"
#include "platform/tween/tween.h"

namespace fk {

namespace {
// These match the Method names in ComputerSwitch::Describe; Invoke, InvokeRepeating and
// CancelInvoke are given the method by name, so a rename has to be made in both places.
const eng::Name kTurnLightRed("TurnLightRed");
const eng::Name kFindEditorDoor("FindEditorDoor");
constexpr float kRedAfter = 0.3f;
const eng::Color kGreen{0, 1, 0, 1};
const eng::Color kRed{1, 0, 0, 0.65f};

}  // namespace

// ---- door ----------------------------------------------------------------------------------

void SpaceDoor::Describe(eng::ClassBuilder<SpaceDoor>& c) {
  c.Field("myCollider", &SpaceDoor::myCollider)
      .Field("openPosition", &SpaceDoor::openPosition)
      .Field("closedPosition", &SpaceDoor::closedPosition)
      .Field("finalLevel", &SpaceDoor::finalLevel)
      .Field("lm", &SpaceDoor::lm)
      .Field("shadow", &SpaceDoor::shadow)
      .Field("myAudio", &SpaceDoor::myAudio)
      .Field("doorOpenSound", &SpaceDoor::doorOpenSound)
      .Field("doorCloseSound", &SpaceDoor::doorCloseSound)
      .Method("OpenDoor", &SpaceDoor::OpenDoor)
      .Method("CloseDoor", &SpaceDoor::CloseDoor)
      .Method("PlayerClosesDoor", &SpaceDoor::PlayerClosesDoor)
      .Method("ShadowOn", &SpaceDoor::ShadowOn);
}

void SpaceDoor::OpenDoor() {
  // The way is free as soon as the slide starts, so the player need not wait for the half second
  // it takes.
  if (eng::Collider* c = myCollider.Get()) c->SetEnabled(false);
  eng::SetActive(shadow, false);
  // A closing slide still under way would pull x the other way at the same time, so it is stopped
  // first. CloseDoor does the same with the opening slide.
  closeTween_.Kill();
  openTween_ = finalLevel ? eng::Tween::LocalMoveX(&Object(), openPosition, 0.5f)
                          : eng::Tween::MoveX(&Object(), OpenWorldX(), 0.5f);
  openTween_.SetEase(eng::Ease::InBack);
  eng::PlayOneShot(myAudio.Get(), doorOpenSound);
}

float SpaceDoor::OpenWorldX() const {
  // openPosition is a world x of the segment as placed; a mirrored segment opens to the mirror side.
  const LevelManager* manager = lm.Get();
  if (manager == nullptr || !manager->flipped) return openPosition;
  // Reflects x about the segment's centre: with the segment at x = 10 and openPosition 13, the
  // mirrored door opens to 2 * 10 - 13 = 7.
  return 2 * manager->GetTransform().Position().x - openPosition;
}

// Moves the player out of the way before the collider turns solid, then slides shut in local x.
// The shadow returns only when the slide completes. Without a level manager, player or collider
// the push is skipped and the door still shuts.
void SpaceDoor::CloseDoor() {
  LevelManager* manager = lm.Get();
  eng::SceneObject* player = manager ? manager->player.Get() : nullptr;
  eng::Collider* collider = myCollider.Get();
  if (player && collider) {
    // Push a player standing in the doorway out above or below the door.
    const float d = collider->GetTransform().Position().y;
    float y = player->GetTransform().Position().y;
    // With the door at y = 10, a player from 10 up to but not including 11.5 is sent 11.75, and
    // one above 6 and up to 10 is sent 5.5.
    if (d <= y && y < d + 1.5f) player->SendMessage(msg::kAdjustPlayer, d + 1.75f);
    // Read again because the message may have moved the player. A player at exactly the door's
    // height fits both ranges, and the fresh value keeps one who was just lifted from being sent
    // down as well.
    y = player->GetTransform().Position().y;
    if (d - 4 < y && y <= d) player->SendMessage(msg::kAdjustPlayer, d - 4.5f);
  }
  if (collider) collider->SetEnabled(true);
  openTween_.Kill();
  eng::PlayOneShot(myAudio.Get(), doorCloseSound);
  closeTween_ = eng::Tween::LocalMoveX(&Object(), closedPosition, 0.25f);
  closeTween_.OnComplete(this, &SpaceDoor::ShadowOn);
}

// Only this path reports the enemy as defeated; a computer that shuts the door calls CloseDoor
// directly, so the cat closing it does not count as a defeat.
void SpaceDoor::PlayerClosesDoor() {
  if (LevelManager* manager = lm.Get()) manager->EnemyDefeated();
  CloseDoor();
}

void SpaceDoor::ShadowOn() { eng::SetActive(shadow, true); }

void SpaceDoorCloser::Describe(eng::ClassBuilder<SpaceDoorCloser>& c) {
  c.Field("doorScript", &SpaceDoorCloser::doorScript).Field("contactmade", &SpaceDoorCloser::contactmade);
}

void SpaceDoorCloser::OnTriggerEnter(eng::Collider& other) {
  if (contactmade || !other.Object().CompareTag(tags::kPlayer)) return;
  // Latched before the door is called, so a second contact, for example from another player
  // collider, cannot report the defeat twice.
  contactmade = true;
  if (SpaceDoor* d = doorScript.Get()) d->PlayerClosesDoor();
  Object().SetActive(false);
}

// ---- computers -----------------------------------------------------------------------------

void ComputerSwitch::Describe(eng::ClassBuilder<ComputerSwitch>& c) {
  c.Field("engaged", &ComputerSwitch::engaged)
      .Field("isSwitcher", &ComputerSwitch::isSwitcher)
      .Field("bossComputer", &ComputerSwitch::bossComputer)
      .Field("electricityScripts", &ComputerSwitch::electricityScripts)
      .Field("totalElectricityCount", &ComputerSwitch::totalElectricityCount)
      .Field("electricityGroup", &ComputerSwitch::electricityGroup)
      .Field("door", &ComputerSwitch::door)
      .Field("catScript", &ComputerSwitch::catScript)
      .Field("lm", &ComputerSwitch::lm)
      .Field("lightSprite", &ComputerSwitch::lightSprite)
      .Field("redGlow", &ComputerSwitch::redGlow)
      .Field("greenGlow", &ComputerSwitch::greenGlow)
      .Field("bounceControl", &ComputerSwitch::bounceControl)
      .Field("myCollider", &ComputerSwitch::myCollider)
      .Field("myAudio", &ComputerSwitch::myAudio)
      .Method("FlipSwitch", &ComputerSwitch::FlipSwitch)
      .Method("PrepForGameTime", &ComputerSwitch::PrepForGameTime)
      .Method("DisableColliders", &ComputerSwitch::DisableColliders)
      .Method("EnableColliders", &ComputerSwitch::EnableColliders)
      .Method("TurnLightRed", &ComputerSwitch::TurnLightRed)
      .Method("FindEditorDoor", &ComputerSwitch::FindEditorDoor);
}

// Toggles engaged between 1 and -1. On a door computer each direction belongs to one side: the
// player can only go from 1 to -1 and others only from -1 to 1, and a refused flip returns before
// any sound, light or bounce. A switcher accepts both sides in both directions.
void ComputerSwitch::FlipSwitch(bool isPlayer) {
  if (engaged == 1) {
    if (!isSwitcher && !isPlayer) return;  // only the player opens a door
    if (eng::AudioSource* a = myAudio.Get()) a->Play();
    engaged = -1;
    TurnLightGreen();
    if (isSwitcher) {
      // A switcher flashes green and falls back to red after 0.3 s, whereas a door computer gets
      // no such call here and stays green while its door is open.
      Invoke(kTurnLightRed, kRedAfter);
    } else {
      if (SpaceDoor* d = door.Get()) d->OpenDoor();
      SetCatDoorOpen(true);
      if (bossComputer) {
        LevelManager* manager = lm.Get();
        GameController* controller = manager ? manager->gc.Get() : nullptr;
        if (controller == nullptr) {
          eng::Log::Error("ComputerSwitch on '" + Object().GetName() + "': a boss computer needs lm with its game controller");
        } else if (!controller->gameWon) {
          controller->GameWon();
        }
      }
    }
  } else {
    if (!isSwitcher && isPlayer) return;  // only the cat closes a door
    if (eng::AudioSource* a = myAudio.Get()) a->Play();
    engaged = 1;
    TurnLightGreen();
    Invoke(kTurnLightRed, kRedAfter);
    if (!isSwitcher) {
      if (SpaceDoor* d = door.Get()) d->CloseDoor();
      SetCatDoorOpen(false);
    }
  }
  if (isSwitcher) {
    // Both values are also scene fields and may disagree, so the smaller one bounds the loop.
    const int count = std::min(totalElectricityCount, static_cast<int>(electricityScripts.size()));
    for (int i = 0; i < count; ++i) {
      if (ElectricityController* e = electricityScripts[static_cast<size_t>(i)].Get()) e->ToggleElectricity();
    }
  }
  Bounce();
}

void ComputerSwitch::SetCatDoorOpen(bool open) {
  // The cat's UpdateDoor writes its doorOpen flag; by name, as the enemies link this library.
  static const eng::Name kUpdateDoor("UpdateDoor");
  if (eng::SceneObject* cat = catScript.Get()) cat->SendMessage(kUpdateDoor, open);
}

void ComputerSwitch::TurnLightGreen() {
  if (eng::SpriteRenderer* s = lightSprite.Get()) s->SetColor(kGreen);
  eng::SetActive(greenGlow, true);
  eng::SetActive(redGlow, false);
}

void ComputerSwitch::TurnLightRed() {
  if (eng::SpriteRenderer* s = lightSprite.Get()) s->SetColor(kRed);
  eng::SetActive(redGlow, true);
  eng::SetActive(greenGlow, false);
}

// Squash and stretch in three steps per axis. Each delay equals the time the earlier steps on that
// axis take (y: 0.1, 0.2; x: 0.125, 0.225), so the steps follow one another instead of fighting;
// change a duration and the later delays must change too. Both axes end at scale 1, after 0.325 s
// at the latest.
void ComputerSwitch::Bounce() {
  eng::SceneObject* b = bounceControl.Get();
  if (b == nullptr) return;
  eng::Tween::ScaleY(b, 0.75f, 0.1f).SetEase(eng::Ease::OutSine);
  eng::Tween::ScaleX(b, 1.1f, 0.125f).SetEase(eng::Ease::OutSine);
  eng::Tween::ScaleY(b, 1.1f, 0.1f).SetDelay(0.1f);
  eng::Tween::ScaleX(b, 0.75f, 0.1f).SetDelay(0.125f);
  eng::Tween::ScaleY(b, 1, 0.1f).SetDelay(0.2f).SetEase(eng::Ease::InOutSine);
  eng::Tween::ScaleX(b, 1, 0.1f).SetDelay(0.225f).SetEase(eng::Ease::InOutSine);
}

void ComputerSwitch::PrepForGameTime(eng::ObjectRef theCat) {
  electricityGroup = eng::Find("electricityGroup");
  electricityScripts.clear();
  totalElectricityCount = 0;
  if (eng::SceneObject* group = electricityGroup.Get()) {
    totalElectricityCount = group->ChildCount();
    for (int i = 0; i < group->ChildCount(); ++i) {
      // One entry per child, even when no controller is found in it, which keeps the list as long
      // as the count; FlipSwitch skips the null ones.
      electricityScripts.emplace_back(group->Child(i)->GetComponentInChildren<ElectricityController>(true));
    }
  }
  // The door may not exist yet at this point, so it is looked for ten times a second until
  // FindEditorDoor finds it and cancels the repeat.
  if (!isSwitcher && !door) InvokeRepeating(kFindEditorDoor, 0, 0.1f);
  catScript = theCat;
}

void ComputerSwitch::FindEditorDoor() {
  eng::SceneObject* editorDoor = eng::Find("doorEditor");
  if (editorDoor == nullptr) return;
  door = editorDoor->GetComponentInChildren<SpaceDoor>(true);
  CancelInvoke(kFindEditorDoor);
}

void ComputerSwitch::DisableColliders() {
  if (eng::Collider* c = myCollider.Get()) c->SetEnabled(false);
}

void ComputerSwitch::EnableColliders() {
  if (eng::Collider* c = myCollider.Get()) c->SetEnabled(true);
}

// ---- countdown voice -----------------------------------------------------------------------

void ComputerCountdown::Describe(eng::ClassBuilder<ComputerCountdown>& c) {
  c.Field("gc", &ComputerCountdown::gc)
      .Field("myAudio", &ComputerCountdown::myAudio)
      .Field("computerAudio", &ComputerCountdown::computerAudio)
      .Field("callOut", &ComputerCountdown::callOut)
      .Field("deactivatedAudio", &ComputerCountdown::deactivatedAudio)
      .Field("currentTimer", &ComputerCountdown::currentTimer);
}

// The last ten seconds map to themselves and longer marks go through the table: 7 gives 7, 90
// gives 17, 45 gives -1. Index 0 is never returned.
int ComputerCountdown::CallOutClip(int secondsLeft) {
  if (secondsLeft >= 1 && secondsLeft <= 10) return secondsLeft;
  static constexpr int kMarks[][2] = {{15, 11},  {20, 12},  {30, 13},  {40, 14},  {50, 15},  {60, 16},  {90, 17},
                                      {120, 18}, {150, 19}, {180, 20}, {210, 21}, {240, 22}, {270, 23}};
  for (const auto& m : kMarks) {
    if (m[0] == secondsLeft) return m[1];
  }
  return -1;
}

bool ComputerCountdown::ReadTimer() {
  GameController* controller = gc.Get();
  eng::HudLabel* label = controller ? controller->timeText.Get() : nullptr;
  if (label == nullptr) return false;
  const std::string& text = label->text;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be digits, with an optional minus sign: "90" is read as 90, while "1:30"
  // stops at the colon and is rejected. On failure currentTimer keeps its last value.
  if (ec != std::errc() || end != text.data() + text.size()) {
    eng::Log::Error("ComputerCountdown: timeText '" + text + "' is not a whole number");
    return false;
  }
  currentTimer = value;
  return true;
}

void ComputerCountdown::OnStart() {
  // CallOutClip returns up to 23 and Monitor indexes callOut without a check, so 24 flags must
  // exist before the routine starts.
  if (callOut.size() < 24) callOut.resize(24, false);
  ReadTimer();
  StartRoutine(Monitor());
}

eng::Routine ComputerCountdown::Monitor() {
  // The voice comes on with the final boss HUD, before the run is built and play begins: it
  // waits for play, or it would end before it had called out a single second.
  for (GameController* c = gc.Get(); c != nullptr && !c->gameActive && !c->gameWon; c = gc.Get()) {
    co_await eng::NextFrame{};
  }
  while (true) {
    GameController* controller = gc.Get();
    if (controller == nullptr || !controller->gameActive) break;
    if (ReadTimer()) {
      const int clip = CallOutClip(currentTimer);
      if (clip >= 0 && !callOut[static_cast<size_t>(clip)]) {
        // The label shows the same second for many frames, so the flag limits each clip to one
        // playing. It is set even when computerAudio has no such clip.
        callOut[static_cast<size_t>(clip)] = true;
        if (static_cast<size_t>(clip) < computerAudio.size()) eng::PlayOneShot(myAudio.Get(), computerAudio[static_cast<size_t>(clip)]);
      }
    }
    co_await eng::NextFrame{};
  }
  // Play can end by a win or otherwise; the closing line is spoken only after a win.
  GameController* controller = gc.Get();
  if (controller && controller->gameWon) eng::PlayOneShot(myAudio.Get(), deactivatedAudio);
}

}  // namespace fk
