/*
 * Builds runs of stacked segments with GameController in a headless engine and checks which
 * template each slot takes, which are mirrored, which keep their portal and what is stored. Most
 * cases fill pools and preferences while the controller's object is inactive, then Start()
 * switches it on and runs a frame, and the results are read from its fields, the stored keys and
 * the probe's event list. Random draws are queued in world.random, so their order is part of the
 * contract. The two letters after a template name's underscore are its entry and exit side, L, C
 * or R; mirroring swaps L and R.
 */
#include "play/game_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "common/play_world.h"
#include "common/stored_keys.h"
#include "menus/menus_components.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "play/play_components.h"
#include "player/player_components.h"
#include "segment_probe.h"

namespace {

using fk::GameController;
using fktest::SegmentEvents;
using Names = std::vector<std::string>;

// A play scene built in code: segment templates by name (each with a probe), six base and six
// top templates, a gameplay root and the controller, started by Start().
class RunFixture : public ::testing::Test {
 protected:
  RunFixture() : RunFixture(eng::HeadlessSystem::kDefaultScreen) {}
  // The event list outlives a single case, so it is cleared here; otherwise MessagesOf could match
  // lines left by an earlier case that used the same segment names. Component types are registered
  // ahead of the first AddComponent that needs them.
  explicit RunFixture(eng::Resolution screen) : world(FK_TEST_FIXTURES "/segmentrun", screen) {
    fk::RegisterPlayComponents();
    eng::RegisterComponent<fktest::SegmentProbe>();
    SegmentEvents().clear();
    main = world.engine.CreateObject("mainGameplay");
    gcObject = world.engine.CreateObject("gameController");
    // Activation is what triggers the controller's creation work, so pools, slots and preferences
    // set while the object is off are all in place when it runs. Switched on here, it would work
    // from empty lists.
    gcObject->SetActive(false);  // fields first, then creation
    gc = gcObject->AddComponent<GameController>();
    // The index selects the piece. The cases below expect tops 0, 1 and 2 for a climbing run that
    // ends at L, C or R, and pieces from 3 up in boss levels.
    for (int i = 0; i < 6; ++i) {
      gc->baseLevelPrefab.push_back(Template("base" + std::to_string(i)));
      gc->gameOverPrefab.push_back(Template("top" + std::to_string(i)));
    }
    gc->mainGameplayObject = main;
    Slots(8);
  }

  // One template exists per name: a name used again, in another pool or slot, yields the same
  // object. The probe added here is what writes the events that MessagesOf reads.
  eng::SceneObject* Template(const std::string& name) {
    auto it = templates.find(name);
    if (it != templates.end()) return it->second;
    eng::SceneObject* t = world.engine.CreateTemplateObject(name);
    t->AddComponent<fktest::SegmentProbe>();
    return templates[name] = t;
  }
  std::vector<eng::ObjectRef> Pool(const Names& names) {
    std::vector<eng::ObjectRef> pool;
    for (const auto& n : names) pool.emplace_back(Template(n));
    return pool;
  }
  // Sets the length of the run. Prefabs and mirror flags are sized together, one flag per slot.
  // The placeholder's name makes an untouched slot visible in Run(), which several cases below
  // rely on.
  void Slots(size_t count) {
    gc->levelPrefabs.assign(count, eng::ObjectRef(Template("placeholder_CC")));
    gc->flipLevel.assign(count, false);
  }
  // Whatever the controller is meant to read, preferences included, has to be set before this
  // call.
  void Start() {
    gcObject->SetActive(true);
    world.engine.RunFrame();
  }
  // A null reference is listed as "(missing)", so a hole in a pool shows up as a wrong name in the
  // comparison instead of being dereferenced.
  static Names NamesOf(const std::vector<eng::ObjectRef>& list) {
    Names names;
    for (const auto& r : list) names.push_back(r ? r->GetName() : "(missing)");
    return names;
  }
  // Reads the templates chosen for the slots, so names come without the "(Clone)" that the placed
  // objects in levelObjectsArray carry.
  Names Run() const { return NamesOf(gc->levelPrefabs); }
  // The messages segment i received, in order, up to its start.
  Names MessagesOf(size_t i) const {
    // The colon belongs to the prefix, so a segment whose name merely begins with this one does
    // not match. The name comes from the placed clone, so the run must be assembled before this is
    // called.
    const std::string name = gc->levelObjectsArray[i]->GetName() + ":";
    Names out;
    for (const auto& e : SegmentEvents()) {
      if (e.rfind(name, 0) != 0) continue;
      out.push_back(e.substr(name.size()));
      // "start" itself is kept, then the scan ends, so a message sent too late is absent from the
      // result and the comparison fails.
      if (out.back() == "start") break;
    }
    return out;
  }
  eng::PreferencesStore& Prefs() { return world.Prefs(); }

  // The climbing pools most cases use: "section001" has two variants in the left/right pool.
  void ClimbingPools() {
    // Segments entered at L or R go in this pool and those entered at C in the other. The exit
    // letter of the slot below decides which of the two pools the next slot draws from.
    gc->leftRightLevels = Pool({"section001_LC", "section001_RC", "section002_RL", "section003_LR", "section004_RC",
                                "section005_LL", "section006_RR"});
    gc->centerLevels = Pool({"section101_CL", "section102_CR", "section103_CC", "section104_CL"});
  }

