// Moments of the Underground's and the Canyon's segments in a real window under a private Xvfb
// display, photographed: a segment's bonus portal open beside the Fuzzlet and the bonus room it
// took the Fuzzlet into, and a sand worm coming out of the other end of its tunnel. With
// FK_SCREENSHOT_DIR set the pictures are kept there (scripts/screenshots.sh); otherwise they go
// to a temporary folder.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/whole_game.h"
#include "enemies/sand_worm.h"
#include "enemies/tunnel_controller.h"
#include "platform/backend/sdl/sdl_runner.h"
#include "platform/backend/sdl/xvfb_display.h"
#include "platform/core/engine.h"
#include "platform/platformer/character_core.h"
#include "platform/system/settings.h"
#include "play/game_controller.h"
#include "play/level_manager.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1280, kHeight = 720;

class SegmentWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    bool missing = false;
    const std::string error = xvfb.Start(kWidth, kHeight, missing);
    if (missing) GTEST_SKIP() << "windowed tests skipped: " << error;
    ASSERT_EQ(error, "");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    eng::SdlRunnerOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.pace = false;
    options.sound = false;
    options.dataFolder = game.folder.Path();
    options.settings = eng::Settings();
    runner = std::make_unique<eng::SdlRunner>(game.engine, options);
    ASSERT_EQ(runner->Open(), "");
    const char* kept = std::getenv("FK_SCREENSHOT_DIR");
    folder = kept != nullptr && *kept != '\0' ? fs::path(kept) : game.folder.Path() / "shots";
    fs::create_directories(folder);
  }
  void TearDown() override { runner.reset(); }

  void Photograph(const std::string& name) {
    const fs::path file = folder / (name + ".png");
    EXPECT_EQ(runner->SaveScreenshot(file), "") << name;
    EXPECT_GT(fs::exists(file) ? fs::file_size(file) : 0, 10000u) << name << ": an empty picture";
  }
  // Loads a world's first level with its lava still, so that a long moment is not a death.
  void LoadFirstLevel(const char* scene, int level) {
    game.Load(scene, level);
    game.engine.RunFrames(5);
    if (game.gc->lavaLayer) game.gc->lavaLayer->SetActive(false);
  }
  void StandAt(eng::Vector3 p) {
    game.player->GetTransform().SetPosition(p);
    game.player->GetComponent<eng::CharacterCore>()->velocity = {};
  }

  eng::testing::XvfbDisplay xvfb;
  fktest::Game game;
  std::unique_ptr<eng::SdlRunner> runner;
  fs::path folder;
};

// The first Underground segment that keeps its portal: its enemies beaten and its cans taken,
// the portal stands open; the Fuzzlet walks into it and plays on in the bonus room.
TEST_F(SegmentWindow, ABonusRoomIsEnteredThroughItsSegmentsPortal) {
  LoadFirstLevel("03 underground", 11);
  fk::LevelManager* lm = nullptr;
  for (const auto& segment : game.gc->levelObjectsArray) {
    auto* candidate = segment ? segment->GetComponent<fk::LevelManager>() : nullptr;
    if (lm == nullptr && candidate != nullptr && candidate->portal) lm = candidate;
  }
  ASSERT_NE(lm, nullptr);
  if (eng::SceneObject* enemies = lm->Object().FindChild("enemies")) enemies->SetActive(false);
  if (eng::SceneObject* hazards = lm->Object().FindChild("hazards")) hazards->SetActive(false);
  for (int i = 0; i < lm->totalEnemiesInLevelEasy; ++i) lm->GotEnemy();
  for (const auto& can : lm->QTC) {
    if (!can->ActiveInHierarchy()) continue;
    StandAt(can->GetTransform().Position() - eng::Vector3(0, 0.5f, 0));
    game.engine.RunFrames(3);
  }
  eng::SceneObject* portal = lm->portal.Get();
  ASSERT_TRUE(portal->ActiveSelf()) << "opened by the last can";
  // Beside the open portal, with the camera caught up.
  const eng::Vector3 at = portal->GetTransform().Position();
  StandAt(at + eng::Vector3(at.x < 0 ? 1.2f : -1.2f, -0.8f, 0));
  game.engine.RunFrames(60);
  ASSERT_FALSE(game.gc->bonusRoomActive);
  Photograph("bonus_portal_open");
  StandAt(at - eng::Vector3(0, 0.8f, 0));
  for (int i = 0; i < 200 && !game.gc->bonusRoomActive; ++i) game.engine.RunFrame();
  ASSERT_TRUE(game.gc->bonusRoomActive);
  game.engine.RunFrames(150);  // the room's fade-in and its sign
  ASSERT_TRUE(game.gc->rewardRoom);
  EXPECT_TRUE(game.gc->rewardRoom->ActiveInHierarchy());
  EXPECT_FALSE(game.gc->mainGameplayObject->ActiveSelf());
  Photograph("bonus_room_entered");
}

