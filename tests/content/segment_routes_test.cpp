// Every shipped segment, mirrored too, every seam the run assembly can make, every top piece and
// whole first levels as the assembly builds them are climbed headless by the real Fuzzlet in its
// world scene. A route is recorded by a simple
// climber (walk at the next ledge, jump, double-jump at the top of the arc when still short,
// let go over the ledge) and then replayed as plain input; every jump of it must still land on
// its ledge when pressed three steps earlier or later, so that a person can climb it too.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/shipped_segment.h"
#include "common/shipped_worlds.h"
#include "common/whole_game.h"
#include "platform/backend/headless/platform_services.h"
#include "platform/core/engine.h"
#include "platform/input/input_frame.h"
#include "platform/input/input_script.h"
#include "platform/input/input_system.h"
#include "platform/platformer/character_core.h"
#include "platform/platformer/jump_ability.h"
#include "platform/render/tilemap.h"
#include "level_objects/bonus_room.h"
#include "level_objects/space_door.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/composite_collider.h"
#include "play/game_controller.h"
#include "play/level_manager.h"

namespace {

constexpr float kSegmentHeight = 28;
constexpr int kSlack = 3;           // steps a jump may be pressed early or late
constexpr int kSettleFrames = 40;   // standing still before a step starts
constexpr int kStepFrames = 150;    // a step that takes longer has failed
constexpr float kEntryTop = -16;    // the entry ledge's top, below a segment's own cells

using fktest::kWorlds;
using fktest::WorldInfo;

char Mirror(char side) { return side == 'L' ? 'R' : side == 'R' ? 'L' : side; }
// Where the climb of a segment entering at this (placed) side starts, and where it ends.
float SpotX(char side) { return side == 'L' ? -6.5f : side == 'R' ? 6.5f : 0.0f; }

// The game's input from a value the test sets each frame: the gamepad's stick and jump button.
class RouteInput : public eng::InputBackend {
 public:
  RouteInput() {
    eng::InputScript probe;
    eng::InputScript::Parse("frame 1: axis Axis01 1\nframe 1: down JoystickButton0\n", "probe", probe);
    axis_ = static_cast<size_t>(probe.Events()[0].axis);
    jump_ = static_cast<size_t>(eng::ToInt(probe.Events()[1].key));
  }
  void Sample(int64_t, eng::RawInputFrame& out) override {
    out.pressed.reset();
    out.released.reset();
    out.axes[axis_] = move;
    if (jump && !out.held[jump_]) out.pressed[jump_] = true;
    if (!jump && out.held[jump_]) out.released[jump_] = true;
    out.held[jump_] = jump;
  }
  float move = 0;
  bool jump = false;

 private:
  size_t axis_ = 0, jump_ = 0;
};

struct Ledge {
  float left, right, top;
  float Centre() const { return (left + right) / 2; }
};

// One step of a route: the frames from standing still on one ledge to landing on the next, or
// to a door computer on the same ledge.
struct Step {
  eng::Vector3 start;
  std::vector<float> move;  // stick per frame
  std::vector<bool> jump;   // button per frame
  Ledge target;
  // Each of the route's space doors at the step's start: open, and its closer still to fire.
  struct Door {
    bool open, armed;
  };
  std::vector<Door> doors;
};

// The world scene as the executable runs it, with the assembled run swapped for the pieces
// under test; enemies, hazards and the lava are switched off, since the routes climb the shape.
class Climb {
 public:
  explicit Climb(const WorldInfo& w, std::optional<unsigned> seed = 7)
      : world(w), game(seed), engine(game.engine), platform(game.platform) {
    platform.Input().SetBackend(&input);
  }
  ~Climb() { platform.Input().SetBackend(nullptr); }

  ::testing::AssertionResult Load() {
    if (::testing::AssertionResult loaded = Open(); !loaded) return loaded;
    fktest::ClearRun(game, fktest::SegmentAlone());
    return ::testing::AssertionSuccess();
  }