  fktest::PlayWorld world;
  std::map<std::string, eng::SceneObject*> templates;
  // These three point at objects made through world.engine; the fixture never deletes them.
  eng::SceneObject* main = nullptr;
  eng::SceneObject* gcObject = nullptr;
  GameController* gc = nullptr;
};

// The run that ClimbingPools() gives when taken in pool order. 001_LC leaves at C, so slot 1 draws
// from the centre pool and gets 101_CL; that leaves at L, so slot 2 is a left/right segment,
// 002_RL. 004_RC sends slot 5 back to the centre pool, where 102_CR is now first because 101_CL
// moved to the end when it was taken.
const Names kFirstRun{"section001_LC", "section101_CL", "section002_RL", "section003_LR",
                      "section004_RC", "section102_CR", "section005_LL", "section006_RR"};

// ---- the rules on their own -----------------------------------------------------------------

TEST_F(RunFixture, ShuffleSwapsEachEntryWithOneDrawnOverTheWholePool) {
  auto pool = Pool({"a", "b", "c", "d"});
  // Step by step: a b c d becomes c b a d, then b c a d, then b c d a, and last b a d c.
  world.random->Ints({2, 0, 3, 1});
  GameController::ShufflePool(pool);
  // i=0 <-> 2, 1 <-> 0 (below i: the draw spans the whole pool), 2 <-> 3, 3 <-> 1.
  EXPECT_EQ(NamesOf(pool), (Names{"b", "a", "d", "c"}));
}

TEST_F(RunFixture, GroupingPullsSegmentIdsTogetherByEachRule) {
  struct Case {
    Names pool;
    bool centreRule;
    Names grouped;
  };
  const std::string A1 = "section001_LL", A2 = "section001_LR", A3 = "section001_RL";
  const std::string B = "section002_LL", C = "section003_RR";
  // The results come from swaps, not insertions, so unrelated entries can change order. In A1, B,
  // A2, C, A3 the second place swaps B with A2, giving A1, A2, B, C, A3; then the third place
  // swaps B with A3, which leaves C ahead of B.
  const Case cases[] = {
      // A pair side by side: the centre rule passes over it and leaves the third apart...
      {{A1, A2, B, A3, C}, true, {A1, A2, B, A3, C}},
      // ...the left/right rule goes on from the second and pulls the third in.
      {{A1, A2, B, A3, C}, false, {A1, A2, A3, B, C}},
      {{A1, B, A2, C, A3}, true, {A1, A2, A3, C, B}},
      {{A1, B, A2, C, A3}, false, {A1, A2, A3, C, B}},
      {{B, A1}, true, {B, A1}},
      {{}, false, {}},
  };
  for (const Case& c : cases) {
    auto pool = Pool(c.pool);
    GameController::GroupPool(pool, c.centreRule);
    EXPECT_EQ(NamesOf(pool), c.grouped) << (c.centreRule ? "centre rule" : "left/right rule");
  }
}

TEST_F(RunFixture, BumpLevelDownMovesEveryEntryOfTheIdInClimbingLevelsAndTheFirstInBossLevels) {
  struct Case {
    int activeWorld;
    Names leftRight, centre;
    Names leftRightAfter, centreAfter;
  };
  const std::string A1 = "section001_LL", A2 = "section001_RR", B = "section002_LR", C = "section003_RL";
  const std::string D1 = "section001_CL", D2 = "section001_CC", E = "section004_CR";
  // With A1, B, A2, C in a climbing level, A2 goes to the end first, giving A1, B, C, A2, and then
  // A1, giving B, C, A2, A1. A boss level moves A1 alone, so A2 keeps its place ahead of C.
  const Case cases[] = {
      // Climbing: all entries of the id, the first taken out last; both pools.
      {11, {A1, B, A2, C}, {D1, E, D2}, {B, C, A2, A1}, {E, D2, D1}},
      {11, {B, A1, A2}, {E}, {B, A2, A1}, {E}},
      {11, {B, C, A1}, {}, {B, C, A1}, {}},
      {11, {B, C}, {E}, {B, C}, {E}},
      // Boss levels: the first entry only, in both boss pools...
      {24, {A1, B, A2, C}, {D1, E, D2}, {B, A2, C, A1}, {E, D2, D1}},
      // ...and in the final boss only in the left/right one.
      {44, {A1, B, A2, C}, {D1, E, D2}, {B, A2, C, A1}, {D1, E, D2}},
  };
  for (const Case& c : cases) {
    // The controller is not started here, so both fields are set by hand. A units digit of 4 marks
    // a boss level, which selects the pair of pools, and 44 is the final boss, which leaves its
    // centre pool untouched.
    gc->activeWorld = c.activeWorld;
    gc->bossLevel = c.activeWorld % 10 == 4;
    auto& lr = gc->bossLevel ? gc->bossLeftRightLevels : gc->leftRightLevels;
    auto& centre = gc->bossLevel ? gc->bossCenterLevels : gc->centerLevels;
    lr = Pool(c.leftRight);
    centre = Pool(c.centre);
    gc->BumpLevelDown("section001");
    EXPECT_EQ(NamesOf(lr), c.leftRightAfter) << "level " << c.activeWorld;
    EXPECT_EQ(NamesOf(centre), c.centreAfter) << "level " << c.activeWorld;
  }
}

TEST(CameraSize, WideScreensAndTheVerticalLayout) {
  struct Case {
    int width, height;
    bool vertical;
    float size;
  };
  // The vertical layout changes the size only up to a width of 1.7 times the height: 1700 by 1000
  // is exactly 1.7 and gives 26, while 1701 by 1000 is just over and gives 15. Without that layout
  // even 1280 by 1024 stays at 15.
  const Case cases[] = {{1920, 1080, false, 15}, {1920, 1080, true, 15}, {1280, 1024, false, 15},
                        {1280, 1024, true, 26},  {1700, 1000, true, 26}, {1701, 1000, true, 15}};
  for (const Case& c : cases) {
    EXPECT_EQ(GameController::CameraSizeFor(c.width, c.height, c.vertical), c.size)
        << c.width << "x" << c.height << (c.vertical ? " vertical" : "");
  }
}

// ---- a first assembly -------------------------------------------------------------------------

TEST_F(RunFixture, AFirstClimbingAssemblyTakesBumpsMirrorsPlacesAndStores) {
  Prefs().SetString("atGameStart", "loadLevels");  // nothing stored yet: the scene order stays
  ClimbingPools();
  Start();

  // The variant "section001_RC" is passed over after "section001_LC" was taken; a centre
  // segment is never mirrored in a first assembly, even above a mirrored one (slot 5).
  EXPECT_EQ(Run(), kFirstRun);
  // A left/right segment is mirrored when its entry differs from the side where the one below
  // leaves as placed. 002_RL enters at R above an exit at L, so it is mirrored and now leaves at
  // R; 003_LR is mirrored to meet that and leaves at L; 004_RC is mirrored in turn. 005_LL is
  // mirrored above 102_CR and leaves at R, so 006_RR fits as it is.
  EXPECT_EQ(gc->flipLevel, (std::vector<bool>{false, false, true, true, true, false, true, false}));

  // Eight segments and, in the last place, the top piece. The base piece is held apart in
  // baseLevel.
  ASSERT_EQ(gc->levelObjectsArray.size(), 9u);
  for (size_t i = 0; i < 8; ++i) {
    eng::SceneObject* segment = gc->levelObjectsArray[i].Get();
    ASSERT_NE(segment, nullptr);
    EXPECT_EQ(segment->GetName(), kFirstRun[i] + "(Clone)");
    EXPECT_EQ(segment->GetTransform().Position(), eng::Vector3(0, 28.0f * static_cast<float>(i), 0));
    EXPECT_EQ(segment->Parent(), main);
  }
  eng::SceneObject* top = gc->levelObjectsArray[8].Get();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->GetName(), "top2(Clone)");  // exit R, not mirrored
  // Eight segments of height 28 put the top piece at 224. It has no parent, unlike the segments
  // and the base piece, which hang under the gameplay root.
  EXPECT_EQ(top->GetTransform().Position(), eng::Vector3(0, 224, 0));
  EXPECT_EQ(top->Parent(), nullptr);
  ASSERT_TRUE(gc->baseLevel);
  EXPECT_EQ(gc->baseLevel->GetName(), "base0(Clone)");  // entry L
  EXPECT_EQ(gc->baseLevel->Parent(), main);
  EXPECT_TRUE(gc->gameActive);

