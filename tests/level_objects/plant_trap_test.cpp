// Plant traps: bites with the jaws' armed names, catching an Ape, struggles, eating, and the
// resets, driven by the plant's own animation events.

#include <gtest/gtest.h>

#include "level_objects/plant_trap.h"
#include "level_scene.h"

namespace {

using fk::PlantTrap;
using fktest::LevelScene;
using fktest::PlayerMessages;

// Stands in for the ape's side of a catch. It writes to the same message log as the player
// recorder, with the plant's name added, so one check covers who was told and by whom.
class TrapProbe : public eng::Component {
  FK_COMPONENT(TrapProbe)
 public:
  void TrappedByPlant(eng::ObjectRef plant) { PlayerMessages().push_back("TrappedByPlant:" + plant->GetName()); }
};
void TrapProbe::Describe(eng::ClassBuilder<TrapProbe>& c) { c.Method("TrappedByPlant", &TrapProbe::TrappedByPlant); }

// The plant is at y 5 with two jaw triggers as children. The ape starts at the origin, far below,
// so each test moves it before a bite that should catch it.
class Plants : public ::testing::Test {
 protected:
  Plants() {
    eng::RegisterComponent<TrapProbe>();
    eng::SceneObject* root = scene.Create("plantTrap");
    root->SetActive(false);
    root->GetTransform().SetPosition({0, 5, 0});
    plant = root->AddComponent<PlantTrap>();
    auto* anim = root->AddComponent<eng::Animator>();
    anim->SetController("plantTrap");
    plant->myAnim = anim;
    for (int i = 0; i < 2; ++i) {
      // The jaw's name is its state: "plantTrap" when armed, "plantTrapAttacking" during a bite.
      // The children are placed in world space, half a unit above the plant.
      eng::SceneObject* jaw = scene.Mover("plantTrap", {0, 5.5f, 0}, {1, 1}, true, "PlantTrap", root);
      plant->plantColliders.push_back(jaw);
    }
    root->SetActive(true);
    ape = scene.Create("ape");
    ape->AddComponent<TrapProbe>();
    player = scene.AddPlayer({0, 5, 0});
  }
  // Requires the armed name on all jaws. Not the opposite of Biting: if the jaws disagree, both
  // are false, so a half-finished rename fails either check.
  bool Armed() const {
    for (const auto& jaw : plant->plantColliders) {
      if (jaw->GetName() != "plantTrap") return false;
    }
    return true;
  }
  bool Biting() const {
    for (const auto& jaw : plant->plantColliders) {
      if (jaw->GetName() != "plantTrapAttacking") return false;
    }
    return true;
  }