  // A piece at slot height `slot` (-1 the base piece's own place), mirrored or not.
  eng::SceneObject* Place(const std::string& path, int slot, bool flipped) {
    eng::SceneObject* source = engine.LoadTemplate(path);
    if (source == nullptr) return nullptr;
    eng::SceneObject* o = slot < 0 ? engine.Instantiate(source, gc->mainGameplayObject.Get())
                                   : engine.Instantiate(source, {0, kSegmentHeight * slot, 0}, gc->mainGameplayObject.Get());
    if (flipped) o->SendMessage("FlipLevel");
    if (o->GetComponent<fk::LevelManager>() != nullptr) o->SendMessage("ActivateLevelManager");
    Quiet(*o);
    return o;
  }

  // The scene with the run its assembly made for the seed, every piece quiet as Place leaves it.
  ::testing::AssertionResult LoadRun() {
    if (::testing::AssertionResult loaded = Open(); !loaded) return loaded;
    if (gc->lavaLayer) gc->lavaLayer->SetActive(false);
    // The first level's way into the tutorial stands on the start floor, off the climb.
    for (eng::SceneObject* door : engine.FindAllWithTag("Tutorial")) door->SetActive(false);
    if (!gc->baseLevel) return ::testing::AssertionFailure() << "no base piece";
    Quiet(*gc->baseLevel);
    for (auto& piece : gc->levelObjectsArray) {
      if (piece) Quiet(*piece);
    }
    return ::testing::AssertionSuccess();
  }

  // The world scene at its level, as the progress menu loads it, after the two frames in which
  // its run assembly builds the run.
  ::testing::AssertionResult Open() {
    game.Load(world.scene, world.level);
    if (game.gc == nullptr || game.player == nullptr) return ::testing::AssertionFailure() << "no play scene " << world.scene;
    gc = game.gc;
    player = game.player;
    engine.RunFrames(2);
    return ::testing::AssertionSuccess();
  }

  // Switches off a placed piece's portal, enemies and hazards (but its doors and their
  // computers) and collects its ledges.
  void Quiet(eng::SceneObject& piece) {
    eng::SceneObject* o = &piece;
    o->SendMessage("RemovePortal");  // a route that picks up the cans must not end in a bonus room
    if (eng::SceneObject* group = o->FindChild("enemies")) group->SetActive(false);
    // A space door and its computer are part of the way up, not hazards: they stay.
    if (eng::SceneObject* group = o->FindChild("hazards")) {
      for (eng::SceneObject* h : group->Children()) {
        if (auto* computer = h->GetComponent<fk::ComputerSwitch>()) {
          computers.push_back(computer);
        } else if (auto* door = h->GetComponentInChildren<fk::SpaceDoor>()) {
          doors.push_back({door, h->GetComponentInChildren<fk::SpaceDoorCloser>(true)});
        } else {
          h->SetActive(false);
        }
      }
    }
    // Only solid tilemaps hold ledges: the lava and highlights drawn over the rock are no ground.
    for (const auto& tilemap : o->GetComponentsInChildren<eng::Tilemap>(true)) {
      if (tilemap->Object().GetComponent<eng::CompositeCollider>() != nullptr) Collect(*tilemap);
    }
  }

  // The ledges of the placed tilemaps: runs of cells with open air above, walls left out.
  void Collect(const eng::Tilemap& map) {
    std::map<std::pair<int, int>, bool> cells;
    for (const auto& [cell, tile] : map.Cells()) cells[{cell.x, cell.y}] = true;
    for (const auto& [cell, tile] : map.Cells()) {
      if (cell.x <= -10 || cell.x >= 9 || cells.count({cell.x, cell.y + 1})) continue;
      if (cells.count({cell.x - 1, cell.y}) && cell.x - 1 > -10) continue;  // not the run's first cell
      int end = cell.x;
      while (cells.count({end + 1, cell.y}) && end + 1 < 9) ++end;
      const eng::Vector3 a = map.CellToWorld({cell.x, cell.y + 1});
      const eng::Vector3 b = map.CellToWorld({end + 1, cell.y + 1});
      ledges.push_back({std::min(a.x, b.x), std::max(a.x, b.x), a.y});
    }
  }
  // The ledges between two heights, lowest first.
  std::vector<Ledge> Between(float low, float high) const {
    std::vector<Ledge> out;
    for (const Ledge& l : ledges) {
      if (l.top > low + 0.5f && l.top < high + 0.5f) out.push_back(l);
    }
    std::sort(out.begin(), out.end(), [](const Ledge& a, const Ledge& b) { return a.top < b.top; });
    return out;
  }