  // The pools are stored as the bumps left them, so used segments stand behind unused ones: 103
  // and 104 were not taken and lead the centre pool. Taking 001_LC moved both 001 variants back,
  // and 002 to 006 then queued up behind them in the order taken.
  EXPECT_EQ(Prefs().GetStringArray("levelNames"), kFirstRun);
  EXPECT_EQ(Prefs().GetStringArray("centerLevels"),
            (Names{"section103_CC", "section104_CL", "section101_CL", "section102_CR"}));
  EXPECT_EQ(Prefs().GetStringArray("leftRightLevels"),
            (Names{"section001_RC", "section001_LC", "section002_RL", "section003_LR", "section004_RC",
                   "section005_LL", "section006_RR"}));
  // A climbing level leaves the boss pools' key unwritten.
  EXPECT_FALSE(Prefs().HasKey("bossLeftRightLevels"));
  EXPECT_EQ(Prefs().GetString("atGameStart"), "loadLevels");
}

TEST_F(RunFixture, EachSegmentGetsItsMessagesInOrderBeforeItStarts) {
  Prefs().SetString("atGameStart", "loadLevels");
  ClimbingPools();
  // The first value decides the number of portals, here four, and the other seven drive the
  // shuffle of segment indexes. No "gameMode" is stored, and the count comes out as it does for
  // "normal".
  world.random->Ints({3, 3, 5, 0, 2, 1, 0, 0});  // "normal" + 1: picks 7, 4, 6, 1
  Start();
  // One more frame runs before the events are read, because each expected list ends with the
  // segment's own "start".
  world.engine.RunFrame();
  const std::vector<bool> flips{false, false, true, true, true, false, true, false};
  // True at the picked indexes 1, 4, 6 and 7. A picked segment receives no portal message at all;
  // only the others are told to remove theirs.
  const std::vector<bool> keeps{false, true, false, false, true, false, true, true};
  for (size_t i = 0; i < 8; ++i) {
    Names expected;
    if (flips[i]) expected.push_back("FlipLevel");
    if (!keeps[i]) expected.push_back("RemovePortal");
    expected.push_back("ActivateLevelManager");
    expected.push_back("start");
    EXPECT_EQ(MessagesOf(i), expected) << "segment " << i;
  }
}

TEST_F(RunFixture, APlaySceneSeedsTheGeneratorOnceFromTheWallClockMilliseconds) {
  Prefs().SetString("atGameStart", "loadLevels");
  ClimbingPools();
  Start();
  // The milliseconds within a second run from 0 to 999, so this bound holds whenever the test
  // runs.
  EXPECT_LT(world.random->LastSeed(), 1000u);
}

struct PortalCase {
  const char* mode;
  std::vector<int> draws;  // the count draw (when the mode has one), then i = 7 .. 1
  // Indexes of the segments that keep their portal, in the order the shuffle gives them.
  std::vector<int> picks;
};

