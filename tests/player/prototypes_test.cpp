// The prototype objects: the keyboard platformer character, the tile-breaking ball and its goal,
// the thrown and the bouncing arrow, and the axis mover.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/circle_collider.h"
#include "platform/physics/composite_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/tilemap.h"
#include "player/player_platformer_controller.h"
#include "player/grid_information.h"
#include "player/mouse_click_bomb.h"
#include "player/mouse_controller.h"
#include "player/prototype_objects.h"
#include "platform/render/camera.h"
#include "player/player_world.h"

namespace {

using fk::PlayerPlatformerController;
using fktest::PlayerWorld;
using States = PlayerPlatformerController::PlayerStates;

// The character is set up while inactive so that its components are in place when it wakes. Its
// unit box starts with its underside at y = 0.5 and the floor's top is at 0, so it begins with a
// short fall.
struct Prototype {
  PlayerWorld w{false};
  eng::SceneObject* object = nullptr;
  PlayerPlatformerController* pc = nullptr;
  Prototype() {
    w.Box("floor", {0, -0.5f}, {40, 1});
    object = w.engine.CreateObject("prototype");
    object->SetActive(false);
    object->GetTransform().SetPosition({0, 1, 0});
    object->AddComponent<eng::Rigidbody>()->bodyType = eng::BodyType::Kinematic;
    object->AddComponent<eng::BoxCollider>()->size = {1, 1};
    // Must be on the object before it is switched on: the test reads pc->spriteRenderer without
    // setting it, so the controller finds it by itself.
    object->AddComponent<eng::SpriteRenderer>();
    pc = object->AddComponent<PlayerPlatformerController>();
    object->SetActive(true);
    eng::Physics::SyncTransforms();
  }
  float Y() const { return object->GetTransform().Position().y; }
};

TEST(PlayerPlatformerController, FallsToTheFloorWalksAndDoubleJumps) {
  Prototype p;
  p.w.Seconds(1.5f);
  EXPECT_TRUE(p.pc->grounded);
  EXPECT_NEAR(p.Y(), 0.5f, 0.02f);  // resting 0.01 above the floor
  // 25 frames at 7 units a second cover 3.5 units. The pad keeps the value, so the axis is put
  // back to 0 before the jumps.
  p.w.pad.Axis(0, -1);
  p.w.Seconds(0.5f);
  EXPECT_NEAR(p.object->GetTransform().Position().x, -3.5f, 0.2f);  // 7 units per second
  EXPECT_TRUE(p.pc->spriteRenderer->flipX);
  p.w.pad.Axis(0, 0);
  p.w.Press(eng::KeyCode::JoystickButton0);
  EXPECT_EQ(p.pc->plStatus, States::jumping);
  // These frames also let the game see the button released, so that the next Press counts as a new
  // one.
  p.w.Run(10);
  EXPECT_GT(p.Y(), 1.0f);
  p.w.Press(eng::KeyCode::JoystickButton0);
  EXPECT_EQ(p.pc->plStatus, States::doubleJumping);
  p.w.Press(eng::KeyCode::JoystickButton0);  // no third jump
  EXPECT_EQ(p.pc->plStatus, States::doubleJumping);
  p.w.Seconds(3);
  EXPECT_EQ(p.pc->plStatus, States::grounded);
}

TEST(PlayerPlatformerController, TriggersAreActivatedByName) {
  Prototype p;
  eng::LogCapture log;
  // Spans x -1 to 1 and y -0.2 to 1.8 and so already overlaps the character at (0, 1); two frames
  // are enough, with no movement needed.
  p.w.Trigger("TriggerTrap", "Untagged", {0, 0.8f}, {2, 2});
  p.w.Trigger("Decoration", "Untagged", {0, 0.8f}, {2, 2});
  p.w.Run(2);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "hit trigger: TriggerTrap"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "Hit trigger"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "hit trigger: Decoration"));
}