  eng::CharacterCore& Core() const { return *player->GetComponent<eng::CharacterCore>(); }
  eng::Vector3 At() const { return player->GetTransform().Position(); }

  void StandAt(eng::Vector3 p) {
    input.move = 0;
    input.jump = false;
    player->GetTransform().SetPosition(p);
    Core().velocity = {};
    if (auto* jumps = player->GetComponent<eng::JumpAbility>()) jumps->DropRequest();
    engine.RunFrames(kSettleFrames);
  }
  bool OnLedge(const Ledge& l) const {
    const eng::Vector3 p = At();
    return Core().Grounded() && std::abs(p.y - l.top) < 0.1f && p.x > l.left - 0.3f && p.x < l.right + 0.3f;
  }

  // Records a step to `target` by steering frame by frame.
  bool Record(const Ledge& target, Step& step, const std::function<bool()>& done = {}) {
    step = Step{At(), {}, {}, target, Doors()};
    bool jumped = false, airborne = false, letGo = false, doubled = false, released = false, landed = false;
    // The ledge under the Fuzzlet, whose edge it must not walk off before it jumps.
    float leaveAt = target.Centre() > At().x ? 1e9f : -1e9f;
    for (const Ledge& l : ledges) {
      if (std::abs(l.top - At().y) < 0.1f && At().x > l.left - 0.4f && At().x < l.right + 0.4f) {
        leaveAt = target.Centre() > At().x ? l.right : l.left;
      }
    }
    for (int f = 0; f < kStepFrames; ++f) {
      const eng::Vector3 p = At();
      const eng::CharacterCore& core = Core();
      const float dir = target.Centre() > p.x ? 1.0f : -1.0f;
      const float nearEdge = dir > 0 ? target.left : target.right;
      const float inside = (p.x - nearEdge) * dir;  // how far over the ledge the centre is
      float move = released ? 0 : dir;
      bool jump = input.jump;
      if (!jumped) {
        // Jump 1.6 units before the ledge's near edge, or at the end of the ledge underfoot.
        if (inside > -1.6f || std::abs(leaveAt - p.x) < 0.3f) jump = jumped = true;
      } else if (!airborne) {
        airborne = !core.Grounded();
      } else if (landed || core.Grounded()) {
        landed = true;
        jump = false;
        move = 0;
      } else {
        // Short of the ledge at the top of the arc: let go, and jump again on the next frame.
        const bool shortOf = p.y < target.top + 1.5f;
        if (!letGo && core.velocity.y <= 0.5f && shortOf) {
          jump = false;
          letGo = true;
        } else if (letGo && !doubled && shortOf) {
          jump = true;
          doubled = true;
        }
        if (inside > 0.9f || (inside > 0 && p.y > target.top + 0.2f && core.velocity.y < 0)) released = true;
        // Still below the ledge's top and at its side: wait for the height rather than cling.
        const bool atSide = p.y < target.top + 0.1f && inside > -0.75f && inside < 0.4f;
        if (released || atSide) move = 0;
      }
      input.move = move;
      input.jump = jump;
      step.move.push_back(move);
      step.jump.push_back(jump);
      engine.RunFrame();
      if (std::getenv("FK_ROUTE_TRACE")) {
        std::printf("f%d move %.0f jump %d at %.2f %.2f v %.2f %.2f mode %d grounded %d\n", f, move, jump ? 1 : 0, At().x, At().y,
                    Core().velocity.x, Core().velocity.y, static_cast<int>(Core().movementMode), Core().Grounded() ? 1 : 0);
      }
      if (done && done()) return true;
      if (f > 5 && OnLedge(target) && std::abs(Core().velocity.x) < 0.01f) {
        input.move = 0;
        input.jump = false;
        return true;
      }
    }
    return false;
  }