class PortalPicks : public RunFixture, public ::testing::WithParamInterface<PortalCase> {};

TEST_P(PortalPicks, TheCountByModeAndTheSattoloOrder) {
  const PortalCase& c = GetParam();
  Prefs().SetString("atGameStart", "loadLevels");
  Prefs().SetString("gameMode", c.mode);
  ClimbingPools();
  // Starting from 0 1 2 3 4 5 6 7, place i swaps with a drawn place below it, for i from 7 down to
  // 1. Draw 3 gives 0 1 2 7 4 5 6 3, draw 5 gives 0 1 2 7 4 6 5 3, draw 0 gives 6 1 2 7 4 0 5 3,
  // and 2, 1, 0, 0 end at 7 4 6 1 2 0 5 3. The picks are the first entries of that order.
  world.random->Ints({});
  for (int d : c.draws) world.random->Ints({d});
  Start();
  std::vector<int> expected = c.picks;
  // The controller's list has five places whatever the count, with -1 in the unused ones, so the
  // picks are padded to match.
  expected.resize(5, -1);
  EXPECT_EQ(gc->selectedBonusRooms, expected);
  for (int i = 0; i < 8; ++i) {
    const bool keeps = std::find(c.picks.begin(), c.picks.end(), i) != c.picks.end();
    const Names m = MessagesOf(static_cast<size_t>(i));
    EXPECT_EQ(std::find(m.begin(), m.end(), "RemovePortal") == m.end(), keeps) << c.mode << " segment " << i;
  }
  EXPECT_EQ(gc->scoreFactor, std::string(c.mode) == "hard" ? 2 : 1);
}

// Sattolo draws 3, 5, 0, 2, 1, 0, 0 give the order 7, 4, 6, 1, 2, 0, 5, 3.
INSTANTIATE_TEST_SUITE_P(
    Modes, PortalPicks,
    ::testing::Values(PortalCase{"easy", {3, 3, 5, 0, 2, 1, 0, 0}, {7, 4, 6, 1, 2}},
                      PortalCase{"easy", {2, 3, 5, 0, 2, 1, 0, 0}, {7, 4, 6, 1}},
                      PortalCase{"normal", {3, 3, 5, 0, 2, 1, 0, 0}, {7, 4, 6, 1}},
                      PortalCase{"normal", {0, 3, 5, 0, 2, 1, 0, 0}, {7, 4, 6}},
                      PortalCase{"hard", {3, 3, 5, 0, 2, 1, 0, 0}, {7, 4, 6}},
                      PortalCase{"hard", {1, 3, 5, 0, 2, 1, 0, 0}, {7, 4}},
                      // Any other mode: three portals and no count draw.
                      PortalCase{"speedRun", {3, 5, 0, 2, 1, 0, 0}, {7, 4, 6}},
                      // Every Sattolo draw 0: the order 1, 2, ..., 7, 0; segment 0 never first.
                      PortalCase{"hard", {1, 0, 0, 0, 0, 0, 0, 0}, {1, 2}}));

TEST_F(RunFixture, ShuffleLevelsShufflesAndGroupsTheClimbingPoolsBeforeTheAssembly) {
  Prefs().SetString("atGameStart", "shuffleLevels");
  Slots(3);
  gc->centerLevels = Pool({"section101_CL", "section102_CR", "section101_CC"});
  gc->leftRightLevels = Pool({"section001_LC", "section002_RL", "section001_RR"});
  // Both pools draw from this one queue, so shuffling them in the other order would change both
  // results. Draws 2, 2, 0 turn the centre pool into 102_CR, 101_CL, 101_CC, where the two 101
  // entries already stand together and grouping changes nothing.
  world.random->Ints({2, 2, 0, 1, 0, 0});  // centre, then left/right; the portal draws run dry
  Start();
  // Left/right shuffled to 001_RR, 002_RL, 001_LC, grouped to 001_RR, 001_LC, 002_RL.
  EXPECT_EQ(Run(), (Names{"section001_RR", "section002_RL", "section001_LC"}));
  // The first two segments leave at R and L, so no slot draws from the centre pool and it is
  // stored just as shuffled. In the left/right pool, taking 001_RR sends both 001 entries behind
  // 002_RL, which is why slot 1 gets 002_RL although the grouped pool had 001_LC next.
  EXPECT_EQ(Prefs().GetStringArray("centerLevels"), (Names{"section102_CR", "section101_CL", "section101_CC"}));
  EXPECT_EQ(Prefs().GetStringArray("leftRightLevels"), (Names{"section002_RL", "section001_RR", "section001_LC"}));
  EXPECT_EQ(Prefs().GetString("atGameStart"), "loadLevels");
}

TEST_F(RunFixture, LoadLevelsContinuesFromTheStoredPoolOrder) {
  Prefs().SetString("atGameStart", "loadLevels");
  // A stored order shorter than its pool and a name no entry has: those places stay.
  Prefs().SetStringArray("leftRightLevels", {"section003_LR", "section099_LL", "section002_RL"});
  // A stored name is brought to its place by a swap: 104_CL trades with 101_CL, giving 104, 102,
  // 103, 101. Neither of the two slots draws from this pool, so that order is also what gets
  // stored again.
  Prefs().SetStringArray("centerLevels", {"section104_CL"});
  Slots(2);
  ClimbingPools();
  Start();
  // Left/right restored to 003_LR, 001_RC, 002_RL, 001_LC, ...: slot 0 takes 003_LR (exit R),
  // slot 1 the next left/right entry 001_RC.
  EXPECT_EQ(Run(), (Names{"section003_LR", "section001_RC"}));
  EXPECT_EQ(Prefs().GetStringArray("centerLevels"),
            (Names{"section104_CL", "section102_CR", "section103_CC", "section101_CL"}));
  EXPECT_EQ(Prefs().GetString("atGameStart"), "loadLevels");
}

