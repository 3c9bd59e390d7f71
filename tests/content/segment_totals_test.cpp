// Every shipped segment's enemy totals for its bonus portal are the enemies that can reach its
// level manager's count in that mode: squished Glommers and sand worms, Apes fed to a plant
// trap, SpaceCats caught by an electricity barrier. Shooters never count, and neither does a
// sonic hit, so a total that counts them (or misses one of the others) leaves the portal shut
// for good, since the counts must equal the totals.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/shipped_worlds.h"
#include "common/whole_game.h"
#include "enemies/ape.h"
#include "enemies/ape_backup.h"
#include "enemies/glommer.h"
#include "enemies/sand_worm.h"
#include "enemies/space_cat.h"
#include "level_objects/electricity_controller.h"
#include "platform/core/engine.h"
#include "play/level_manager.h"

namespace {

using fktest::kWorlds;
using fktest::WorldInfo;

// Whether `o` is switched off by one of the segment's difficulty sets (other inactive objects,
// such as the later Glommers of a chain, still come into play).
bool OutOfMode(const eng::SceneObject* o, const fk::LevelManager& lm) {
  for (const eng::SceneObject* p = o; p != nullptr; p = p->Parent()) {
    if (p->ActiveSelf()) continue;
    for (const auto* set : {&lm.veryEasyElements, &lm.easyElements, &lm.hardElements}) {
      for (const auto& ref : *set) {
        if (ref.Get() == p) return true;
      }
    }
  }
  return false;
}

// The enemies of the placed segment that can report a defeat to `lm` in the active mode.
int Countable(eng::SceneObject& segment, const fk::LevelManager& lm, std::vector<std::string>& why) {
  int n = 0;
  auto mine = [&](const auto* c) { return c->lm.Get() == &lm && !OutOfMode(&c->Object(), lm); };
  for (const auto* g : segment.GetComponentsInChildren<fk::Glommer>(true)) n += mine(g) ? 1 : 0;
  for (const auto* w : segment.GetComponentsInChildren<fk::SandWorm>(true)) n += mine(w) ? 1 : 0;
  // An Ape counts only when a plant trap can eat it; a cat only when a barrier can catch it.
  for (const auto* a : segment.GetComponentsInChildren<fk::Ape>(true)) {
    if (!mine(a)) continue;
    if (a->plantTraps.empty()) why.push_back(a->Object().GetName() + " has no plant trap to be fed to");
    else ++n;
  }
  for (const auto* a : segment.GetComponentsInChildren<fk::Ape_Backup>(true)) n += mine(a) ? 1 : 0;
  const bool zappers = !segment.GetComponentsInChildren<fk::ElectricityController>(true).empty();
  for (const auto* c : segment.GetComponentsInChildren<fk::SpaceCat>(true)) {
    if (!mine(c)) continue;
    if (!zappers) why.push_back(c->Object().GetName() + " has no barrier to be caught by");
    else ++n;
  }
  return n;
}

class SegmentTotals : public ::testing::TestWithParam<WorldInfo> {};

TEST_P(SegmentTotals, EachModesEnemyTotalIsWhatCanBeDefeatedInThatMode) {
  const WorldInfo& w = GetParam();
  fktest::Game game;
  game.Load(w.scene, w.level);
  game.engine.RunFrames(2);
  const std::vector<std::string> files = fktest::SegmentFiles(w.world);
  ASSERT_FALSE(files.empty());
  for (const std::string& file : files) {
    eng::SceneObject* source = game.engine.LoadTemplate(std::string("LEVELS/") + w.world + "/" + file);
    ASSERT_NE(source, nullptr) << file;
    for (const char* mode : {"easy", "normal", "hard"}) {
      game.platform.Stores().Encrypted().SetString("gameMode", mode);
      eng::SceneObject* segment = game.engine.Instantiate(source, {0, 500, 0});
      segment->SendMessage("ActivateLevelManager");
      auto* lm = segment->GetComponent<fk::LevelManager>();
      ASSERT_NE(lm, nullptr) << file;
      std::vector<std::string> why;
      const int countable = Countable(*segment, *lm, why);
      const int total = std::string(mode) == "hard" ? lm->totalEnemiesInLevelHard : lm->totalEnemiesInLevelEasy;
      EXPECT_EQ(total, countable) << w.world << "/" << file << " in \"" << mode << "\"";
      for (const std::string& reason : why) ADD_FAILURE() << w.world << "/" << file << ": " << reason;
      game.engine.Destroy(segment);
      game.engine.RunFrames(1);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, SegmentTotals, ::testing::ValuesIn(kWorlds),
                         [](const ::testing::TestParamInfo<WorldInfo>& p) { return std::string(p.param.world); });

}  // namespace