  // Walks to each door computer standing on the ledge underfoot, unless the landing already
  // touched it, and records the walk. Returns false when the Fuzzlet's touch does not open it.
  bool VisitComputer(const Ledge& ledge, std::vector<Step>& steps) {
    for (fk::ComputerSwitch* computer : computers) {
      const eng::Vector3 c = computer->Object().GetTransform().Position();
      if (std::abs(c.y - ledge.top - 1) > 0.1f || c.x < ledge.left || c.x > ledge.right) continue;
      if (computer->door && std::find(opened.begin(), opened.end(), computer->door.Get()) != opened.end()) continue;
      StandAt(At());
      Step step{At(), {}, {}, ledge, Doors()};
      for (int f = 0; f < kStepFrames && computer->engaged == 1; ++f) {
        input.move = c.x > At().x ? 1.0f : -1.0f;
        step.move.push_back(input.move);
        step.jump.push_back(false);
        engine.RunFrame();
      }
      input.move = 0;
      if (computer->engaged == 1) return false;
      if (computer->door) opened.push_back(computer->door.Get());
      if (!step.move.empty()) steps.push_back(step);
    }
    return true;
  }

  std::vector<Step::Door> Doors() const {
    std::vector<Step::Door> out;
    for (const auto& [door, closer] : doors) {
      out.push_back({!door->myCollider->Enabled(), closer != nullptr && closer->Object().ActiveSelf() && !closer->contactmade});
    }
    return out;
  }

  // Replays a step from its start with every press of the button moved by `shift` frames; the
  // doors stand as they stood when it was recorded, each closer ready to shut its door again if
  // it was then (its push out of the doorway is part of the way up).
  bool Replay(const Step& step, int shift) {
    for (size_t i = 0; i < doors.size(); ++i) {
      auto [door, closer] = doors[i];
      const Step::Door& was = step.doors.at(i);
      if (was.open && door->myCollider->Enabled()) door->OpenDoor();
      if (!was.open && !door->myCollider->Enabled()) door->CloseDoor();
      if (closer) {
        closer->contactmade = !was.armed;
        closer->Object().SetActive(was.armed);
      }
    }
    StandAt(step.start);
    const int n = static_cast<int>(step.move.size());
    for (int f = 0; f < n + kStepFrames; ++f) {
      input.move = f < n ? step.move[static_cast<size_t>(f)] : 0;
      const int j = f - shift;
      input.jump = j >= 0 && j < n && step.jump[static_cast<size_t>(j)];
      engine.RunFrame();
      if (std::getenv("FK_ROUTE_TRACE")) {
        std::printf("r%d move %.0f jump %d at %.2f %.2f v %.2f %.2f mode %d grounded %d\n", f, input.move, input.jump ? 1 : 0, At().x,
                    At().y, Core().velocity.x, Core().velocity.y, static_cast<int>(Core().movementMode), Core().Grounded() ? 1 : 0);
      }
      if (f >= n + std::abs(shift) && OnLedge(step.target) && std::abs(Core().velocity.x) < 0.01f) return true;
    }
    return OnLedge(step.target);
  }

  // Records the climb over `targets` from where the player stands, then checks every step with
  // its slack. Returns "" or what failed.
  std::string ClimbAll(const std::vector<Ledge>& targets, std::vector<Step>* steps = nullptr) {
    std::vector<Step> recorded;
    for (size_t i = 0; i < targets.size(); ++i) {
      Step s;
      StandAt(At());
      if (!Record(targets[i], s)) return "no way found onto ledge " + std::to_string(i) + Describe(targets[i]);
      recorded.push_back(s);
      if (!VisitComputer(targets[i], recorded)) return "the door computer on ledge " + std::to_string(i) + " does not open";
    }
    const eng::Vector3 end = At();
    for (size_t i = 0; i < recorded.size(); ++i) {
      for (int shift : {0, -kSlack, kSlack}) {
        if (!Replay(recorded[i], shift)) {
          return "the step " + std::to_string(i) + " onto" + Describe(recorded[i].target) + " misses when pressed " +
                 std::to_string(shift) + " steps off";
        }
      }
    }
    StandAt(end);
    if (steps) *steps = recorded;
    return {};
  }
  static std::string Describe(const Ledge& l) {
    return " (x " + std::to_string(l.left) + " to " + std::to_string(l.right) + ", top " + std::to_string(l.top) + ")";
  }