class StartModes : public RunFixture, public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(StartModes, TheStoredStartModeAfterwards) {
  const auto& [before, after] = GetParam();
  Prefs().SetString("atGameStart", before);
  // Gives "reloadLevels" a stored run as long as the slots, which it needs in order to rebuild.
  Prefs().SetStringArray("levelNames", kFirstRun);
  ClimbingPools();
  Start();
  EXPECT_EQ(Prefs().GetString("atGameStart"), after);
  EXPECT_TRUE(gc->gameActive);
}

// Any other text keeps the scene order of the pools and still assembles a new run.
INSTANTIATE_TEST_SUITE_P(Modes, StartModes,
                         ::testing::Values(std::pair{"shuffleLevels", "loadLevels"}, std::pair{"loadLevels", "loadLevels"},
                                           std::pair{"reloadLevels", "loadLevels"}, std::pair{"other", "other"}));

// ---- a retry ------------------------------------------------------------------------------------

TEST_F(RunFixture, ARetryRebuildsTheStoredRunMirroringEverySlotAndStoresNothing) {
  Prefs().SetString("atGameStart", "reloadLevels");
  Prefs().SetStringArray("levelNames", kFirstRun);
  // Both orders are what the first assembly above stores, so this case begins from the state such
  // a run leaves behind.
  const Names centreOrder{"section103_CC", "section104_CL", "section101_CL", "section102_CR"};
  const Names leftRightOrder{"section001_RC", "section001_LC", "section002_RL", "section003_LR",
                             "section004_RC", "section005_LL", "section006_RR"};
  Prefs().SetStringArray("centerLevels", centreOrder);
  Prefs().SetStringArray("leftRightLevels", leftRightOrder);
  ClimbingPools();
  eng::LogCapture log;
  Start();

  EXPECT_TRUE(log.Contains("Reloading the same levels"));
  EXPECT_EQ(Run(), kFirstRun);
  // Every slot from 1 follows the rule: the centre segment above a mirrored one mirrors too.
  EXPECT_EQ(gc->flipLevel, (std::vector<bool>{false, false, true, true, true, true, false, true}));
  // Slot 4 is mirrored, so 102_CR in slot 5 is too and now leaves at L. 005_LL then fits
  // unmirrored, and 006_RR has to be mirrored and leaves at L, which selects top 0 where the first
  // assembly of the same names ended with top 2.
  EXPECT_EQ(gc->levelObjectsArray[8]->GetName(), "top0(Clone)");  // exit R of a mirrored segment
  EXPECT_EQ(NamesOf(gc->centerLevels), centreOrder);               // restored, nothing taken
  EXPECT_EQ(Prefs().GetStringArray("levelNames"), kFirstRun);
  EXPECT_EQ(Prefs().GetStringArray("centerLevels"), centreOrder);
  EXPECT_EQ(Prefs().GetStringArray("leftRightLevels"), leftRightOrder);
  // The retry request is used up: the stored mode is back to "loadLevels", so the next start
  // assembles a new run unless a retry is asked for again.
  EXPECT_EQ(Prefs().GetString("atGameStart"), "loadLevels");
}

TEST_F(RunFixture, ARetryWithUnknownOrShortNamesKeepsThoseSlotsTemplates) {
  Prefs().SetString("atGameStart", "reloadLevels");
  Names names = kFirstRun;
  names[3] = "L";                   // shorter than two characters
  names[4] = "section077_RC";       // in no pool
  names[5] = "section102_LR";       // a left/right name looked up in the left/right pool: absent
  names.push_back("section006_RR");  // longer than the run: the rest is not read
  Prefs().SetStringArray("levelNames", names);
  ClimbingPools();
  Start();
  // A name that cannot be resolved costs only its own slot; the slots around it are still rebuilt
  // from the stored run.
  Names expected = kFirstRun;
  expected[3] = expected[4] = expected[5] = "placeholder_CC";
  EXPECT_EQ(Run(), expected);
  EXPECT_EQ(Prefs().GetStringArray("levelNames"), names);  // nothing stored
}

TEST_F(RunFixture, ARetryWhoseStoredRunIsShorterThanTheSlotsAssemblesAndStoresANewRun) {
  Prefs().SetString("atGameStart", "reloadLevels");
  Prefs().SetStringArray("levelNames", {"section001_LC", "section101_CL"});
  ClimbingPools();
  eng::LogCapture log;
  Start();
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "\"levelNames\" has 2 of 8")) << log.All();
  EXPECT_FALSE(log.Contains("Reloading the same levels"));
  EXPECT_EQ(Run(), kFirstRun);
  // Slot 5 is not mirrored, which is the first assembly's rule and not the retry's. The two stored
  // names are therefore not used for a partial rebuild: the whole run is assembled anew and then
  // stored.
  EXPECT_EQ(gc->flipLevel, (std::vector<bool>{false, false, true, true, true, false, true, false}));
  EXPECT_EQ(Prefs().GetStringArray("levelNames"), kFirstRun);
  EXPECT_EQ(Prefs().GetString("atGameStart"), "loadLevels");
}

// ---- level kinds ----------------------------------------------------------------------------------