TEST(Arrow, FliesUnderItsAccelerationPointingAlongItsFlightAndGoesAfterTenSeconds) {
  PlayerWorld w(false);
  eng::SceneObject* o = w.engine.CreateObject("arrow");
  o->SetActive(false);
  auto* arrow = o->AddComponent<fk::Arrow>();
  // Set while the arrow is inactive, because the launch speed is fixed on activation: v.x is
  // already -20 before a frame has run.
  arrow->right = false;
  o->SetActive(true);
  EXPECT_EQ(arrow->v.x, -20);
  w.Seconds(1);
  const eng::Vector3 p = o->GetTransform().Position();
  EXPECT_NEAR(p.x, -20, 0.05f);
  // After 1 s the formula gives 20 - 5 = 15; steps of 0.02 s shift that by about 0.1, which the
  // tolerance covers.
  EXPECT_NEAR(p.y, 15, 0.3f);  // 20 t - 10 t² / 2, stepped per frame
  const eng::Vector3 forward = o->GetTransform().Rotation().Rotate({0, 0, 1});
  EXPECT_NEAR(forward.x, -20 / std::sqrt(500.0f), 0.01f);  // v is (-20, 10) after a second
  EXPECT_NEAR(forward.y, 10 / std::sqrt(500.0f), 0.01f);
  w.Seconds(9.1f);
  EXPECT_EQ(w.engine.Find("arrow"), nullptr);
}

TEST(ArrowBounce, BouncesUpRightAndBackForEver) {
  PlayerWorld w(false);
  eng::SceneObject* o = w.engine.CreateObject("bouncer");
  o->GetTransform().SetPosition({1, 2, 0});
  o->AddComponent<fk::ArrowBounce>();
  for (int cycle = 0; cycle < 3; ++cycle) {
    // Half a second adds 3.5 to x and y, from (1, 2) to (4.5, 5.5), and the next half brings x
    // back. Three rounds show that no error builds up.
    w.Seconds(0.5f);
    EXPECT_NEAR(o->GetTransform().Position().x, 4.5f, 0.01f) << cycle;
    EXPECT_NEAR(o->GetTransform().Position().y, 5.5f, 0.01f) << cycle;
    w.Seconds(0.5f);
    EXPECT_NEAR(o->GetTransform().Position().x, 1, 0.01f) << cycle;
  }
}

TEST(Movement, MovesByItsAxesWithinTheUnitSquare) {
  PlayerWorld w(false);
  eng::SceneObject* o = w.engine.CreateObject("mover");
  o->GetTransform().SetPosition({0.5f, 0.5f, 3});
  o->AddComponent<fk::Movement>()->speed = 1;
  w.pad.Axis(0, 0.05f);  // inside the dead zone
  w.Run(10);
  EXPECT_FLOAT_EQ(o->GetTransform().Position().x, 0.5f);
  w.pad.Axis(0, 1);
  w.Seconds(0.2f);
  EXPECT_NEAR(o->GetTransform().Position().x, 0.7f, 0.03f);
  // Without the limit, 2 s more would reach about 2.7; x stops at exactly 1, so the comparison can
  // be exact.
  w.Seconds(2);
  EXPECT_EQ(o->GetTransform().Position(), eng::Vector3(1, 0.5f, 3));
}

TEST(Ball, BreaksTheTileItHits) {
  PlayerWorld w(false);
  eng::SceneObject* tiles = w.engine.CreateObject("tiles");
  auto* map = tiles->AddComponent<eng::Tilemap>();
  for (int x = -3; x <= 3; ++x) map->SetTile({x, -2, 0}, "brick");
  // One collider component serves the whole row, so the collider alone does not tell the ball
  // which tile it struck; the two neighbours checked below show that it picks the right cell.
  tiles->AddComponent<eng::CompositeCollider>();
  // Queued before the ball is switched on, so that the value is there when the ball draws its
  // direction.
  w.random->Floats({0});  // straight down
  eng::SceneObject* ball = w.engine.CreateObject("ball");
  ball->SetActive(false);
  ball->GetTransform().SetPosition({0.5f, 1, 0});
  ball->AddComponent<eng::Rigidbody>();
  ball->AddComponent<eng::CircleCollider>()->radius = 0.25f;
  ball->AddComponent<fk::Ball>()->tilemapObject = tiles;
  ball->SetActive(true);
  eng::Physics::SyncTransforms();
  w.Seconds(1);
  EXPECT_FALSE(map->HasTile({0, -2, 0}));
  EXPECT_TRUE(map->HasTile({1, -2, 0}));
  EXPECT_TRUE(map->HasTile({-1, -2, 0}));
}

}  // namespace

