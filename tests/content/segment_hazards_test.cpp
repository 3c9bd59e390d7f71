// The hazards and enemies of the shipped segments meet the real Fuzzlet in its world scene: a
// drip's stream and a falling-lava trap hurt it, a squished Glommer drops a gem it can take and
// lets the next Glommer of its chain in, mirrored as its segment is; each segment's bonus portal
// opens in every mode.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "common/shipped_segment.h"
#include "common/shipped_worlds.h"
#include "common/space_cat_zap.h"
#include "common/whole_game.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/headless_audio_backend.h"
#include "enemies/enemy_shooter.h"
#include "enemies/enemy_spout_shooter.h"
#include "enemies/glommer.h"
#include "enemies/sand_worm.h"
#include "enemies/space_cat.h"
#include "enemies/tunnel_controller.h"
#include "level_objects/breakable_block.h"
#include "level_objects/falling_lava.h"
#include "level_objects/falling_object.h"
#include "level_objects/lava_drip.h"
#include "level_objects/reward_controller.h"
#include "platform/core/engine.h"
#include "platform/platformer/character_core.h"
#include "play/game_controller.h"
#include "play/level_manager.h"
#include "play/send_general_message.h"
#include "play/show_general_message.h"

namespace {

using fktest::ShippedSegment;

struct Case {
  std::string name;
  bool flipped;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name << (c.flipped ? " mirrored" : ""); }
std::vector<Case> Cases(const std::string& world) {
  std::vector<Case> out;
  for (const std::string& n : fktest::ShippedSegments(world)) {
    for (bool flipped : {false, true}) out.push_back({n, flipped});
  }
  return out;
}
std::string CaseName(const ::testing::TestParamInfo<Case>& p) { return p.param.name + (p.param.flipped ? "_mirrored" : ""); }

class UndergroundHazards : public ::testing::TestWithParam<Case> {};
class UndergroundSpouts : public ::testing::TestWithParam<Case> {};

// The segments (both ways round) whose file places `templateName`.
std::vector<Case> CasesWith(const std::string& world, const std::string& templateName) {
  std::vector<Case> out;
  for (const Case& c : Cases(world)) {
    if (fktest::Places("LEVELS/" + world + "/segments/" + c.name, templateName)) out.push_back(c);
  }
  return out;
}

// Standing on the ledge under a drip, the Fuzzlet is hit by its stream within one cycle; a step
// and a half aside it is not.
TEST_P(UndergroundHazards, TheDripsStreamReachesItsLedgeAndHurtsTheFuzzletUnderIt) {
  ShippedSegment s("Underground", GetParam().name, fktest::SegmentInFirstSlot(GetParam().flipped));
  ASSERT_NE(s.segment, nullptr);
  const std::vector<eng::SceneObject*> drips = s.Instances("hazards", "lavaDrip");
  ASSERT_FALSE(drips.empty()) << "no drip";
  s.Only("lavaDrip");
  for (eng::SceneObject* drip : drips) {
    const auto* d = drip->GetComponent<fk::LavaDrip>();
    const eng::Vector3 source = drip->GetTransform().Position();
    const eng::Vector3 under{source.x, source.y - d->flowLength, 0};
    const int health = s.game.gc->playerHealth;
    bool beside = false;
    for (float dx : {1.5f, -1.5f}) {
      s.StandAt({under.x + dx, under.y + 0.1f, 0}, 20);
      if (s.Grounded() && std::abs(s.game.PlayerAt().y - under.y) < 0.1f) {
        beside = true;
        break;
      }
    }
    EXPECT_TRUE(beside) << "a ledge beside the stream's end";
    EXPECT_FALSE(s.RunFramesUntil(300, [&] { return s.game.gc->playerHealth < health; })) << "hurt beside the stream";
    s.StandAt({under.x, under.y + 0.1f, 0});
    EXPECT_TRUE(s.RunFramesUntil(300, [&] { return s.game.gc->playerHealth < health; })) << "the stream at x " << under.x;
  }
}

// Breaking the block under a falling-lava trap takes its plug out: the lava falls onto the
// block's ledge, hurts the Fuzzlet standing there, then sinks away.
TEST_P(UndergroundHazards, BreakingTheBlockReleasesTheLavaAboveItOntoTheFuzzlet) {
  ShippedSegment s("Underground", GetParam().name, fktest::SegmentInFirstSlot(GetParam().flipped));
  ASSERT_NE(s.segment, nullptr);
  const std::vector<eng::SceneObject*> traps = s.Instances("hazards", "fallingLavaTrap");
  ASSERT_EQ(traps.size(), 1u);
  eng::SceneObject* lava = traps[0]->FindChild("fallingLava");
  ASSERT_NE(lava, nullptr);
  auto* falling = lava->GetComponent<fk::FallingLava>();
  const std::vector<eng::SceneObject*> blocks = s.Instances("breakables", "breakableBlock");
  ASSERT_EQ(blocks.size(), 1u);
  const eng::Vector3 block = blocks[0]->GetTransform().Position();
  EXPECT_NEAR(lava->GetTransform().Position().x, block.x, 0.01f) << "the lava hangs over the block";
  s.Only("fallingLavaTrap");
  s.engine.RunFrames(60);
  EXPECT_EQ(falling->status, fk::FallingLava::ObjectStatus::Loaded) << "held while the block stands";

  s.StandAt({block.x, block.y - 0.5f, 0});  // on the block's ledge, touching it
  const int health = s.game.gc->playerHealth;
  EXPECT_TRUE(s.RunFramesUntil(240, [&] { return s.game.gc->playerHealth < health; })) << "the falling lava hurts";
  EXPECT_TRUE(s.RunFramesUntil(240, [&] { return !lava->ActiveInHierarchy(); })) << "the lava sinks away";
  EXPECT_NEAR(lava->GetTransform().Position().y, falling->landingPoint - 1, 0.05f);
  EXPECT_NEAR(falling->landingPoint, block.y, 0.01f) << "it lands on the block's ledge";
}

// A spout shooter throws bouncing shots along its ledge that hurt the Fuzzlet; squished from
// above it drops three rewards from the scene's pool, which the Fuzzlet takes together.
TEST_P(UndergroundSpouts, ASpoutShooterThrowsShotsThatHurtAndDropsRewardsWhenSquished) {
  ShippedSegment s("Underground", GetParam().name, fktest::SegmentInFirstSlot(GetParam().flipped));
  ASSERT_NE(s.segment, nullptr);
  const std::vector<eng::SceneObject*> spouts = s.Instances("enemies", "spoutShooter");
  ASSERT_EQ(spouts.size(), 1u);
  s.Only("none");
  s.Group("enemies")->SetActive(true);
  for (eng::SceneObject* e : s.Group("enemies")->Children()) e->SetActive(e == spouts[0]);
  auto* spout = spouts[0]->GetComponent<fk::EnemySpoutShooter>();
  const eng::Vector3 at = spouts[0]->GetTransform().Position();
  const float ahead = spout->projectileSpeed > 0 ? 1.0f : -1.0f;
  const int health = s.game.gc->playerHealth;
  s.StandAt({at.x + 1.2f * ahead, at.y - 0.4f, 0});
  EXPECT_TRUE(s.RunFramesUntil(360, [&] { return s.game.gc->playerHealth < health; })) << "a shot reaches the Fuzzlet on its ledge";
  s.engine.RunFrames(90);  // the damage period ends
  EXPECT_EQ(s.SquishAndTakeRewards(at, [&] { return !spouts[0]->ActiveInHierarchy(); }), 30) << "three yellow gems";
}

INSTANTIATE_TEST_SUITE_P(Shipped, UndergroundHazards, ::testing::ValuesIn(Cases("Underground")), CaseName);
INSTANTIATE_TEST_SUITE_P(Shipped, UndergroundSpouts, ::testing::ValuesIn(CasesWith("Underground", "spoutShooter")), CaseName);

// A Glommer squished from above throws a gem the Fuzzlet can take, and the next Glommer of its
// chain pops in where it stood, facing and ranging as its segment is mirrored.
TEST_P(UndergroundHazards, ASquishedGlommerDropsAGemAndLetsTheNextOfItsChainIn) {
  ShippedSegment s("Underground", GetParam().name, fktest::SegmentInFirstSlot(GetParam().flipped));
  ASSERT_NE(s.segment, nullptr);
  s.Only("none");
  s.Group("enemies")->SetActive(true);
  s.engine.RunFrames(40);  // the first of a chain pops in when its segment starts
  eng::SceneObject* enemies = s.Group("enemies");
  ASSERT_NE(enemies, nullptr);
  eng::SceneObject* first = enemies->Children().front();
  auto* glommer = first->GetComponent<fk::Glommer>();
  ASSERT_NE(glommer, nullptr);
  auto* chain = first->GetComponent<fk::NextGlommer>();
  eng::SceneObject* next = chain ? chain->nextGlommer.Get() : nullptr;
  if (next) {
    EXPECT_FALSE(next->ActiveSelf()) << "the next of the chain waits";
  }

  const eng::Vector3 body = glommer->enemyObject->GetTransform().Position();
  s.StandAt({body.x, body.y + 2.5f, 0});
  const int gems = s.game.gc->gemsCollected;
  ASSERT_TRUE(s.RunFramesUntil(120, [&] { return glommer->status == fk::Glommer::EnemyStatus::squished; })) << "squished";
  eng::SceneObject* gem = nullptr;
  ASSERT_TRUE(s.RunFramesUntil(240, [&] { return (gem = s.RestingGem()) != nullptr; })) << "the squish threw a gem that landed";
  s.StandAt(gem->GetTransform().Position());
  EXPECT_TRUE(s.RunFramesUntil(60, [&] { return s.game.gc->gemsCollected > gems; })) << "the gem is taken";
  s.engine.RunFrames(1);  // a frame first, gone or not: what follows counts from it
  EXPECT_TRUE(s.RunFramesUntil(119, [&] { return !first->ActiveInHierarchy(); })) << "the squished Glommer is gone";

  if (!next) return;
  ASSERT_TRUE(next->ActiveSelf()) << "the next Glommer pops in";
  s.game.player->SetActive(false);  // out of its way: it stays home
  s.engine.RunFrames(60);
  auto* following = next->GetComponent<fk::Glommer>();
  EXPECT_EQ(following->mirrored, GetParam().flipped);
  EXPECT_NEAR(following->enemyObject->GetTransform().Position().x, body.x, 0.01f) << "where the first stood";
  EXPECT_NEAR(next->GetTransform().LossyScale().x, 1, 0.01f) << "popped in to full size, unmirrored in the world";
  EXPECT_LT(following->rangeLeft->GetTransform().Position().x, following->rangeRight->GetTransform().Position().x);
}

class CanyonHazards : public ::testing::TestWithParam<Case> {};

// A worm patrolling its ledge crawls into its tunnel end while the Fuzzlet stands at the mate,
// comes out of the mate and patrols the mate's ledge, between that end's range edges.
TEST_P(CanyonHazards, AWormDivesIntoItsTunnelAndLeavesTheMateNearerTheFuzzlet) {
  ShippedSegment s("Canyon", GetParam().name, fktest::SegmentInFirstSlot(GetParam().flipped));
  ASSERT_NE(s.segment, nullptr);
  s.Only("none");
  s.Group("enemies")->SetActive(true);
  const std::vector<eng::SceneObject*> ends = s.Instances("enemies", "tunnelEnd");
  ASSERT_EQ(ends.size(), 2u);
  ASSERT_EQ(s.lm->tunnels.size(), 2u);
  for (eng::SceneObject* end : ends) {
    auto* t = end->GetComponent<fk::TunnelController>();
    ASSERT_TRUE(t->Paired());
    ASSERT_EQ(t->tunnelMate.Get(), end == ends[0] ? ends[1] : ends[0]);
    const float left = t->edgeLeft->GetTransform().Position().x, right = t->edgeRight->GetTransform().Position().x;
    EXPECT_LT(left, end->GetTransform().Position().x) << "the left edge is on the world's left";
    EXPECT_GT(right, end->GetTransform().Position().x);
  }
  const std::vector<eng::SceneObject*> worms = s.Instances("enemies", "sandworm");
  ASSERT_EQ(worms.size(), 2u);
  auto* worm = worms[0]->GetComponentInChildren<fk::SandWorm>();
  ASSERT_NE(worm, nullptr);
  // The worm's own tunnel end is the one on its ledge.
  const eng::Vector3 home = worm->GetTransform().Position();
  eng::SceneObject* own = std::abs(ends[0]->GetTransform().Position().y - home.y) < 0.01f ? ends[0] : ends[1];
  eng::SceneObject* mate = own == ends[0] ? ends[1] : ends[0];
  const eng::Vector3 exit = mate->GetTransform().Position();
  s.StandAt({exit.x, exit.y - 0.4f, 0});
  bool sawExit = false;
  ASSERT_TRUE(s.RunFramesUntil(720, [&] {
    sawExit = sawExit || worm->status == fk::SandWorm::EnemyStatus::exitingHole;
    if (worm->status == fk::SandWorm::EnemyStatus::exitingHole) s.StandAt({exit.x, exit.y - 0.4f, 0});
    return sawExit && worm->status == fk::SandWorm::EnemyStatus::patrolling;
  })) << "the worm did not come out of its mate (status " << static_cast<int>(worm->status) << ")";
  EXPECT_NEAR(worm->GetTransform().Position().y, exit.y, 0.01f) << "on the mate's ledge";
  // It patrols there between the mate's edges, whatever the Fuzzlet does.
  s.game.player->SetActive(false);
  auto* t = mate->GetComponent<fk::TunnelController>();
  const float left = t->edgeLeft->GetTransform().Position().x, right = t->edgeRight->GetTransform().Position().x;
  for (int f = 0; f < 600; ++f) {
    s.engine.RunFrame();
    const eng::Vector3 p = worm->GetTransform().Position();
    ASSERT_GT(p.x, left - 0.01f) << "frame " << f;
    ASSERT_LT(p.x, right + 0.01f) << "frame " << f;
    ASSERT_NEAR(p.y, exit.y, 0.01f);
  }
}

// Breaking the block under a boulder trap releases the boulder onto the block's ledge: it hurts
// the Fuzzlet standing there and stays as a platform.
TEST_P(CanyonHazards, BreakingTheBlockDropsTheBoulderAboveItOntoTheFuzzlet) {
  ShippedSegment s("Canyon", GetParam().name, fktest::SegmentInFirstSlot(GetParam().flipped));
  ASSERT_NE(s.segment, nullptr);
  s.Only("fallingBlockTrap");
  const std::vector<eng::SceneObject*> traps = s.Instances("hazards", "fallingBlockTrap");
  ASSERT_EQ(traps.size(), 1u);
  eng::SceneObject* boulder = traps[0]->FindChild("fallingBlock");
  auto* falling = boulder->GetComponent<fk::FallingObject>();
  const std::vector<eng::SceneObject*> blocks = s.Instances("breakables", "breakableBlock");
  ASSERT_EQ(blocks.size(), 1u);
  const eng::Vector3 block = blocks[0]->GetTransform().Position();
  s.engine.RunFrames(60);
  EXPECT_EQ(falling->status, fk::FallingObject::ObjectStatus::Loaded);
  s.StandAt({block.x, block.y - 0.5f, 0});
  const int health = s.game.gc->playerHealth;
  EXPECT_TRUE(s.RunFramesUntil(240, [&] { return s.game.gc->playerHealth < health; })) << "the boulder hurts";
  EXPECT_TRUE(s.RunFramesUntil(120, [&] { return falling->status == fk::FallingObject::ObjectStatus::Idle; }));
  EXPECT_NEAR(boulder->GetTransform().Position().y, block.y, 0.01f) << "landed on the block's ledge";
  EXPECT_EQ(boulder->GetTag(), "Platforms");
}

// A spike trap springs every few seconds: it hurts the Fuzzlet standing on it, not one beside it.
TEST_P(CanyonHazards, ASpikeTrapHurtsTheFuzzletOnItOnlyWhileItsSpikesAreUp) {
  ShippedSegment s("Canyon", GetParam().name, fktest::SegmentInFirstSlot(GetParam().flipped));
  ASSERT_NE(s.segment, nullptr);
  s.Only("spikeTrap");
  const std::vector<eng::SceneObject*> traps = s.Instances("hazards", "spikeTrap");
  ASSERT_EQ(traps.size(), 1u);
  const eng::Vector3 at = traps[0]->GetTransform().Position();
  const int health = s.game.gc->playerHealth;
  s.StandAt({at.x + 1.3f, at.y + 0.1f, 0}, 10);
  ASSERT_TRUE(s.Grounded()) << "a ledge beside the trap";
  EXPECT_FALSE(s.RunFramesUntil(240, [&] { return s.game.gc->playerHealth < health; })) << "hurt beside the spikes";
  s.StandAt({at.x, at.y + 0.1f, 0});
  EXPECT_TRUE(s.RunFramesUntil(240, [&] { return s.game.gc->playerHealth < health; })) << "the spikes at x " << at.x;
}

INSTANTIATE_TEST_SUITE_P(Shipped, CanyonHazards, ::testing::ValuesIn(Cases("Canyon")), CaseName);

// An info sign in a segment writes to the play scene's message box while the Fuzzlet stands
// at it, and the box goes away when it walks off.
class SegmentSigns : public ::testing::TestWithParam<const char*> {};

TEST_P(SegmentSigns, ASignShowsItsTextInTheSceneMessageBoxWhileTheFuzzletStandsAtIt) {
  const std::string world = GetParam();
  int signs = 0;
  for (const std::string& name : fktest::ShippedSegments(world)) {
    ShippedSegment s(world, name, fktest::SegmentInFirstSlot(false));
    ASSERT_NE(s.segment, nullptr);
    s.Only("none");
    for (eng::SceneObject* sign : s.Instances("signs", "infoSign")) {
      ++signs;
      auto* info = sign->GetComponent<fk::SendGeneralMessage>();
      fk::ShowGeneralMessage* box = s.game.gc->showGeneralMessage.Get();
      ASSERT_NE(box, nullptr);
      // The sign's text writes each line break as a backslash and an "n".
      std::string shown;
      for (size_t i = 0; i < info->message.size(); ++i) {
        const bool lineBreak = info->message[i] == '\\' && i + 1 < info->message.size() && info->message[i + 1] == 'n';
        shown += lineBreak ? '\n' : info->message[i];
        if (lineBreak) ++i;
      }
      s.StandAt(sign->GetTransform().Position() + eng::Vector3(0, 0.1f, 0), 30);
      EXPECT_EQ(box->theText->text, shown) << name;
      EXPECT_TRUE(box->background->ActiveSelf()) << name;
      s.StandAt(sign->GetTransform().Position() + eng::Vector3(0, 8, 0), 40);
      EXPECT_FALSE(box->background->ActiveSelf()) << name << ": hidden once the Fuzzlet has gone";
    }
  }
  EXPECT_GE(signs, 3) << "signs in the first segments a player meets";
}

INSTANTIATE_TEST_SUITE_P(Shipped, SegmentSigns, ::testing::Values("Underground", "Canyon"));

// In every mode a segment's portal opens when its enemies are defeated and the last of the
// mode's cans is taken, not before, and the Fuzzlet that walks into it is taken to a bonus room.
struct PortalCase {
  std::string world;
  Case segment;
};
void PrintTo(const PortalCase& c, std::ostream* os) { *os << c.world << " "; PrintTo(c.segment, os); }
class SegmentPortal : public ::testing::TestWithParam<PortalCase> {};

TEST_P(SegmentPortal, OpensInEveryModeWithTheModesCansAndLeadsIntoABonusRoom) {
  const PortalCase& c = GetParam();
  for (const char* mode : {"easy", "normal", "hard"}) {
    ShippedSegment s(c.world, c.segment.name, fktest::SegmentInFirstSlot(c.segment.flipped, mode));
    ASSERT_NE(s.segment, nullptr);
    fk::LevelManager* lm = s.lm;
    ASSERT_TRUE(lm->portal) << mode;
    eng::SceneObject* portal = lm->portal.Get();
    const bool hard = std::string(mode) == "hard";
    const int enemies = hard ? lm->totalEnemiesInLevelHard : lm->totalEnemiesInLevelEasy;
    // A Spaceship segment's cat is caught by its own barrier once the cans are taken; the other
    // worlds' enemies stand in as defeated (their defeats are played in their own tests).
    fk::SpaceCat* cat = s.segment->GetComponentInChildren<fk::SpaceCat>();
    if (cat != nullptr) {
      s.Only("electricityBarrier");
      for (eng::SceneObject* e : s.Group("enemies")->Children()) e->SetActive(e == &cat->Object());
      s.Group("enemies")->SetActive(true);
      EXPECT_EQ(enemies, 1) << mode << ": the cat counts, the shooters do not";
    } else {
      s.Only("none");
      if (c.world != "Jungle") {
        EXPECT_EQ(enemies, static_cast<int>(lm->Enemies.size())) << mode << ": every enemy it lists counts";
      }
      for (int i = 0; i < enemies; ++i) lm->GotEnemy();
    }
    int cans = 0;
    for (const auto& can : lm->QTC) {
      if (!can->ActiveInHierarchy()) continue;
      EXPECT_FALSE(portal->ActiveSelf()) << mode << ": open before the last can";
      s.StandAt(can->GetTransform().Position() - eng::Vector3(0, 0.5f, 0), 3);
      ++cans;
    }
    EXPECT_EQ(cans, std::string(mode) == "easy" ? lm->totalCansInLevelVeryEasy : hard ? lm->totalCansInLevelHard
                                                                                       : lm->totalCansInLevelEasy)
        << mode;
    EXPECT_GT(cans, 0) << mode;
    if (cat != nullptr) {
      EXPECT_FALSE(portal->ActiveSelf()) << mode << ": shut while the cat is still to catch";
      ASSERT_TRUE(fktest::ZapCat(s.engine, *cat)) << mode << ": the barrier catches the cat";
      ASSERT_TRUE(portal->ActiveSelf()) << mode << ": opened by the catch";
    }
    ASSERT_TRUE(portal->ActiveSelf()) << mode << ": opened by the last can";
    s.StandAt(portal->GetTransform().Position() - eng::Vector3(0, 0.8f, 0));
    EXPECT_TRUE(s.RunFramesUntil(240, [&] { return s.game.gc->bonusRoomActive; })) << mode << ": the portal leads into a room";
  }
}

std::vector<PortalCase> PortalCases() {
  std::vector<PortalCase> out;
  for (const char* world : {"Underground", "Canyon", "Jungle", "Spaceship"}) {
    for (const Case& c : Cases(world)) out.push_back({world, c});
  }
  return out;
}
INSTANTIATE_TEST_SUITE_P(Shipped, SegmentPortal, ::testing::ValuesIn(PortalCases()),
                         [](const ::testing::TestParamInfo<PortalCase>& p) {
                           return p.param.world + "_" + p.param.segment.name + (p.param.segment.flipped ? "_mirrored" : "");
                         });

// Each gem that an Underground or Canyon segment holds chimes once as the Fuzzlet takes it.
TEST(SegmentGems, EachGemOfASegmentChimesAsItIsTaken) {
  for (const char* world : {"Underground", "Canyon"}) {
    for (const std::string& name : fktest::ShippedSegments(world)) {
      ShippedSegment s(world, name, fktest::SegmentInFirstSlot(false, "easy"));
      ASSERT_NE(s.segment, nullptr);
      s.Only("none");
      auto& backend = dynamic_cast<eng::HeadlessAudioBackend&>(eng::AudioSystem::Current()->Backend());
      int gems = 0;
      for (fk::RewardController* gem : s.segment->GetComponentsInChildren<fk::RewardController>(false)) {
        if (gem->Object().GetName().rfind("gem", 0) != 0) continue;
        const int before = backend.Starts("pickupGem");
        s.StandAt(gem->GetTransform().Position() - eng::Vector3(0, 0.3f, 0), 3);
        EXPECT_EQ(backend.Starts("pickupGem"), before + 1) << name << " " << gem->Object().GetName();
        ++gems;
      }
      EXPECT_GT(gems, 0) << name;
    }
  }
}

// A shooter of the Spaceship's run, squished from above, drops rewards the Fuzzlet can take.
TEST(SpaceshipRewards, ASquishedShooterDropsRewardsFromTheScenePool) {
  fktest::Game game;
  game.Load("06 spaceship", 41);
  game.engine.RunFrames(5);
  fk::EnemyShooter* shooter = nullptr;
  for (const auto& segment : game.gc->levelObjectsArray) {
    if (segment && !shooter) shooter = segment->GetComponentInChildren<fk::EnemyShooter>();
  }
  ASSERT_NE(shooter, nullptr);
  for (const auto& segment : game.gc->levelObjectsArray) {
    if (segment && segment->FindChild("hazards")) segment->FindChild("hazards")->SetActive(false);
  }
  const eng::Vector3 at = shooter->GetTransform().Position();
  eng::SceneObject* self = &shooter->Object();
  game.player->GetTransform().SetPosition({at.x, at.y + 1.8f, 0});
  for (int f = 0; f < 120 && self->ActiveInHierarchy(); ++f) game.engine.RunFrame();
  ASSERT_FALSE(self->ActiveInHierarchy()) << "squished";
  const std::vector<eng::SceneObject*> rewards = fktest::WaitingRewards(game.engine);
  ASSERT_EQ(rewards.size(), 3u);
  const int gems = game.gc->gemsCollected;
  game.player->GetTransform().SetPosition(rewards.back()->GetTransform().Position());
  game.engine.RunFrames(10);
  EXPECT_EQ(game.gc->gemsCollected, gems + 30);
}

}  // namespace