struct PieceCase {
  int activeWorld;
  Names centre, leftRight;  // the pools of the level's kind
  Names run;
  std::vector<bool> flips;
  const char* base;
  const char* top;
};

class Pieces : public RunFixture, public ::testing::WithParamInterface<PieceCase> {};

TEST_P(Pieces, BaseAndTopByLevelKindSideAndMirroring) {
  const PieceCase& c = GetParam();
  Prefs().SetInt("activeWorld", c.activeWorld);
  Prefs().SetString("atGameStart", "loadLevels");
  // Two slots are enough: the entry of slot 0 decides the base piece and the exit of slot 1 the
  // top piece, which then sits at index 2.
  Slots(2);
  const bool boss = c.activeWorld % 10 == 4;
  (boss ? gc->bossCenterLevels : gc->centerLevels) = Pool(c.centre);
  (boss ? gc->bossLeftRightLevels : gc->leftRightLevels) = Pool(c.leftRight);
  Start();
  EXPECT_EQ(Run(), c.run);
  EXPECT_EQ(gc->flipLevel, c.flips);
  ASSERT_TRUE(gc->baseLevel);
  EXPECT_EQ(gc->baseLevel->GetName(), std::string(c.base) + "(Clone)");
  ASSERT_TRUE(gc->levelObjectsArray[2]);
  EXPECT_EQ(gc->levelObjectsArray[2]->GetName(), std::string(c.top) + "(Clone)");
  EXPECT_EQ(gc->bossLevel, boss);
}

// In the first row 002_LL enters at L above an exit at R, so it is mirrored, leaves at R and gets
// top2. In level 24, 202_RR is mirrored above an exit at L and leaves at L, hence top3. The first
// row for 44 has a centre segment on offer after an exit at C, yet slot 1 still comes from the
// left/right pool.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Pieces,
    ::testing::Values(
        // Climbing: base by slot 0's entry, top by the last exit as placed.
        PieceCase{11, {}, {"section001_LR", "section002_LL"}, {"section001_LR", "section002_LL"}, {false, true}, "base0", "top2"},
        PieceCase{12, {"section101_CC"}, {"section001_RR", "section002_RC"}, {"section001_RR", "section002_RC"}, {false, false}, "base2", "top1"},
        PieceCase{13, {"section101_CL"}, {"section001_LC"}, {"section001_LC", "section101_CL"}, {false, false}, "base0", "top0"},
        // Boss levels: one base piece; tops 3 to 5.
        PieceCase{24, {"section201_CL"}, {"section202_RR"}, {"section201_CL", "section202_RR"}, {false, true}, "base3", "top3"},
        PieceCase{14, {"section201_CC", "section203_CR"}, {}, {"section201_CC", "section203_CR"}, {false, false}, "base3", "top5"},
        // Final boss: both slots from the left/right pool; bases 3 to 5 by entry.
        PieceCase{44, {"sectionFz009_CC"}, {"sectionFa001_CC", "sectionFb002_CR"}, {"sectionFa001_CC", "sectionFb002_CR"}, {false, false}, "base4", "top5"},
        PieceCase{44, {}, {"sectionFa001_RL", "sectionFb002_RR"}, {"sectionFa001_RL", "sectionFb002_RR"}, {false, true}, "base5", "top3"}));

struct BossTimeCase {
  const char* mode;
  // Seconds added for segment numbers 1 to 12, with number n at index n - 1.
  std::array<int, 12> added;
};

TEST_F(RunFixture, BossTimePerSegmentNumberAndModeWithHalvesRoundedToEven) {
  // The rows fit the "hard" values times 1.25 for "normal" and times 1.5 for "easy". Halves go to
  // the even neighbour: 18 times 1.25 is 22.5 and gives 22, while 22 times 1.25 is 27.5 and gives
  // 28.
  const BossTimeCase cases[] = {
      {"easy", {22, 33, 34, 34, 36, 27, 28, 28, 39, 22, 24, 30}},
      {"normal", {19, 28, 29, 29, 30, 22, 24, 24, 32, 19, 20, 25}},
      {"hard", {15, 22, 23, 23, 24, 18, 19, 19, 26, 15, 16, 20}},
      {"speedRun", {15, 22, 23, 23, 24, 18, 19, 19, 26, 15, 16, 20}},
  };
  for (const BossTimeCase& c : cases) {
    Prefs().SetString("gameMode", c.mode);
    for (int n = 1; n <= 12; ++n) {
      // The timer is reset for each number so that each amount is checked alone and not as part of
      // a running sum.
      gc->bossTimer = 100;
      gc->AddToBossTimer(n);
      EXPECT_EQ(gc->bossTimer, 100.0f + static_cast<float>(c.added[static_cast<size_t>(n - 1)])) << c.mode << " " << n;
    }
  }
  // Numbers just outside 1 to 12, and a negative one, must leave the timer unchanged.
  for (int outside : {0, 13, -1}) {
    gc->bossTimer = 100;
    gc->AddToBossTimer(outside);
    EXPECT_EQ(gc->bossTimer, 100.0f);
  }
}

