// Falling lava and falling blocks: release by the blocker, the fall, landing, pushes on the
// player, squishes of enemies, the lava's end and the block turning into a platform.

#include <gtest/gtest.h>

#include "level_objects/falling_contact.h"
#include "level_objects/falling_lava.h"
#include "level_objects/falling_object.h"
#include "level_scene.h"
#include "platform/render/sprite_renderer.h"

namespace {

using fktest::LevelScene;
using fktest::PlayerMessages;

// Records "Squished" with its direction, as "<object>:Squished(d)".
class SquishProbe : public eng::Component {
  FK_COMPONENT(SquishProbe)
 public:
  // Writes to the same list as the player's messages, so one comparison covers who was told, in
  // which direction and in what order.
  void Squished(int dir) { PlayerMessages().push_back(Object().GetName() + ":Squished(" + std::to_string(dir) + ")"); }
};
// Registers the method under the name "Squished", so that it can be called by name on any object
// that carries the probe.
void SquishProbe::Describe(eng::ClassBuilder<SquishProbe>& c) { c.Method("Squished", &SquishProbe::Squished); }

// Builds a falling lava or block that waits for the blocker. The object is inactive while the
// fields are filled, so the component starts with its final values. With a speed of 0.25 a step, a
// drop of 1 takes 4 steps.
template <class T>
T* MakeFalling(LevelScene& scene, eng::Vector3 at, float drop, eng::Collider* blocker) {
  eng::SceneObject* o = scene.Mover(std::is_same_v<T, fk::FallingLava> ? "fallingLava" : "fallingBlock", at, {1, 1}, false);
  auto* trigger = o->AddComponent<eng::BoxCollider>();
  trigger->isTrigger = true;
  // The trigger reaches 0.6 from the centre, 0.1 beyond the solid box, so contacts are noticed
  // just before the boxes meet.
  trigger->size = {1.2f, 1.2f};
  o->SetActive(false);
  T* f = o->AddComponent<T>();
  f->blockerObject = blocker;
  // Passed in as a distance to drop; once the object has started, the field holds the height to
  // land at.
  f->landingPoint = drop;
  f->fallingSpeed = 0.25f;
  f->fallingDelay = 0.5f;
  o->SetActive(true);
  return f;
}

// The blocker stands at 50, 50, far from everything else, and serves only as a switch: disabling
// its collider releases whatever refers to it.
class Falling : public ::testing::Test {
 protected:
  Falling() {
    // The probe has to be registered before a test adds it to an object.
    eng::RegisterComponent<SquishProbe>();
    blocker = scene.Block("blocker", {50, 50, 0}, {1, 1}, "Untagged")->GetComponent<eng::BoxCollider>();
  }
  LevelScene scene;
  eng::BoxCollider* blocker = nullptr;
};

TEST_F(Falling, ReleaseWaitsTheDelayOnceThenTheBlockFallsToItsLandingHeightAndBecomesAPlatform) {
  auto* block = MakeFalling<fk::FallingObject>(scene, {0, 10, 0}, 1, blocker);
  // Start height 10 less a drop of 1.
  EXPECT_EQ(block->landingPoint, 9);
  // Twice the falling delay passes with the blocker still enabled and nothing moves, so the delay
  // counts from the release and not from the start.
  scene.RunSeconds(1);
  EXPECT_EQ(block->status, fk::FallingObject::ObjectStatus::Loaded);
  const float released = scene.Now();
  blocker->SetEnabled(false);
  while (!block->falling && scene.Now() < released + 2) scene.RunSteps(1);
  EXPECT_NEAR(scene.Now() - released, 0.5f, 0.03f);  // the delay, though the drop takes 4 steps
  scene.RunSeconds(1);
  EXPECT_EQ(block->status, fk::FallingObject::ObjectStatus::Idle);
  EXPECT_FALSE(block->falling);
  EXPECT_EQ(block->Object().GetTransform().Position(), eng::Vector3(0, 9, 0));
  EXPECT_EQ(block->Object().GetTag(), "Platforms");
  scene.RunSeconds(2);  // released once: nothing falls again
  EXPECT_EQ(block->Object().GetTransform().Position(), eng::Vector3(0, 9, 0));
}

TEST_F(Falling, NeverReleasedObjectStaysLoadedAndAPlatformOnTheWayStopsTheFallAtTheLandingHeight) {
  // Without a blocker there is nothing to release it, so it stays loaded at its start height. It
  // hangs at x 20, clear of the ledge.
  auto* held = MakeFalling<fk::FallingObject>(scene, {20, 10, 0}, 6, nullptr);
  scene.Block("ledge", {0, 7.5f, 0}, {4, 1});  // in the way, above the landing height
  auto* block = MakeFalling<fk::FallingObject>(scene, {0, 10, 0}, 6, blocker);
  blocker->SetEnabled(false);
  scene.RunSeconds(2);
  EXPECT_EQ(held->status, fk::FallingObject::ObjectStatus::Loaded);
  EXPECT_EQ(held->Object().GetTransform().Position().y, 10);
  EXPECT_EQ(block->status, fk::FallingObject::ObjectStatus::Idle);
  // The ledge's top is at y 8, yet the block ends at 10 - 6 = 4, its landing height, and not
  // resting on the ledge.
  EXPECT_EQ(block->Object().GetTransform().Position().y, 4);
}

TEST_F(Falling, FallingObjectPushesThePlayerBesideItOrByItsOverride) {
  struct Case {
    int overridePosition;
    float playerX, expectedPush;
  };
  // Object at x 0: a player 1 left is pushed to -3.4; one 1 right to +3.4; overrides move by 3.4 units.
  for (const Case c : {Case{0, -1, -2.4f}, Case{0, 1, 2.4f}, Case{-1, -1, -3.4f}, Case{2, 0.5f, 6.8f}}) {
    SCOPED_TRACE(c.playerX);
    EXPECT_NEAR(fk::falling::PushFor(c.overridePosition, c.playerX, 0), c.expectedPush, 1e-5f);
  }
  // The player stands at height 5, which the block passes on its way from 10 to 2.
  scene.AddPlayer({-1, 5, 0});
  auto* block = MakeFalling<fk::FallingObject>(scene, {0, 10, 0}, 8, blocker);
  blocker->SetEnabled(false);
  scene.RunSeconds(2);
  EXPECT_EQ(PlayerMessages(), std::vector<std::string>{"IncomingDamage"});
  // Landed, it no longer hurts.
  scene.player->GetTransform().SetPosition({20, 0, 0});
  // These steps with the player far away end the old contact, so moving back onto the landed block
  // counts as a new one.
  scene.RunSteps(2);
  scene.player->GetTransform().SetPosition({0.5f, 2, 0});
  scene.RunSteps(2);
  EXPECT_EQ(PlayerMessages().size(), 1u);
  EXPECT_EQ(block->status, fk::FallingObject::ObjectStatus::Idle);
}

TEST(FallingLanded, StillSquishEnemiesThatRunIntoThem) {
  eng::RegisterComponent<SquishProbe>();
  // Runs the same collision against a landed block and a landed lava, each in a scene of its own.
  for (bool lava : {false, true}) {
    SCOPED_TRACE(lava);
    LevelScene local;
    eng::BoxCollider* release = local.Block("blocker", {50, 50, 0}, {1, 1}, "Untagged")->GetComponent<eng::BoxCollider>();
    eng::SceneObject* object;
    if (lava) {
      auto* f = MakeFalling<fk::FallingLava>(local, {0, 3, 0}, 2, release);
      // A long time on the ground keeps the lava lying there until the enemy arrives.
      f->durationOnGround = 10;
      object = &f->Object();
    } else {
      object = &MakeFalling<fk::FallingObject>(local, {0, 3, 0}, 2, release)->Object();
    }
    release->SetEnabled(false);
    local.RunSeconds(1);
    ASSERT_EQ(object->GetTransform().Position().y, 1);
    // The message list is shared by both passes, so what came before is dropped here.
    PlayerMessages().clear();
    eng::SceneObject* parent = local.Create("glommerGroup");
    parent->AddComponent<SquishProbe>();
    eng::SceneObject* enemy = local.Mover("glommer", {3, 1, 0}, {1, 1}, false, "Enemy", parent);
    enemy->AddComponent<SquishProbe>();
    // One step apart at x 3 comes first, so the move to x 1 is a new contact: the enemy's left
    // edge at 0.5 lies inside the trigger, which reaches 0.6.
    local.RunSteps(1);
    enemy->GetTransform().SetPosition({1, 1, 0});  // runs into it from the right: squished away, to +x
    local.RunSteps(2);
    EXPECT_EQ(PlayerMessages(), (std::vector<std::string>{"glommer:Squished(1)", "glommerGroup:Squished(1)"}));
  }
}

// Both enemies have a parent with a probe, which shows who gets the message: the scorpion and its
// parent do, but for the shooter only the enemy itself, so "pack" must not appear.
TEST_F(Falling, FallingLavaSquishesAScorpionUpwardsAndOtherEnemiesOnTheirOwnObject) {
  eng::SceneObject* nest = scene.Create("nest");
  nest->AddComponent<SquishProbe>();
  eng::SceneObject* scorpion = scene.Mover("scorpion", {0, 6, 0}, {0.5f, 0.5f}, true, "Enemy", nest);
  scorpion->AddComponent<SquishProbe>();
  eng::SceneObject* pack = scene.Create("pack");
  pack->AddComponent<SquishProbe>();
  eng::SceneObject* shooter = scene.Mover("shooter", {10, 6, 0}, {0.5f, 0.5f}, true, "Enemy", pack);
  shooter->AddComponent<SquishProbe>();
  auto* a = MakeFalling<fk::FallingLava>(scene, {0, 10, 0}, 8, blocker);
  auto* b = MakeFalling<fk::FallingLava>(scene, {10, 10, 0}, 8, blocker);
  a->fallingDelay = b->fallingDelay = 0;
  blocker->SetEnabled(false);
  // 25 steps at 0.25 are at most 6.25 units, so both lavas have passed the enemies at height 6 but
  // not reached their landing height of 2.
  scene.RunSeconds(0.5f);
  std::vector<std::string> got = PlayerMessages();
  // Sorted because the order in which the two lavas strike does not matter here.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{"nest:Squished(1)", "scorpion:Squished(1)", "shooter:Squished(1)"}));
}

TEST_F(Falling, LandedLavaLiesStillThenFlattensSinksAndDisappears) {
  eng::LogCapture flattened;  // the flat lava's collider has no area left
  auto* lava = MakeFalling<fk::FallingLava>(scene, {0, 3, 0}, 2, blocker);
  auto* sprite = lava->Object().AddComponent<eng::SpriteRenderer>();
  lava->myRenderer = sprite;
  // The texture scrolls by this much per second, so the y offset is always -2 times the x offset,
  // which is checked at the end.
  lava->lavaMotion = {0.5f, -1};
  lava->durationOnGround = 2;
  lava->fallingDelay = 0;
  blocker->SetEnabled(false);
  while (lava->status != fk::FallingLava::ObjectStatus::Active) scene.RunSteps(1);
  const float landed = scene.Now();
  // For the first half of its 2 s on the ground the lava keeps its shape and height.
  scene.RunSeconds(0.98f);
  EXPECT_EQ(lava->Object().GetTransform().LocalScale(), eng::Vector3(1, 1, 1));
  EXPECT_EQ(lava->Object().GetTransform().Position().y, 1);
  scene.RunSeconds(0.5f);
  EXPECT_LT(lava->Object().GetTransform().LocalScale().y, 1);
  EXPECT_LT(lava->Object().GetTransform().Position().y, 1);
  EXPECT_TRUE(lava->Object().ActiveSelf());
  // About 2.08 s after landing, past the full time on the ground. During the second half it sank
  // by 1, from height 1 to 0, while it spread to 3.9 wide and its height shrank to nothing.
  scene.RunSeconds(0.6f);
  EXPECT_FALSE(lava->Object().ActiveSelf());
  EXPECT_EQ(lava->Object().GetTransform().Position().y, 0);
  EXPECT_EQ(lava->Object().GetTransform().LocalScale(), eng::Vector3(3.9f, 0, 4));
  const eng::Vector2 offset = sprite->GetMaterial().GetTextureOffset();
  EXPECT_NEAR(offset.y, -2 * offset.x, 1e-4f);
  // The scrolling does not wait for the landing, so the offset must cover at least the time up to
  // it, less a margin of 0.1 s.
  EXPECT_GT(offset.x, 0.5f * (landed - 0.1f));
}

}  // namespace
