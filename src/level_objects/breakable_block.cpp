/*
 * Turns the player's touch into a one-time break. The trigger handler sets a flag and schedules
 * the break a moment later; the break swaps the hidden parts, starts the effects, schedules the
 * switch-off and throws the gems. breaking_ stops repeat touches and broken_ stops repeat breaks.
 * Nothing here clears either flag, so a block that is enabled again stays broken.
 */
#include "level_objects/breakable_block.h"

#include "common/tags.h"
#include "platform/core/log.h"
#include "play/game_controller.h"

namespace fk {

namespace {
const eng::Name kBreakBlockNow("BreakBlockNow");
const eng::Name kDisableNow("DisableNow");
constexpr float kBreakDelay = 0.01f;
constexpr float kDisableDelay = 1;  // lets the smoke and particles finish
}  // namespace

void BreakableBlock::Describe(eng::ClassBuilder<BreakableBlock>& c) {
  c.Field("hiddenSection", &BreakableBlock::hiddenSection)
      .Field("hiddenSectionTurnOn", &BreakableBlock::hiddenSectionTurnOn)
      .Field("hiddenSectionTurnOn2", &BreakableBlock::hiddenSectionTurnOn2)
      .Field("hiddenTerrain", &BreakableBlock::hiddenTerrain)
      .Field("smoke", &BreakableBlock::smoke)
      .Field("particles", &BreakableBlock::particles)
      .Field("myAudio", &BreakableBlock::myAudio)
      .Field("spawnGemsDirection", &BreakableBlock::spawnGemsDirection)
      .Field("spawnGemsValue", &BreakableBlock::spawnGemsValue)
      .Field("spawnPosition", &BreakableBlock::spawnPosition)
      .Field("lm", &BreakableBlock::lm)
      .Method("BreakBlockNow", &BreakableBlock::BreakBlockNow)
      .Method("DisableNow", &BreakableBlock::DisableNow);
}

void BreakableBlock::OnTriggerEnter(eng::Collider& other) {
  // Several touches before the break (two colliders, a re-entry) must not throw the gems twice.
  if (breaking_ || !other.Object().CompareTag(tags::kPlayer)) return;
  breaking_ = true;
  Invoke(kBreakBlockNow, kBreakDelay);
}

void BreakableBlock::BreakBlockNow() {
  if (broken_) return;
  broken_ = true;
  // Also set here because this method is public: after a direct call, a later touch must not
  // schedule another break.
  breaking_ = true;
  if (eng::SceneObject* o = hiddenSection.Get()) o->SetActive(false);
  if (eng::SceneObject* o = hiddenSectionTurnOn.Get()) o->SetActive(true);
  if (eng::SceneObject* o = hiddenSectionTurnOn2.Get()) o->SetActive(true);
  if (eng::TilemapRenderer* terrain = hiddenTerrain.Get()) terrain->SetEnabled(true);
  if (eng::SceneObject* o = smoke.Get()) o->SetActive(true);
  if (eng::AudioSource* audio = myAudio.Get()) {
    audio->Play();
  } else {
    eng::Log::Error("BreakableBlock on '" + Object().GetName() + "': myAudio is not set");
  }
  // Zero scale hides the block while its object stays active for the second until DisableNow.
  GetTransform().SetLocalScale({0, 0, 0});
  Invoke(kDisableNow, kDisableDelay);
  for (const auto& ref : particles) {
    if (eng::ParticleSystem* p = ref.Get()) p->Play();
  }
  SpawnGems();
}

void BreakableBlock::SpawnGems() {
  const std::string where = "BreakableBlock on '" + Object().GetName() + "': ";
  for (size_t i = 0; i < spawnGemsDirection.size(); ++i) {
    const int direction = spawnGemsDirection[i];
    // Tested before the size check, so a skipped entry needs no value. With directions {0, 999, 1}
    // and values {3, 4}, entry 0 spawns value 3, entry 1 is skipped and entry 2 logs an error.
    if (direction == kNoGem) continue;
    if (i >= spawnGemsValue.size()) {
      eng::Log::Error(where + "spawnGemsValue has no entry " + std::to_string(i) + "; gem skipped");
      continue;
    }
    LevelManager* manager = lm.Get();
    GameController* controller = manager ? manager->gc.Get() : nullptr;
    eng::SceneObject* at = spawnPosition.Get();
    // Checked only when a gem is due, so a block without gems can leave these unset. The same
    // references serve all entries, hence the return instead of a continue.
    if (controller == nullptr || at == nullptr) {
      eng::Log::Error(where + "gems need lm (with its game controller) and spawnPosition; gems skipped");
      return;
    }
    controller->SpawnGem(spawnGemsValue[i], at->GetTransform().Position(), direction);
  }
}

void BreakableBlock::DisableNow() { Object().SetActive(false); }

}  // namespace fk