class FinalBoss : public RunFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(FinalBoss, TheCountdownAddsSlotsOneToSevenOnAFirstAssemblyAndOnARetry) {
  const Names run{"sectionFa001_LL", "sectionFb002_LR", "sectionFc003_RL", "sectionFd004_LL",
                  "sectionFe005_LR", "sectionFf006_RR", "sectionFg007_RL", "sectionFh008_LL"};
  Prefs().SetInt("activeWorld", 44);
  Prefs().SetString("gameMode", "normal");
  Prefs().SetString("atGameStart", GetParam());
  Prefs().SetStringArray("levelNames", run);
  // The pool has the same order as the stored run, so a first assembly taking it from the front
  // and a retry reading the names both give this run, and one sum serves both modes. The 30 is the
  // opening amount; the 19 that number 1 is worth in "normal" is not added for slot 0.
  gc->bossLeftRightLevels = Pool(run);
  Start();
  EXPECT_EQ(Run(), run);
  // 30 + 28 + 29 + 29 + 30 + 22 + 24 + 24.
  EXPECT_FLOAT_EQ(gc->bossTimer - gc->startTime, 216.0f);
}

INSTANTIATE_TEST_SUITE_P(StartModes, FinalBoss, ::testing::Values("loadLevels", "reloadLevels"));

TEST_F(RunFixture, ABossLevelTakesTheCentrePoolFirstAndStoresBothBossPools) {
  Prefs().SetInt("activeWorld", 34);
  Prefs().SetString("atGameStart", "loadLevels");
  Slots(4);
  gc->bossCenterLevels = Pool({"section301_CL", "section302_CC", "section301_CR"});
  gc->bossLeftRightLevels = Pool({"section311_LC", "section301_LR", "section312_RL"});
  Start();
  // Slot 0 from the centre pool; 301 bumped there (first entry only) and in the left/right pool.
  // Slot 1 (exit L below): left/right 311_LC; slot 2 (exit C): centre 302_CC; slot 3: 301_CR.
  EXPECT_EQ(Run(), (Names{"section301_CL", "section311_LC", "section302_CC", "section301_CR"}));
  EXPECT_EQ(gc->flipLevel, (std::vector<bool>{false, false, false, false}));
  // At slot 3 the centre pool stood at 301_CR, 301_CL, 302_CC, and only its first 301 entry moved
  // to the end. The same bump also moved 301_LR behind 311_LC in the left/right pool.
  EXPECT_EQ(Prefs().GetStringArray("bossCenterLevels"), (Names{"section301_CL", "section302_CC", "section301_CR"}));
  EXPECT_EQ(Prefs().GetStringArray("bossLeftRightLevels"), (Names{"section312_RL", "section311_LC", "section301_LR"}));
  EXPECT_FALSE(Prefs().HasKey("centerLevels"));
}

// ---- start-up ---------------------------------------------------------------------------------------

TEST_F(RunFixture, StartUpReadsTheRunStateAndLogsTheHealth) {
  Prefs().SetString("atGameStart", "loadLevels");
  Prefs().SetInt("health", 3);
  Prefs().SetInt("healthMax", 10);
  Prefs().SetInt("sonicAttack", 2);
  Prefs().SetInt("shield", 1);
  Prefs().SetInt("QTC", 4);
  Prefs().SetInt("gems", 77);
  ClimbingPools();
  eng::LogCapture log;
  Start();
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "Health = 3"));
  EXPECT_EQ(gc->playerHealth, 3);
  EXPECT_EQ(gc->playerHealthMax, 10);
  EXPECT_EQ(gc->sonicAttackCount, 2);
  EXPECT_EQ(gc->shieldCount, 1);
  EXPECT_EQ(gc->qtcCollected, 4);
  EXPECT_EQ(gc->gemsCollected, 77);
  // The run state is held twice, as current counts and as starting values; right after start-up
  // the two agree.
  EXPECT_EQ(gc->startingHealth, 3);
  EXPECT_EQ(gc->startingSonicCount, 2);
  EXPECT_EQ(gc->startingShieldCount, 1);
  EXPECT_EQ(gc->startingQTC, 4);
  EXPECT_EQ(gc->startingGems, 77);
  EXPECT_EQ(world.system.TargetFrameRate(), 60);
  EXPECT_FALSE(world.system.IsCursorVisible());
}

struct LevelCodeCase {
  // The code in the preferences. It differs from activeWorld only in the rows where the stored
  // value is rejected.
  int stored;
  int activeWorld;
  const char* filePath;
  bool boss;
};

class LevelCodes : public RunFixture, public ::testing::WithParamInterface<LevelCodeCase> {};

TEST_P(LevelCodes, GiveTheKindTheBonusFolderTheWorldsObjectsAndTheBossMusic) {
  const LevelCodeCase& c = GetParam();
  Prefs().SetInt("activeWorld", c.stored);
  // Each object begins in a state that at least one row must change: the glow goes off in 34, the
  // lava comes on in 44, the pause button comes on everywhere. An object the controller forgot
  // would fail there.
  auto object = [&](const char* name, bool active) {
    eng::SceneObject* x = world.engine.CreateObject(name);
    x->SetActive(active);
    return eng::ObjectRef(x);
  };
  gc->sunlightGlow = object("sunlightGlow", true);
  gc->lavaLayer = object("lavaLayer", false);
  gc->topGuiGroup = object("topGui", true);
  gc->topGuiGroupFinalBoss = object("topGuiFinalBoss", false);
  gc->computerVoiceObject = object("computerVoice", false);
  gc->pauseButton = object("pauseButton", false);
  // The level music plays as its object comes on; a boss level starts its own loop instead.
  auto clip = [](const char* name) {
    auto data = std::make_shared<eng::AudioClipData>();
    data->name = name;
    data->length = 10;
    return eng::AudioClip(data);
  };
  eng::AudioSource* levelMusic = world.engine.CreateObject("levelMusic")->AddComponent<eng::AudioSource>();
  levelMusic->clip = clip("world");
  levelMusic->loop = true;
  levelMusic->Play();
  gc->music = levelMusic;
  gc->bossMusic = clip("boss");
  Start();
  // The boss clip is put on the same audio source, so the level music is replaced and not played
  // alongside it.
  EXPECT_EQ(levelMusic->clip.Name(), c.boss ? "boss" : "world");
  EXPECT_TRUE(levelMusic->IsPlaying());
  EXPECT_EQ(gc->activeWorld, c.activeWorld);
  EXPECT_EQ(gc->filePath, c.filePath);
  EXPECT_EQ(gc->bossLevel, c.boss);
  EXPECT_EQ(gc->sunlightGlow->ActiveSelf(), c.activeWorld != 34);
  const bool finalBoss = c.activeWorld == 44;
  EXPECT_EQ(gc->lavaLayer->ActiveSelf(), finalBoss);
  EXPECT_EQ(gc->topGuiGroup->ActiveSelf(), !finalBoss);
  EXPECT_EQ(gc->topGuiGroupFinalBoss->ActiveSelf(), finalBoss);
  EXPECT_EQ(gc->computerVoiceObject->ActiveSelf(), finalBoss);
  EXPECT_TRUE(gc->pauseButton->ActiveSelf());
  // The pools are empty in this case, so no slot adds time and the final boss keeps just its
  // opening 30 seconds.
  EXPECT_FLOAT_EQ(gc->bossTimer, finalBoss ? gc->startTime + 30 : 0);
}