// The first Canyon segment's worm dives into its tunnel end while the Fuzzlet waits by the
// mate, and is photographed coming out there.
TEST_F(SegmentWindow, ASandWormLeavesItsTunnel) {
  LoadFirstLevel("04 canyon", 21);
  eng::SceneObject* segment = game.gc->levelObjectsArray[0].Get();
  ASSERT_NE(segment, nullptr);
  if (eng::SceneObject* hazards = segment->FindChild("hazards")) hazards->SetActive(false);
  eng::SceneObject* enemies = segment->FindChild("enemies");
  ASSERT_NE(enemies, nullptr);
  std::vector<eng::SceneObject*> ends;
  fk::SandWorm* worm = nullptr;
  for (eng::SceneObject* c : enemies->Children()) {
    if (c->GetComponent<fk::TunnelController>() != nullptr) ends.push_back(c);
    if (worm == nullptr && c->GetComponentInChildren<fk::SandWorm>() != nullptr) worm = c->GetComponentInChildren<fk::SandWorm>();
  }
  ASSERT_EQ(ends.size(), 2u);
  ASSERT_NE(worm, nullptr);
  // The other worms keep away, so that the one coming out is alone on its ledge.
  for (eng::SceneObject* c : enemies->Children()) {
    fk::SandWorm* other = c->GetComponentInChildren<fk::SandWorm>();
    if (other != nullptr && other != worm) c->SetActive(false);
  }
  const float home = worm->GetTransform().Position().y;
  eng::SceneObject* mate = std::abs(ends[0]->GetTransform().Position().y - home) < 0.01f ? ends[1] : ends[0];
  const eng::Vector3 exit = mate->GetTransform().Position();
  auto* t = mate->GetComponent<fk::TunnelController>();
  // On the mate's ledge, a little way along it from the end, so the worm comes out in view.
  const float left = t->edgeLeft->GetTransform().Position().x, right = t->edgeRight->GetTransform().Position().x;
  const float wait = exit.x - left > right - exit.x ? exit.x - 3.0f : exit.x + 3.0f;
  StandAt({wait, exit.y - 0.4f, 0});
  bool out = false;
  for (int f = 0; f < 12 * 50 && !out; ++f) {
    game.engine.RunFrame();
    out = worm->status == fk::SandWorm::EnemyStatus::exitingHole;
  }
  ASSERT_TRUE(out) << "the worm came out of the mate (status " << static_cast<int>(worm->status) << ")";
  game.engine.RunFrames(14);  // most of the way out
  EXPECT_NEAR(worm->GetTransform().Position().y, exit.y, 0.01f) << "at the mate's end";
  EXPECT_EQ(game.gc->playerHealth, game.gc->playerHealthMax) << "the Fuzzlet waited out of its reach";
  Photograph("sandworm_tunnel");
}

}  // namespace
