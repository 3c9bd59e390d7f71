#pragma once
// One shipped segment in its world scene, played by the real Fuzzlet: the whole game as the
// executable sets it up (fktest::Game), with the level's assembled run taken away and the segment
// alone in slot 0 (y 0 to 28), sent the messages the run assembly sends it; the rising lava is off.
// Every wait counts frames, 60 to a second of game time.

#include <functional>
#include <string>
#include <vector>

#include "common/whole_game.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace fk {
class LevelManager;
}

namespace fktest {

// How the segment is set into its scene; the defaults leave everything as the run assembly has it.
struct SegmentSetup {
  bool flipped = false;
  // The difficulty stored before the scene loads ("easy", "normal", "hard"); empty keeps the
  // fresh store's.
  std::string mode;
  // false: the segment is sent "RemovePortal", as the assembly does for a run's later slots.
  bool keepPortal = true;
  // false: the base piece under slot 0 goes too, so that nothing but the segment stands there.
  bool keepBase = true;
  // false: the first level's tutorial doors are switched off, so that a push or a fall cannot
  // carry the Fuzzlet into one.
  bool tutorialDoors = true;
  // Frames the placed segment plays before the test takes over.
  int startFrames = 0;
};

// The segment as the run assembly leaves it in the first slot, portal and base piece kept, with
// the tutorial doors off and one frame played.
inline SegmentSetup SegmentInFirstSlot(bool flipped = false, const std::string& mode = "") {
  SegmentSetup setup;
  setup.flipped = flipped;
  setup.mode = mode;
  setup.tutorialDoors = false;
  setup.startFrames = 1;
  return setup;
}

// The segment with nothing of the run's around it: no portal, no base piece under it.
inline SegmentSetup SegmentAlone(bool flipped = false) {
  SegmentSetup setup;
  setup.flipped = flipped;
  setup.keepPortal = false;
  setup.keepBase = false;
  return setup;
}

// The copies of a play scene's reward pool that stand waiting to be taken, in the pool's order.
std::vector<eng::SceneObject*> WaitingRewards(eng::Engine& engine);

// Takes a loaded world scene's assembled run away: its segments, and as `setup` says its base
// piece and tutorial doors; stills the rising lava and runs a frame.
void ClearRun(Game& game, const SegmentSetup& setup);

class ShippedSegment {
 public:
  // `world` is a world's folder under LEVELS ("Underground", ...), played at its first level.
  ShippedSegment(const std::string& world, const std::string& name, const SegmentSetup& setup = {});
  // Without a segment yet, for a window to open on the engine first.
  ShippedSegment() = default;
  ShippedSegment(const ShippedSegment&) = delete;
  ShippedSegment& operator=(const ShippedSegment&) = delete;

  void Place(const std::string& world, const std::string& name, const SegmentSetup& setup = {});

  // The segment's child at `path` ("enemies", "hazards/computer"), or null.
  eng::SceneObject* Group(const std::string& path) const;
  // The first T at or under the child at `path`, inactive ones included.
  template <class T>
  T* Find(const std::string& path) const {
    eng::SceneObject* o = Group(path);
    return o ? o->GetComponentInChildren<T>(true) : nullptr;
  }
  // The group's children made from a template (their names begin with the template's root name).
  std::vector<eng::SceneObject*> Instances(const std::string& group, const std::string& templateName) const;
  // Switches off the segment's enemies and every hazard but those made from `keep`, so that only
  // the piece under test can hurt the Fuzzlet.
  void Only(const std::string& keep);

  // Stands the Fuzzlet at p (its feet), at rest, and runs `frames` frames.
  void StandAt(eng::Vector3 p, int frames = 0);
  bool Grounded() const;
  // Runs frames until `done` holds, `frames` of them at the most; `done` is asked first, so
  // nothing runs when it already holds. Returns whether it holds.
  bool RunFramesUntil(int frames, const std::function<bool()>& done);

  // A gem of the game controller's pools lying on a ledge, ready to be taken.
  eng::SceneObject* RestingGem() const;
  std::vector<eng::SceneObject*> WaitingRewards() const { return fktest::WaitingRewards(engine); }
  // Squishes the enemy whose body stands at `body` from above (until `gone`, two seconds at the
  // most), then takes the first reward it dropped from the pool; returns the gems gained, or -1
  // when it was not squished, -2 when it dropped nothing, -3 when the reward was not taken.
  int SquishAndTakeRewards(eng::Vector3 body, const std::function<bool()>& gone);

  fktest::Game game;
  eng::Engine& engine = game.engine;
  eng::SceneObject* segment = nullptr;
  fk::LevelManager* lm = nullptr;
};

}  // namespace fktest