// A stored code that is no level code reads as 11.
INSTANTIATE_TEST_SUITE_P(Codes, LevelCodes,
                         ::testing::Values(LevelCodeCase{11, 11, "LEVELS/Underground/", false},
                                           LevelCodeCase{24, 24, "LEVELS/Canyon/", true},
                                           LevelCodeCase{33, 33, "LEVELS/Jungle/", false},
                                           LevelCodeCase{34, 34, "LEVELS/Jungle/", true},
                                           LevelCodeCase{44, 44, "LEVELS/Spaceship/", true},
                                           LevelCodeCase{99, 11, "LEVELS/Underground/", false},
                                           LevelCodeCase{-3, 11, "LEVELS/Underground/", false}));

TEST_F(RunFixture, TheBindingsAreCopiedAndTheGamepadTablesShared) {
  // Controllers is a player component, and the fixture registers only the play components and the
  // probe.
  fk::RegisterPlayerComponents();
  Prefs().SetString("atGameStart", "loadLevels");
  ClimbingPools();
  auto* controllers = world.engine.CreateObject("controllers")->AddComponent<fk::Controllers>();
  controllers->k_jump = 42;
  gc->controllers = controllers;
  Start();
  EXPECT_EQ(gc->k_jump, 42);
  EXPECT_EQ(gc->gamepadTables, controllers->gamepadTables);
  EXPECT_EQ(gc->j_menu, 8);
}

TEST_F(RunFixture, MissingTemplatesAreSkippedWithALogLine) {
  Prefs().SetString("atGameStart", "loadLevels");
  gc->leftRightLevels = {eng::ObjectRef(), eng::ObjectRef(Template("section001_LC"))};
  gc->centerLevels = {};  // slot 1 draws from an empty pool
  gc->baseLevelPrefab.clear();
  // The null left/right entry is dropped, so slot 0 takes 001_LC, which leaves at C. The centre
  // pool is empty, so slot 1 keeps placeholder_CC, whose exit is also C; that asks for top 1,
  // which is null here.
  gc->gameOverPrefab = {eng::ObjectRef(Template("top0")), eng::ObjectRef()};  // exit L has one, no other
  gc->mainGameplayObject = nullptr;
  Slots(2);
  gc->flipLevel.resize(1);  // fewer flags than slots
  eng::LogCapture log;
  Start();
  EXPECT_EQ(Run(), (Names{"section001_LC", "placeholder_CC"}));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "slot 1 draws from an empty pool")) << log.All();
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "missing template(s) left out of leftRightLevels")) << log.All();
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "no base piece")) << log.All();
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "no top piece")) << log.All();
  EXPECT_FALSE(gc->baseLevel);
  EXPECT_TRUE(gc->gameActive);
  // The segment is still created and placed; with no gameplay root it simply has no parent.
  ASSERT_TRUE(gc->levelObjectsArray[1]);
  EXPECT_EQ(gc->levelObjectsArray[1]->Parent(), nullptr);
}

class Screens : public RunFixture, public ::testing::WithParamInterface<bool> {
 protected:
  // The screen size has to be known when the world is built, so it is chosen from the parameter in
  // the initializer. 1280 by 1024 is 1.25 wide to 1 high, the narrow case.
  Screens() : RunFixture(GetParam() ? eng::Resolution{1280, 1024} : eng::Resolution{1920, 1080}) {}
};

TEST_P(Screens, ANarrowScreenSwitchesTheEdgeCoversAtCreation) {
  const bool narrow = GetParam();
  eng::SceneObject* wideEdge = world.engine.CreateObject("edgeWide");
  eng::SceneObject* narrowEdge = world.engine.CreateObject("edgeNarrow");
  narrowEdge->SetActive(false);
  // Index 0 is the cover for wide screens and index 1 the one for narrow screens.
  gc->blackEdges = {wideEdge, narrowEdge};
  // No frame is run after this, so the covers must already be switched by the activation itself.
  gcObject->SetActive(true);
  EXPECT_EQ(wideEdge->ActiveSelf(), !narrow);
  EXPECT_EQ(narrowEdge->ActiveSelf(), narrow);
}

INSTANTIATE_TEST_SUITE_P(NarrowAndWide, Screens, ::testing::Bool());

}  // namespace