  WorldInfo world;
  fktest::Game game;
  eng::Engine& engine;
  eng::PlatformServices& platform;
  RouteInput input;
  fk::GameController* gc = nullptr;
  eng::SceneObject* player = nullptr;
  std::vector<Ledge> ledges;
  std::vector<fk::ComputerSwitch*> computers;
  std::vector<fk::SpaceDoor*> opened;  // in the order the climb opened them
  std::vector<std::pair<fk::SpaceDoor*, fk::SpaceDoorCloser*>> doors;
};

struct SegmentCase {
  const WorldInfo* world;
  std::string name;
  bool flipped;
};

std::vector<SegmentCase> AllSegments() {
  std::vector<SegmentCase> out;
  for (const WorldInfo& w : kWorlds) {
    for (const std::string& n : fktest::ShippedSegments(w.world)) {
      for (bool flipped : {false, true}) out.push_back({&w, n, flipped});
    }
  }
  return out;
}

class SegmentRoute : public ::testing::TestWithParam<SegmentCase> {};

// From the base piece's entry ledge through every ledge of the segment to the top piece's exit.
TEST_P(SegmentRoute, ClimbsFromTheBasePieceToTheExitWithRoomToSpare) {
  const SegmentCase& c = GetParam();
  Climb climb(*c.world);
  ASSERT_TRUE(climb.Load());
  const char entry = c.flipped ? Mirror(c.name[11]) : c.name[11];
  const char exit = c.flipped ? Mirror(c.name[12]) : c.name[12];
  const std::string folder = std::string("LEVELS/") + c.world->world + "/";
  ASSERT_NE(climb.Place(folder + "pieces/base" + entry, -1, false), nullptr);
  ASSERT_NE(climb.Place(folder + "segments/" + c.name, 0, c.flipped), nullptr);
  ASSERT_NE(climb.Place(folder + "pieces/top" + exit, 1, false), nullptr);

  climb.StandAt({SpotX(entry), kEntryTop, 0});
  ASSERT_TRUE(climb.Core().Grounded()) << "the entry ledge of the base piece is under the start";
  const std::vector<Ledge> ledges = climb.Between(kEntryTop, kSegmentHeight / 2 - 2);
  ASSERT_EQ(ledges.size(), 9u);
  EXPECT_EQ(climb.ClimbAll(ledges), "");
  EXPECT_NEAR(ledges.back().Centre(), SpotX(exit), 0.01f) << "the exit ledge is where the next segment starts";

  // The top piece: its exit door ends the level.
  const std::vector<Ledge> top = climb.Between(kSegmentHeight / 2 - 2, kSegmentHeight);
  ASSERT_EQ(top.size(), 1u);
  climb.StandAt({SpotX(exit), kSegmentHeight + kEntryTop, 0});
  Step step;
  eng::ObjectRef controller(&climb.gc->Object());
  EXPECT_TRUE(climb.Record(top[0], step, [&] { return controller.Get() == nullptr || !climb.gc->gameActive; }))
      << "the exit is reached";
  EXPECT_TRUE(controller.Get() == nullptr || !climb.gc->gameActive) << "the level-complete line was crossed";
}

INSTANTIATE_TEST_SUITE_P(Shipped, SegmentRoute, ::testing::ValuesIn(AllSegments()),
                         [](const ::testing::TestParamInfo<SegmentCase>& p) {
                           return std::string(p.param.world->world) + "_" + p.param.name + (p.param.flipped ? "_mirrored" : "");
                         });

// A Spaceship segment's shut hatch bars the way up: from no ledge below it does a simple key
// sequence (a walk from any point of the ledge either way, a jump, a second jump at any of
// several heights of the arc, letting go of the stick or not) land the Fuzzlet on the ledge the
// hatch closes off or any ledge above; with the hatch opened the same search finds a way from
// the ledge under it.
class ShutHatch : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(ShutHatch, TheFuzzletCannotGetPastItWithoutItsComputer) {
  const SegmentCase& c = GetParam();
  Climb climb(*c.world);
  ASSERT_TRUE(climb.Load());
  for (eng::SceneObject* way : climb.engine.FindAllWithTag("Tutorial")) way->SetActive(false);
  eng::SceneObject* segment = climb.Place(std::string("LEVELS/Spaceship/segments/") + c.name, 0, c.flipped);
  ASSERT_NE(segment, nullptr);
  auto* door = segment->GetComponentInChildren<fk::SpaceDoor>();
  ASSERT_NE(door, nullptr);
  ASSERT_TRUE(door->myCollider->Enabled()) << "shut at first";
  const eng::Vector3 hatch = door->Object().GetTransform().Position();
  const std::vector<Ledge> ledges = climb.Between(kEntryTop, kSegmentHeight / 2 - 2);
  // The ledge the hatch juts from (its top flush with the hatch's) and the one under it.
  size_t barred = 0;
  while (barred < ledges.size() && std::abs(ledges[barred].top - hatch.y - 0.25f) > 0.01f) ++barred;
  ASSERT_LT(barred, ledges.size()) << "no ledge at the hatch";
  ASSERT_GT(barred, 0u);
  const Ledge& below = ledges[barred - 1];
  for (fk::ComputerSwitch* computer : climb.computers) computer->Object().SetActive(false);  // never opened

