#pragma once
// A block that breaks when the player touches it: it uncovers a hidden section, puffs smoke and
// throws gems, then switches itself off once the smoke and particles are done.

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"
#include "platform/render/tilemap.h"
#include "play/level_manager.h"

namespace fk {

class BreakableBlock : public eng::Component {
 public:
  static constexpr int kNoGem = 999;

  eng::ObjectRef hiddenSection;
  eng::ObjectRef hiddenSectionTurnOn, hiddenSectionTurnOn2;
  eng::Ref<eng::TilemapRenderer> hiddenTerrain;
  eng::ObjectRef smoke;
  std::vector<eng::Ref<eng::ParticleSystem>> particles;
  eng::Ref<eng::AudioSource> myAudio;
  std::vector<int> spawnGemsDirection;  // ejection direction per gem; kNoGem skips the entry
  std::vector<int> spawnGemsValue;      // gem colour index per entry
  eng::ObjectRef spawnPosition;
  eng::Ref<LevelManager> lm;  // its game controller spawns the gems

  void BreakBlockNow();
  void DisableNow();

  void OnTriggerEnter(eng::Collider& other) override;

  FK_COMPONENT(BreakableBlock)

 private:
  void SpawnGems();
  bool broken_ = false;
  bool breaking_ = false;
};

}  // namespace fk