  LevelScene scene;
  PlantTrap* plant = nullptr;
  eng::SceneObject* ape = nullptr;
  eng::SceneObject* player = nullptr;
};

TEST_F(Plants, BiteOnThePlayerDisarmsTheJawsUntilTheBiteIsOver) {
  // Sent by name, which also tests that the method is registered for messages; the other tests
  // call it directly. The jaws are renamed within the call, before any step.
  plant->Object().SendMessage(eng::Name("Attacking"), eng::ObjectRef(player));
  EXPECT_EQ(plant->status, PlantTrap::EnemyStatus::attacking);
  EXPECT_TRUE(Biting());
  EXPECT_TRUE(PlayerMessages().empty());  // only an Ape is caught
  // The two waits bracket the end event: still biting at 0.3 s, over by 0.8 s.
  scene.RunSeconds(0.3f);
  EXPECT_TRUE(Biting());
  scene.RunSeconds(0.5f);  // the bite's end event
  EXPECT_EQ(plant->status, PlantTrap::EnemyStatus::idle);
  EXPECT_TRUE(Armed());
  EXPECT_TRUE(plant->myAnim->IsInState("postAttack"));
}

TEST_F(Plants, CaughtApeStrugglesWhileItStaysCloseThenThePlantRearms) {
  // The plant is at y 5, so the ape is 0.8 below it and within reach. Further down, at 3.9, the
  // gap is 1.1 and the same bite does not catch.
  ape->GetTransform().SetPosition({0.5f, 4.2f, 0});  // less than a unit below: caught
  plant->Attacking(ape);
  EXPECT_EQ(PlayerMessages(), std::vector<std::string>{"TrappedByPlant:plantTrap"});
  // Enough for the bite's end event, which leads to struggling instead of idle because the ape is
  // still close.
  scene.RunSeconds(0.7f);
  EXPECT_EQ(plant->status, PlantTrap::EnemyStatus::struggling);
  scene.RunSeconds(2);  // three struggle cycles with the Ape held
  EXPECT_EQ(plant->status, PlantTrap::EnemyStatus::struggling);
  EXPECT_TRUE(Biting());
  // Only changes the animation; the status stays at struggling until an animation event finds the
  // ape gone.
  plant->ApeEscaped();
  EXPECT_TRUE(plant->myAnim->IsInState("escape"));
  EXPECT_EQ(plant->status, PlantTrap::EnemyStatus::struggling);
  // Back to the struggle animation, whose end event checks the distance again. The ape is now 1.5
  // to the side, so that check frees the plant and arms the jaws.
  plant->myAnim->Play("struggle");
  ape->GetTransform().SetPosition({1.5f, 4.2f, 0});
  scene.RunSeconds(0.7f);
  EXPECT_EQ(plant->status, PlantTrap::EnemyStatus::idle);
  EXPECT_TRUE(Armed());

  // The log still holds the message from the first catch, which would hide whether the second bite
  // sent one.
  PlayerMessages().clear();
  ape->GetTransform().SetPosition({0, 3.9f, 0});  // more than a unit below: bitten, not caught
  plant->Attacking(ape);
  EXPECT_TRUE(PlayerMessages().empty());
}

TEST_F(Plants, EatingIgnoresTheBitesEndAndReturnsToIdleByItsOwnEvent) {
  ape->GetTransform().SetPosition({0, 5, 0});
  plant->Attacking(ape);
  plant->EatApe();
  EXPECT_EQ(plant->status, PlantTrap::EnemyStatus::eating);
  // Called by hand while the plant eats: the end of a bite must not turn eating into struggling or
  // idle. Eating then ends by its own event, between 1 and 2 s.
  plant->AttackEnded();
  EXPECT_EQ(plant->status, PlantTrap::EnemyStatus::eating);
  scene.RunSeconds(1.0f);
  EXPECT_EQ(plant->status, PlantTrap::EnemyStatus::eating);
  scene.RunSeconds(1.0f);
  EXPECT_EQ(plant->status, PlantTrap::EnemyStatus::idle);
  EXPECT_TRUE(Armed());
}

TEST_F(Plants, PortalResetReturnsABusyPlantToIdleAtOnce) {
  // The passes reset the plant from attacking, from struggling, and from eating after a struggle.
  // All use one plant, so each pass also shows that the reset before it left the plant able to
  // bite again.
  for (int busy = 0; busy < 3; ++busy) {
    SCOPED_TRACE(busy);
    ape->GetTransform().SetPosition({0, 5, 0});
    plant->Attacking(ape);
    if (busy >= 1) plant->AttackEnded();  // struggling
    if (busy == 2) plant->EatApe();
    // No step follows, so status and jaw names must be restored within the message itself and not
    // by a later animation event.
    plant->Object().BroadcastMessage(eng::Name("ResetNow"), eng::ObjectRef(ape));
    EXPECT_EQ(plant->status, PlantTrap::EnemyStatus::idle);
    EXPECT_TRUE(Armed());
  }
  // Switches the jaw objects off as a whole, so their names are untouched and the plant is still
  // armed when they come back.
  plant->DisableColliders();
  for (const auto& jaw : plant->plantColliders) EXPECT_FALSE(jaw->ActiveSelf());
  plant->EnableColliders();
  for (const auto& jaw : plant->plantColliders) EXPECT_TRUE(jaw->ActiveSelf());
}

}  // namespace