namespace {

// A main camera looking at the origin, and a left or right click at a world point.
struct PointAndClick {
  PlayerWorld w{false};
  eng::Camera* camera = nullptr;
  eng::SceneObject* templates = nullptr;  // switched off: what is made under it stays out of play
  PointAndClick() {
    eng::SceneObject* c = w.engine.CreateObject("Main Camera");
    c->GetTransform().SetPosition({0, 0, -10});
    camera = c->AddComponent<eng::Camera>();
    // Half the height of the view: y from -5 to 5 is on screen, which covers the points clicked
    // below.
    camera->orthographicSize = 5;
    templates = w.engine.CreateObject("templates");
    templates->SetActive(false);
  }
  // The pad takes screen pixels, so the world point goes through the camera first. Two frames have
  // passed on return, one with the button down and one with it up; button 1 is the right one.
  void Click(eng::Vector3 at, int button = 0) {
    const eng::Vector3 screen = camera->WorldToScreenPoint(at);
    w.pad.mouse = {screen.x, screen.y};
    w.Press(eng::MouseButton(button));
    w.Run(1);  // let go, so that the next click is a new press
  }
  // Looks at root objects alone, so the templates, which hang under another object, are not
  // counted but clones placed at the root are.
  int Count(const std::string& name) const {
    int n = 0;
    for (eng::SceneObject* root : w.engine.Roots()) n += root->GetName() == name && root->ActiveSelf();
    return n;
  }
};

TEST(MouseController, WalksToTheClickedGroundFacingItAndThrowsArrowsTheWayItLooks) {
  PointAndClick p;
  p.w.Box("groundRight", {5, 0}, {4, 2});
  p.w.Box("groundLeft", {-5, 0}, {4, 2});
  eng::SceneObject* arrow = p.w.engine.CreateObject("arrow", p.templates);
  arrow->AddComponent<fk::Arrow>();
  eng::SceneObject* figure = p.w.engine.CreateObject("figure");
  figure->SetActive(false);
  figure->GetTransform().SetLocalScale({2, 2, 1});
  auto* mc = figure->AddComponent<fk::MouseController>();
  mc->arrow = arrow;
  mc->hand = p.w.engine.CreateObject("hand", figure);
  // Matches the layer that Box gives to both ground pieces; a click that meets neither leaves the
  // target unchanged.
  mc->ground = 1 << fktest::kGroundLayer;
  figure->SetActive(true);
  p.w.Run(2);
  EXPECT_EQ(figure->GetTransform().Position(), eng::Vector3(0, 0, 0));  // stays until a click

  p.Click({4.5f, 0.5f, 0});
  EXPECT_NEAR(mc->targetPosition.x, 4.5f, 0.02f);
  EXPECT_FLOAT_EQ(mc->targetPosition.z, -2);
  p.w.Seconds(0.5f);
  EXPECT_NEAR(figure->GetTransform().Position().x, 2.5f, 0.15f);  // 5 units a second
  p.w.Seconds(1);
  EXPECT_NEAR(figure->GetTransform().Position().x, 4.5f, 0.02f);
  EXPECT_TRUE(mc->lookRight);
  p.Click({0, 4, 0});  // no ground there
  EXPECT_NEAR(mc->targetPosition.x, 4.5f, 0.02f);

  p.Click({-4.5f, 0, 0});
  p.w.Run(1);
  EXPECT_FALSE(mc->lookRight);
  EXPECT_FLOAT_EQ(figure->GetTransform().LocalScale().x, -2);
  // The figure is still near x = 4.5, so a click at 0 is to its left. The throw is delayed: when
  // Click returns there is no arrow yet, and 0.45 s later there is one.
  p.Click({0, 0, 0}, 1);
  EXPECT_EQ(p.Count("arrow(Clone)"), 0);
  p.w.Seconds(0.45f);
  ASSERT_EQ(p.Count("arrow(Clone)"), 1);
  for (eng::SceneObject* root : p.w.engine.Roots()) {
    if (root->GetName() != "arrow(Clone)") continue;
    const fk::Arrow* flight = root->GetComponent<fk::Arrow>();
    EXPECT_FALSE(flight->right);
    EXPECT_LT(flight->v.x, 0);  // thrown to the left, where it looked at the click
  }
}

TEST(MouseClickBomb, AClickBlowsUpACrossOfCellsSparingTheBorder) {
  PointAndClick p;
  eng::SceneObject* grid = p.w.engine.CreateObject("grid");
  grid->SetActive(false);
  grid->AddComponent<eng::Grid>();
  auto* info = grid->AddComponent<fk::GridInformation>();
  auto* fore = p.w.engine.CreateObject("Foreground", grid)->AddComponent<eng::Tilemap>();
  auto* back = p.w.engine.CreateObject("Background", grid)->AddComponent<eng::Tilemap>();
  for (int y = -3; y <= 3; ++y) {
    // A 7 by 7 field of rock with one border tile, two cells to the right of the click and so
    // within the blast's reach.
    for (int x = -3; x <= 3; ++x) fore->SetTile({x, y, 0}, x == 2 && y == 0 ? "border" : "rock");
  }
  eng::SceneObject* blast = p.w.engine.CreateObject("blast", p.templates);
  // The test leaves m_Foreground and m_Info unset; the bomb fills them in by itself once the grid
  // is on, so the tilemaps and the cell information have to be in place by then.
  auto* bomb = grid->AddComponent<fk::MouseClickBomb>();
  bomb->m_Border = "border";
  bomb->m_ExplodedFloor = "scorched";
  bomb->m_Explosion = blast;
  grid->SetActive(true);
  p.w.Run(1);
  ASSERT_EQ(bomb->m_Foreground.Get(), fore);
  ASSERT_EQ(bomb->m_Info.Get(), info);

  p.Click({0.5f, 0.5f, 0});  // the centre of cell (0, 0)
  // The cross reaches two cells each way: the centre, two left, two down, two up, but one to the
  // right, where the border stops it. That makes 8 cells, and as many blasts.
  const eng::Vector3Int gone[] = {{0, 0}, {-1, 0}, {-2, 0}, {1, 0}, {0, -1}, {0, -2}, {0, 1}, {0, 2}};
  for (const eng::Vector3Int& c : gone) {
    EXPECT_FALSE(fore->HasTile(c)) << c.x << "," << c.y;
    EXPECT_EQ(info->GetPositionProperty(c, "exploded", 0), 1) << c.x << "," << c.y;
  }
  EXPECT_EQ(fore->GetTileName({2, 0}), "border");
  EXPECT_EQ(info->GetPositionProperty({2, 0}, "exploded", 0), 0);
  EXPECT_TRUE(fore->HasTile({3, 0}));
  EXPECT_TRUE(fore->HasTile({1, 1}));
  EXPECT_EQ(back->GetTileName({1, 1}), "scorched");  // around a blown cell, where there was rock
  EXPECT_EQ(back->GetTileName({2, 0}), "scorched");
  // The nearest blown cell is (1, 0), two columns away, so the scorched floor does not reach here.
  EXPECT_FALSE(back->HasTile({3, 0}));
  EXPECT_EQ(p.Count("blast(Clone)"), 8);
}

}  // namespace