  auto search = [&](const Ledge& from) {
    for (float x = from.left + 0.5f; x < from.right; x += 1.0f) {
      for (float dir : {-1.0f, 1.0f}) {
        for (int second : {0, 10, 16, 22, 28}) {
          for (int letGo : {1000, 30}) {
            climb.StandAt({x, from.top, 0});
            for (int f = 0; f < kStepFrames; ++f) {
              climb.input.move = f < letGo ? dir : 0;
              climb.input.jump = f < 8 || (second > 0 && f >= second && f < second + 8);
              climb.engine.RunFrame();
              if (climb.Core().Grounded() && climb.At().y > ledges[barred].top - 0.1f) return true;
            }
          }
        }
      }
    }
    return false;
  };
  for (size_t i = 0; i < barred; ++i) {
    EXPECT_FALSE(search(ledges[i])) << "from ledge " << i << Climb::Describe(ledges[i]) << " past the shut hatch, to "
                                    << climb.At().x << " " << climb.At().y;
  }
  door->OpenDoor();
  climb.engine.RunFrames(60);
  EXPECT_TRUE(search(below)) << "the search finds the way up once the hatch is open";
}

std::vector<SegmentCase> SpaceshipSegments() {
  std::vector<SegmentCase> out;
  for (const SegmentCase& c : AllSegments()) {
    if (std::string(c.world->world) == "Spaceship") out.push_back(c);
  }
  return out;
}
INSTANTIATE_TEST_SUITE_P(Shipped, ShutHatch, ::testing::ValuesIn(SpaceshipSegments()),
                         [](const ::testing::TestParamInfo<SegmentCase>& p) {
                           return p.param.name + (p.param.flipped ? "_mirrored" : "");
                         });

// Every pair of segments the assembly can stack: the first jump above the seam, from the lower
// segment's exit ledge, lands with the same slack.
class SeamRoute : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(SeamRoute, EverySegmentThatCanFollowIsClimbedFromItsExitLedge) {
  const SegmentCase& c = GetParam();
  const std::string& lower = c.name;
  const char x = lower[12];
  int pairs = 0;
  for (const std::string& upper : fktest::ShippedSegments(c.world->world)) {
    const char e = upper[11];
    if ((x == 'C') != (e == 'C')) continue;  // a centre exit takes from the centre pool
    // Centre segments are never mirrored; a left/right one follows the mirroring rule.
    const bool upperFlipped = x == 'C' ? false : (c.flipped != (x != e));
    Climb climb(*c.world);
    ASSERT_TRUE(climb.Load());
    const std::string folder = std::string("LEVELS/") + c.world->world + "/segments/";
    climb.Place(folder + lower, 0, c.flipped);
    climb.Place(folder + upper, 1, upperFlipped);
    const char placedExit = c.flipped ? Mirror(x) : x;
    ASSERT_EQ(placedExit, upperFlipped ? Mirror(e) : e) << upper;
    climb.StandAt({SpotX(placedExit), kSegmentHeight + kEntryTop, 0});
    ASSERT_TRUE(climb.OnLedge(climb.Between(kSegmentHeight + kEntryTop - 1, kSegmentHeight + kEntryTop).at(0)))
        << "no exit ledge at the exit side";
    const std::vector<Ledge> above = climb.Between(kSegmentHeight + kEntryTop, kSegmentHeight * 2);
    ASSERT_FALSE(above.empty());
    EXPECT_EQ(climb.ClimbAll({above[0]}), "") << "under " << upper << (upperFlipped ? " mirrored" : "");
    ++pairs;
  }
  EXPECT_GE(pairs, 4);
}

// A centre segment above a mirrored one comes out mirrored only on a retry, so every lower
// segment is tried both ways.
INSTANTIATE_TEST_SUITE_P(Shipped, SeamRoute, ::testing::ValuesIn(AllSegments()),
                         [](const ::testing::TestParamInfo<SegmentCase>& p) {
                           return std::string(p.param.world->world) + "_" + p.param.name + (p.param.flipped ? "_mirrored" : "");
                         });

// The first climbing level of Underground and Canyon as the run assembly builds it for a seed, one
// seed a case: from the start floor up every ledge of every segment to the top piece's exit,
// each segment's jumps with the same slack.
struct LevelCase {
  const WorldInfo* world;
  unsigned seed;
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.world->world << " seed " << c.seed; }
class FirstLevelRoute : public ::testing::TestWithParam<LevelCase> {};

TEST_P(FirstLevelRoute, IsClimbedFromTheStartFloorToTheExit) {
  const LevelCase& c = GetParam();
  Climb climb(*c.world, c.seed);
  ASSERT_TRUE(climb.LoadRun());
  const auto& pieces = climb.gc->levelObjectsArray;
  size_t n = 0;  // the segments; the top piece follows them
  while (n + 1 < pieces.size() && pieces[n + 1]) ++n;
  ASSERT_GE(n, 2u);
  climb.StandAt(climb.At());
  ASSERT_TRUE(climb.Core().Grounded()) << "the Fuzzlet starts on the floor";
  std::string run;
  for (size_t i = 0; i < n; ++i) run += pieces[i]->GetName() + " ";
  for (size_t i = 0; i < n; ++i) {
    const float base = kSegmentHeight * static_cast<float>(i);
    const std::vector<Ledge> ledges = climb.Between(i == 0 ? climb.At().y : base + kEntryTop, base + kSegmentHeight / 2 - 2);
    ASSERT_EQ(ledges.size(), i == 0 ? 10u : 9u) << pieces[i]->GetName();
    ASSERT_EQ(climb.ClimbAll(ledges), "") << "segment " << i << ", " << pieces[i]->GetName() << ", of " << run;
  }
  const float top = kSegmentHeight * static_cast<float>(n);
  const std::vector<Ledge> exit = climb.Between(top + kEntryTop, top);
  ASSERT_EQ(exit.size(), 1u);
  Step step;
  eng::ObjectRef controller(&climb.gc->Object());
  EXPECT_TRUE(climb.Record(exit[0], step, [&] { return controller.Get() == nullptr || !climb.gc->gameActive; }))
      << "the exit is reached";
  EXPECT_TRUE(controller.Get() == nullptr || !climb.gc->gameActive) << "the level-complete line was crossed";
}

std::vector<LevelCase> FirstLevels() {
  std::vector<LevelCase> out;
  for (const WorldInfo* w : {&kWorlds[0], &kWorlds[1]}) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) out.push_back({w, seed});
  }
  return out;
}
INSTANTIATE_TEST_SUITE_P(Seeded, FirstLevelRoute, ::testing::ValuesIn(FirstLevels()),
                         [](const ::testing::TestParamInfo<LevelCase>& p) {
                           return std::string(p.param.world->world) + "_seed" + std::to_string(p.param.seed);
                         });

