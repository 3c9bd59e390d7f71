/*
 * Puts one segment template into a loaded world scene, in place of the segments the scene
 * assembled itself, and moves the player about in it. Place loads the scene, has ClearRun empty
 * it, then instantiates the segment, sends it its messages and sets segment and lm for later
 * calls. StandAt and RunFramesUntil move the player and the clock, and SquishAndTakeRewards chains
 * them with WaitingRewards.
 */
#include "common/shipped_segment.h"

#include <gtest/gtest.h>

#include "common/shipped_worlds.h"
#include "level_objects/reward_controller.h"
#include "level_objects/reward_pool_controller.h"
#include "platform/platformer/character_core.h"
#include "play/game_controller.h"
#include "play/level_manager.h"

namespace fktest {
namespace {

// A prefix test, since rfind may match only at index 0: "spikeTrap" accepts "spikeTrap (2)", and
// also any longer name with the same beginning.
bool MadeFrom(const eng::SceneObject& o, const std::string& templateName) { return o.GetName().rfind(templateName, 0) == 0; }

}  // namespace

void ClearRun(Game& game, const SegmentSetup& setup) {
  for (auto& s : game.gc->levelObjectsArray) {
    if (s) game.engine.Destroy(s.Get());
  }
  if (!setup.keepBase && game.gc->baseLevel) game.engine.Destroy(game.gc->baseLevel.Get());
  if (game.gc->lavaLayer) game.gc->lavaLayer->SetActive(false);
  if (!setup.tutorialDoors) {
    for (eng::SceneObject* door : game.engine.FindAllWithTag("Tutorial")) door->SetActive(false);
  }
  game.engine.RunFrames(1);
}

ShippedSegment::ShippedSegment(const std::string& world, const std::string& name, const SegmentSetup& setup) {
  // Place does the work because the ASSERT macros return from a void function and cannot stand in
  // a constructor. After a failed lookup segment is still null, so callers check it.
  Place(world, name, setup);
}

void ShippedSegment::Place(const std::string& world, const std::string& name, const SegmentSetup& setup) {
  const WorldInfo* w = WorldNamed(world);
  ASSERT_NE(w, nullptr) << "no world " << world;
  if (!setup.mode.empty()) game.platform.Stores().Encrypted().SetString("gameMode", setup.mode);
  game.Load(w->scene, w->level);
  // A failed ASSERT inside Load leaves only Load, so a missing controller has to be caught here
  // too.
  if (game.gc == nullptr) return;
  engine.RunFrames(2);
  ClearRun(game, setup);
  eng::SceneObject* source = engine.LoadTemplate("LEVELS/" + world + "/segments/" + name);
  ASSERT_NE(source, nullptr) << world << " " << name;
  segment = engine.Instantiate(source, {0, 0, 0}, game.gc->mainGameplayObject.Get());
  // The flip and the portal's removal are sent before ActivateLevelManager, so both are asked for
  // by the time the level manager is activated.
  if (setup.flipped) segment->SendMessage("FlipLevel");
  if (!setup.keepPortal) segment->SendMessage("RemovePortal");
  segment->SendMessage("ActivateLevelManager");
  lm = segment->GetComponent<fk::LevelManager>();
  engine.RunFrames(setup.startFrames);
}

eng::SceneObject* ShippedSegment::Group(const std::string& path) const { return segment ? segment->FindChild(path) : nullptr; }

std::vector<eng::SceneObject*> ShippedSegment::Instances(const std::string& group, const std::string& templateName) const {
  std::vector<eng::SceneObject*> out;
  if (eng::SceneObject* g = Group(group)) {
    for (eng::SceneObject* c : g->Children()) {
      if (MadeFrom(*c, templateName)) out.push_back(c);
    }
  }
  return out;
}

void ShippedSegment::Only(const std::string& keep) {
  if (eng::SceneObject* e = Group("enemies")) e->SetActive(false);
  if (eng::SceneObject* h = Group("hazards")) {
    // Matching hazards are switched on as well as the others off; a name that matches none, as
    // "none" does in the tests, turns all of them off.
    for (eng::SceneObject* c : h->Children()) c->SetActive(MadeFrom(*c, keep));
  }
}

void ShippedSegment::StandAt(eng::Vector3 p, int frames) {
  game.player->GetTransform().SetPosition(p);
  // Speed left over from a fall would otherwise carry on from the new place.
  game.Core().velocity = {};
  engine.RunFrames(frames);
}

bool ShippedSegment::Grounded() const { return game.Core().Grounded(); }

bool ShippedSegment::RunFramesUntil(int frames, const std::function<bool()>& done) {
  if (done()) return true;
  for (int f = 0; f < frames; ++f) {
    engine.RunFrame();
    if (done()) return true;
  }
  return false;
}

eng::SceneObject* ShippedSegment::RestingGem() const {
  const fk::GameController& gc = *game.gc;
  for (const auto* pool : {&gc.redGemObject, &gc.greenGemObject, &gc.blueGemObject, &gc.yellowGemObject}) {
    for (const auto& collider : *pool) {
      eng::Collider* c = collider.Get();
      if (c == nullptr || !c->Object().ActiveInHierarchy()) continue;
      auto* reward = c->Object().GetComponent<fk::RewardController>();
      // An active gem is passed over until its timeOutActive is set.
      if (reward && reward->timeOutActive) return &c->Object();
    }
  }
  return nullptr;
}

std::vector<eng::SceneObject*> WaitingRewards(eng::Engine& engine) {
  std::vector<eng::SceneObject*> out;
  eng::SceneObject* holder = engine.Find("rewardPoolController");
  auto* pool = holder ? holder->GetComponent<fk::RewardPoolController>() : nullptr;
  if (pool == nullptr) return out;
  for (const auto& ref : pool->rewardObjectPool) {
    if (ref && ref->ActiveInHierarchy()) out.push_back(ref.Get());
  }
  return out;
}

int ShippedSegment::SquishAndTakeRewards(eng::Vector3 body, const std::function<bool()>& gone) {
  StandAt({body.x, body.y + 1.6f, 0});
  if (!RunFramesUntil(120, gone)) return -1;
  const std::vector<eng::SceneObject*> rewards = WaitingRewards();
  if (rewards.empty()) return -2;
  // Read after the squish, so gems gained before it are not in the result.
  const int gems = game.gc->gemsCollected;
  StandAt(rewards[0]->GetTransform().Position());
  // Waits for every active reward of the pool, not just the first: one left after 60 frames gives
  // -3.
  RunFramesUntil(60, [&] { return WaitingRewards().empty(); });
  return WaitingRewards().empty() ? game.gc->gemsCollected - gems : -3;
}

}  // namespace fktest
