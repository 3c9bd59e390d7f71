#pragma once
// A shipped segment in its world scene, for the tests of its enemies and their pictures.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/whole_game.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/platformer/character_core.h"
#include "play/game_controller.h"
#include "play/level_manager.h"

namespace fktest {

// A world scene with its assembled run taken away and one shipped segment in slot 0 (y 0 to 28),
// set up as the run assembly sets it up; the rising lava is off.
class ShippedSegment {
 public:
  ShippedSegment(const std::string& scene, int level, const std::string& segment, bool flipped = false) {
    Place(scene, level, segment, flipped);
  }
  // Without a segment yet, for a window to open on the engine first.
  ShippedSegment() = default;
  void Place(const std::string& scene, int level, const std::string& segment, bool flipped = false) {
    game.Load(scene, level);
    game.engine.RunFrames(2);
    for (auto& s : game.gc->levelObjectsArray) {
      if (s) game.engine.Destroy(s.Get());
    }
    if (game.gc->baseLevel) game.engine.Destroy(game.gc->baseLevel.Get());
    if (game.gc->lavaLayer) game.gc->lavaLayer->SetActive(false);
    game.engine.RunFrames(1);
    eng::SceneObject* source = game.engine.LoadTemplate("LEVELS/" + segment);
    EXPECT_NE(source, nullptr) << segment;
    if (source == nullptr) return;
    root = game.engine.Instantiate(source, {0, 0, 0}, game.gc->mainGameplayObject.Get());
    if (flipped) root->SendMessage("FlipLevel");
    root->SendMessage("RemovePortal");
    root->SendMessage("ActivateLevelManager");
    lm = root->GetComponent<fk::LevelManager>();
  }
  // Stands the Fuzzlet at p (its feet) and lets it settle for a few frames.
  void StandAt(eng::Vector3 p, int frames = 3) {
    game.player->GetTransform().SetPosition(p);
    game.player->GetComponent<eng::CharacterCore>()->velocity = {};
    game.engine.RunFrames(frames);
  }
  template <class T>
  T* Find(const std::string& path) const {
    eng::SceneObject* o = root->FindChild(path);
    return o ? o->GetComponentInChildren<T>(true) : nullptr;
  }
  bool RunUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) game.engine.RunFrame();
    return done();
  }

  fktest::Game game;
  eng::SceneObject* root = nullptr;
  fk::LevelManager* lm = nullptr;
};

}  // namespace fktest