// Every bonus room, from the cage to the exit portal, which takes the Fuzzlet back out of the
// room. The lava stands still: the route climbs the shape, not the race.
struct RoomCase {
  const WorldInfo* world;
  std::string name;
};

std::vector<RoomCase> AllRooms() {
  std::vector<RoomCase> out;
  for (const WorldInfo& w : kWorlds) {
    for (const char* n : {"GemsRoom01", "GemsRoom02", "GemsRoom03"}) out.push_back({&w, n});
  }
  return out;
}

class RoomRoute : public ::testing::TestWithParam<RoomCase> {};

TEST_P(RoomRoute, ClimbsFromTheCageToTheExitPortalWithRoomToSpare) {
  const RoomCase& c = GetParam();
  Climb climb(*c.world);
  ASSERT_TRUE(climb.Load());
  climb.gc->mainGameplayObject->SetActive(false);  // as while a room is on: a portal is its way out
  eng::SceneObject* source = climb.engine.LoadTemplate(std::string("LEVELS/") + c.world->world + "/" + c.name);
  ASSERT_NE(source, nullptr);
  eng::SceneObject* room = climb.engine.Instantiate(source);
  auto* bonus = room->GetComponent<fk::BonusRoom>();
  ASSERT_NE(bonus, nullptr);
  bonus->risingSpeed = 0;
  room->BroadcastMessage(eng::Name("Preset"));
  for (const auto& map : room->GetComponentsInChildren<eng::Tilemap>(true)) {
    if (map->Object().GetComponent<eng::CompositeCollider>() != nullptr) climb.Collect(*map);
  }
  eng::SceneObject* exit = bonus->portalObject.Get();
  ASSERT_NE(exit, nullptr);
  auto* exitTrigger = exit->GetComponent<eng::BoxCollider>();
  exitTrigger->SetEnabled(false);  // shown once the lava starts; only the last walk may take it

  climb.StandAt(room->FindChild("playerPositioner")->GetTransform().Position());
  ASSERT_TRUE(climb.Core().Grounded()) << "the room's floor is under the cage";
  const std::vector<Ledge> ledges = climb.Between(climb.At().y, 40);
  ASSERT_GE(ledges.size(), 6u);
  if (std::getenv("FK_ROUTE_TRACE")) for (const Ledge& l : ledges) std::printf("ledge%s\n", Climb::Describe(l).c_str());
  EXPECT_EQ(climb.ClimbAll(ledges), "");
  const Ledge& top = ledges.back();
  const eng::Vector3 portalAt = exit->GetTransform().Position();
  EXPECT_TRUE(portalAt.x > top.left && portalAt.x < top.right && portalAt.y > top.top) << "the exit stands on the top ledge";

  ASSERT_TRUE(exit->ActiveSelf()) << "the exit is shown by now";
  exitTrigger->SetEnabled(true);
  for (int f = 0; f < 200 && !climb.gc->exitingBonusRoom; ++f) {
    climb.input.move = portalAt.x > climb.At().x + 0.1f ? 1.0f : portalAt.x < climb.At().x - 0.1f ? -1.0f : 0.0f;
    climb.engine.RunFrame();
  }
  climb.input.move = 0;
  EXPECT_TRUE(climb.gc->exitingBonusRoom) << "the exit portal takes the Fuzzlet out";
}

INSTANTIATE_TEST_SUITE_P(Shipped, RoomRoute, ::testing::ValuesIn(AllRooms()),
                         [](const ::testing::TestParamInfo<RoomCase>& p) {
                           return std::string(p.param.world->world) + "_" + p.param.name;
                         });

}  // namespace
