// The shipped editor scene, with every service the game runs with: the grid squares, the
// level text round trip of every kind at its limit, pastes that are not levels, and the slot
// and menu rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/play_world.h"
#include "game_components.h"
#include "editor/editor_controls.h"
#include "editor/emailer.h"
#include "editor/level_editor.h"
#include "editor/level_text.h"
#include "enemies/ape.h"
#include "enemies/glommer.h"
#include "enemies/path_graph_component.h"
#include "enemies/transporter.h"
#include "enemies/tunnel_controller.h"
#include "level_objects/electricity_controller.h"
#include "level_objects/lava_flow.h"
#include "platform/backend/headless/platform_services.h"
#include "platform/core/log.h"
#include "platform/hud/hud_button.h"
#include "platform/hud/hud_text_input.h"
#include "platform/core/scene_object.h"
#include "platform/input/input_system.h"
#include "platform/store/store_format.h"
#include "platform/store/store_module.h"
#include "platform/system/system_services.h"

namespace fk {
namespace {

using level_text::LevelData;
using Modes = LevelEditor::EditModes;

// Where two level texts first differ, by token; empty when they are the same.
std::string FirstDifference(const std::string& a, const std::string& b) {
  // An empty result means the texts are equal, which is why callers expect "" and why the message
  // of a failed check already shows the place.
  if (a == b) return {};
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  // The last comma before the mismatch marks the start of the token that differs. For "x,1,2"
  // against "x,1,3" the scan stops at i = 4, this finds the comma at 3, and two commas lie before
  // i, so the report says token 2.
  const size_t start = a.rfind(',', i > 0 ? i - 1 : 0);
  // The excerpt starts up to 60 characters before that comma and is clamped at 0. It begins inside
  // the part both texts share, so the same offset is valid for b even when b is the shorter one.
  const size_t from = start == std::string::npos ? 0 : (start > 60 ? start - 60 : 0);
  return "token " + std::to_string(std::count(a.begin(), a.begin() + static_cast<long>(i), ',')) + ": ..." +
         a.substr(from, 100) + " | ..." + b.substr(from, 100);
}

// Loads the editor scene with real platform services over a temporary folder, and gives the tests
// shortcuts to its grid, stored keys and level text. Tests call the editor's methods directly or
// press a grid square, then judge the result by tile counts, slots and the text that Written
// returns.
class EditorScene : public ::testing::Test {
 protected:
  // A derived fixture passes its settings here, because the platform services take them at
  // construction. Component registration also belongs in the constructor: it then comes before any
  // scene load, including one made by a fixture that replaces SetUp.
  explicit EditorScene(eng::Settings settings = {})
      : engine(fktest::ConfigFor(FK_ASSETS_DIR)),
        platform(engine, eng::PlatformServices::Options{folder.Path(), std::move(settings), nullptr, true}) {
    fktest::RegisterGameComponents();
  }
  // The frame after the load lets the scene start before the editor is looked up. The ASSERT on
  // the pointer ends a test here rather than at its first use of the editor.
  void SetUp() override {
    ASSERT_EQ(engine.LoadSceneNow("levelEditor"), "");
    engine.RunFrame();
    editor = engine.Find("levelEditor")->GetComponent<LevelEditor>();
    ASSERT_NE(editor, nullptr);
  }
  eng::PlainStore& Plain() { return eng::Prefs::Plain(); }
  // Cells count from 1 and the array runs column by column, 14 squares to a column. Square(1, 1)
  // is index 0, Square(5, 4) is 4 * 14 + 3 = 59, and Square(22, 14) is 307, the last one.
  GridSquareLevelEditor* Square(int x, int y) {
    return editor->gridArray[static_cast<size_t>((x - 1) * 14 + (y - 1))].Get()->GetComponent<GridSquareLevelEditor>();
  }
  // Each call sends a whole new input frame, so at most one key is held at a time and Hold(None)
  // releases whatever was held. A test that holds a modifier has to release it before it makes
  // plain clicks.
  void Hold(eng::KeyCode key) {
    eng::RawInputFrame frame;
    if (key != eng::KeyCode::None) frame.held.set(static_cast<size_t>(eng::ToInt(key)));
    platform.Input().ApplyFrame(frame);
  }
  // The text of the level on screen, written the way test play writes it.
  std::string Written() {
    // This goes through the store, so each call also replaces the test copy under "slot-100". A
    // test that plants its own text there must do so after its last call to Written.
    editor->ExportData(false, LevelEditor::kTestRecord, false);
    return Plain().GetString("slot-100", "");
  }
  int Children(const char* group) { return engine.Find(group)->ChildCount(); }
  // The slot lists keep empty places, so their size says nothing about how many objects exist.
  // What counts is the references that still resolve to an object.
  int Filled(const std::vector<eng::ObjectRef>& slots) {
    int n = 0;
    for (const auto& s : slots) n += s.Get() ? 1 : 0;
    return n;
  }
  // What a paste must leave alone: the level on screen and the editor's stored keys.
  std::string Snapshot() {
    // Tiles and objects enter as counts and stored texts as hashes, which keeps a failure message
    // short. The defaults "?" and -7 make a key that is missing look different from one that is
    // stored empty.
    std::string s = editor->currentLevelName.Get()->text + "|" + EnvironmentName(editor->currentEnvironment);
    for (auto* map : {&editor->platformTilemap, &editor->lavaTilemap, &editor->coverTilemap}) {
      s += "|" + std::to_string(map->Get()->TileCount());
    }
    for (auto* slots : {&editor->qtcGroup, &editor->glommerGroup, &editor->lavaFlowGroup, &editor->portals}) {
      s += "|" + std::to_string(Filled(*slots));
    }
    for (const char* key : {"editorLevelData", "currentlyEditedLevelName", "slot3"}) {
      s += "|" + std::to_string(std::hash<std::string>()(Plain().GetString(key, "?")));
    }
    return s + "|" + std::to_string(Plain().GetInt("currentlyEditedLevel", -7));
  }

  // The order of these members matters: the services are built from the folder's path and the
  // engine, so both must be declared before them. Destruction runs the other way, so the services
  // go first and the folder last.
  fktest::TempFolder folder;
  eng::Engine engine;
  eng::PlatformServices platform;
  // Belongs to the loaded scene, not to the fixture. It stays null in a fixture whose SetUp does
  // not load the editor.
  LevelEditor* editor = nullptr;
};

// Every panel action leaves a level whose text the reader takes back unchanged.
#define EXPECT_TEXT_READS_BACK()                                                     \
  do {                                                                              \
    const std::string readBack = Written();                                         \
    EXPECT_EQ(editor->CheckLevelText(readBack), "");                                \
    EXPECT_EQ(level_text::Write(level_text::Read(readBack, editor->currentEnvironment).level), readBack); \
  } while (false)

// Checks the state that the other tests take for granted: 22 columns of 14 squares make the 308,
// and nothing logs an error while the scene idles.
TEST_F(EditorScene, StartsCleanWithItsGridAndSlotRows) {
  eng::LogCapture log;
  engine.RunFrames(30);
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
  ASSERT_EQ(editor->gridArray.size(), 308u);
  ASSERT_NE(editor->gridPrefab.Get(), nullptr);
  ASSERT_NE(editor->clickableGridGroup.Get(), nullptr);
  ASSERT_EQ(Children("clickableGridGroup"), 308);
  for (const auto& square : editor->gridArray) ASSERT_NE(square.Get(), nullptr);
  // Squares stand two units apart, with cell c centred at 2c + 1. Cell 1 is therefore at 3, cell
  // 14 at 29 and cell 22 at 45, which are the values CellOf is asked to turn back below.
  EXPECT_EQ(editor->gridArray[0].Get()->GetTransform().Position(), eng::Vector3(3, 3, 0));
  EXPECT_EQ(GridSquareLevelEditor::CellOf(3), 1);
  EXPECT_EQ(GridSquareLevelEditor::CellOf(45), 22);
  EXPECT_EQ(GridSquareLevelEditor::CellOf(29), 14);
  ASSERT_EQ(editor->loadLevelItemText.size(), 150u);
  EXPECT_EQ(editor->loadLevelItemText[149].Get()->text, "149) [EMPTY]");
  // The fallback of 5 differs from the expected -1, so this passes only if the editor really
  // stored -1 to say that no slot is being edited.
  EXPECT_EQ(Plain().GetInt("currentlyEditedLevel", 5), -1);
}

// Follows pointer events from a grid square to the tool in use. Down starts a press, Enter
// continues it over further cells and Up ends it; the tool decides whether the crossed cells
// matter.
TEST_F(EditorScene, GridSquaresHandPressesAndDragsToTheTool) {
  // A drag with the can tool places one can, on the pressed cell only.
  editor->SwitchTileType("QTC");
  Square(4, 4)->OnPointerDown();
  Square(5, 4)->OnPointerEnter();
  Square(6, 4)->OnPointerEnter();
  Square(6, 4)->OnPointerUp();
  // The drag touched three cells, yet one slot is filled: an object tool acts on the press and
  // ignores the Enter events.
  EXPECT_EQ(Filled(editor->qtcGroup), 1);
  EXPECT_FALSE(editor->mouseDown);

  // The platform tool paints every cell the drag crosses.
  editor->SwitchTileType("Platform");
  Square(2, 2)->OnPointerDown();
  Square(3, 2)->OnPointerEnter();
  Square(4, 2)->OnPointerEnter();
  Square(4, 2)->OnPointerUp();
  EXPECT_EQ(editor->platformTilemap.Get()->TileCount(), 3);

  // Control with the cover tool marks a breakable cell; with another object tool it does nothing.
  Hold(eng::KeyCode::LeftControl);
  // The breakable mark is an ordinary cover tile with entry 18 of the platform tiles. Test play
  // recognises it by that entry and moves it to the breakable tilemap.
  editor->SwitchTileType("CoverTiles");
  Square(8, 8)->OnPointerDown();
  EXPECT_EQ(editor->coverTilemap.Get()->GetTileName({8, 8, 0}), editor->platformTiles[18]);
  editor->SwitchTileType("QTC");
  Square(9, 9)->OnPointerDown();
  // Still the one can of the first drag, so the press at (9, 9) with Control held placed nothing.
  EXPECT_EQ(Filled(editor->qtcGroup), 1);
  Hold(eng::KeyCode::None);

  // Outside mode Main a press does nothing and holds nothing.
  editor->SwitchTileType("Glommer");
  // Placing a Glommer opens its panel and so leaves Main. That makes the press at (12, 5) a press
  // outside Main: no second Glommer appears and mouseDown stays false, so a later drag cannot
  // start from it.
  Square(10, 5)->OnPointerDown();
  EXPECT_EQ(editor->currentEditMode, Modes::EditGlommer);
  Square(10, 5)->OnPointerUp();
  Square(12, 5)->OnPointerDown();
  EXPECT_FALSE(editor->mouseDown);
  EXPECT_EQ(Filled(editor->glommerGroup), 1);
  editor->HideGlommerEditPanel();
  EXPECT_EQ(editor->currentEditMode, Modes::Main);
}

// A level of the environment with every kind the environment offers at its limit.
LevelData FullLevel(Environments env) {
  // Builds a level as data, without the editor. The values vary from record to record, so a field
  // that is dropped, swapped or shared between records shows up as a difference in the text.
  LevelData level = LevelData::Empty("Full " + std::string(EnvironmentName(env)), env);
  // Tile numbers have to stay below the size of the environment's tile set, here 25 for the
  // Underground and 56 for the others. Cell 30 gets 30 % 25 = 5 in the Underground and 30
  // elsewhere.
  const int platformEntries = env == Environments::Underground ? 25 : 56;
  // The strides 3, 7 and 5 make the three layers overlap in some cells and leave others empty.
  // Cover alternates as well: cell 7 gets entry 4 and cell 14 gets the breakable entry 18.
  for (int i = 0; i < level_text::kCells; ++i) {
    level.platform[i] = i % 3 == 0 ? i % platformEntries : -1;
    level.cover[i] = i % 7 == 0 ? (i % 2 ? 4 : 18) : -1;
    if (i % 5 == 0) level.lava[i] = {i % 37, 0, 10};
  }
  // Done after the loop, which would otherwise write over some of these cells. The loop uses the
  // pair 0, 10 throughout, so these three cells bring in the other turn pairs; 7, 7 is the one
  // that reads back as 90 degrees.
  level.lava[level_text::CellIndex(3, 3)] = {5, 7, 7};
  level.lava[level_text::CellIndex(3, 4)] = {6, 10, 0};
  level.lava[level_text::CellIndex(3, 5)] = {7, -7, 7};
  // Five is the limit for spouts: the paste test adds a sixth to this level and expects a refusal.
  // The index also varies the fields, so spout 3 stands at x 27 with a turn of 270, and spout 4 is
  // back at a turn of 0.
  for (int i = 0; i < 5; ++i) {
    level.lavaFlows.records.push_back({static_cast<float>(3 + 8 * i), 10, 0.5f * i, 2.5f, 1.25f, 6 + i, 90.0f * static_cast<float>(i % 4)});
    level.glommers.records.push_back({static_cast<float>(5 + 8 * i), 12, 0.1f * i, i % 2 ? 1 : -1, -2.5f, 3.5f});
    level.portals.records.push_back({static_cast<float>(7 + 8 * i), 21});
  }
  for (int i = 0; i < 10; ++i) level.qtcs.records.push_back({static_cast<float>(3 + 4 * i), 25});
  // Gives each index its own cell centre, twenty to a row: 0 is at (3, 5), 19 at (41, 5) and 20
  // starts the next row at (3, 7). Odd coordinates are the ones that match grid cells.
  auto at = [](int i) { return eng::Vector3(static_cast<float>(3 + 2 * (i % 20)), static_cast<float>(5 + 2 * (i / 20)), 0); };
  // Links the nodes into a chain that runs both ways, with -1 for no link at either end, plus one
  // cross link each. Node 0 gets 1, no way back and 7; node 29 has the cross link (29 + 7) % 30 =
  // 6. The edge type cycles through -1, 0 and 1.
  auto nodes = [&](level_text::Section<level_text::PathNodeRecord>& s) {
    for (int i = 0; i < LevelEditor::kGroupLimit; ++i) {
      s.records.push_back({i, i % 3 - 1, i + 1 < LevelEditor::kGroupLimit ? i + 1 : -1, i > 0 ? i - 1 : -1, -1, (i + 7) % 30, at(i)});
    }
  };
  switch (env) {
    case Environments::Underground: break;
    case Environments::Canyon:
      for (int i = 0; i < 5; ++i) level.sandworms.records.push_back({-3, 4, at(i)});
      // Tunnel ids start at 1, unlike the path nodes, which start at 0. Odd ends name the next one
      // and even ends the one before, giving the pairs (1, 2), (3, 4) and so on.
      for (int i = 1; i <= LevelEditor::kGroupLimit; ++i) {
        level.tunnels.records.push_back({i, i % 2 ? i + 1 : i - 1, 2.5f, -1.5f, at(i)});
      }
      break;
    case Environments::Jungle:
      // One Ape is all that this level carries, while the traps, vines and nodes go up to the
      // group limit.
      level.apes.records.push_back({-1, {9, 10, 0}});
      for (int i = 0; i < LevelEditor::kGroupLimit; ++i) {
        level.plantTraps.records.push_back({at(i)});
        level.vines.records.push_back({90, "vine_" + std::to_string(1 + i % 4), at(i)});
      }
      nodes(level.edges);
      break;
    case Environments::Spaceship:
      for (int i = 0; i < LevelEditor::kGroupLimit; ++i) {
        level.cats.records.push_back({i % 2 ? 1 : -1, at(i)});
        level_text::ElectricityRecord e;
        e.startOn = i % 2 == 0;
        e.rotation = i % 2 ? 90 : 0;
        e.rightElectrode = static_cast<float>(5 + 2 * (i % 10));
        e.position = at(i);
        // A barrier record has to carry exactly four links; an unused one is written as zeros. Ids
        // such as 150 and 1000 match no node, and the text must still keep them as they are.
        e.links = {eng::Vector3(1, 2, 1), eng::Vector3(3, 4, 2), eng::Vector3(150, 1000, 2000), eng::Vector3(0, 0, 0)};
        level.electricity.records.push_back(e);
        level.switches.records.push_back({at(i)});
        level.computers.records.push_back({at(i)});
      }
      nodes(level.transporters);
      break;
  }
  return level;
}

class EveryKindRoundTrip : public EditorScene, public ::testing::WithParamInterface<Environments> {};

// Text is compared with text: the level is written from data, pasted into the scene and written
// again from the scene's objects. That covers the reader, the placing of each kind and the writer
// in one step.
TEST_P(EveryKindRoundTrip, ReadsBackTheSameLevel) {
  eng::LogCapture log;
  const std::string text = level_text::Write(FullLevel(GetParam()));
  ASSERT_EQ(editor->CheckLevelText(text), "");
  editor->GetPastedText(text);
  // A paste can be accepted and still lose records, so the absence of this warning is checked
  // apart from the comparison of the texts.
  EXPECT_FALSE(log.Contains(eng::LogLevel::Warning, "read only in part")) << log.All();
  EXPECT_EQ(FirstDifference(text, Written()), "");

  // And again through a slot, over a level that already holds all of it.
  Plain().SetString("slot9", text);
  // The slot is taken from the number at the front of the label; the words behind it are free.
  // Since the level on screen already holds each kind at its limit, a load that failed to clear
  // first would have no room or leave doubles.
  editor->LoadLevelRequest("9) whatever the label says");
  EXPECT_EQ(FirstDifference(text, Written()), "");
  EXPECT_EQ(Plain().GetInt("currentlyEditedLevel", -1), 9);
  engine.RunFrames(10);
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
}

// The environment's name becomes the suffix of each test name, so a failure says which of the four
// it belongs to.
INSTANTIATE_TEST_SUITE_P(Environments, EveryKindRoundTrip,
                         ::testing::Values(Environments::Underground, Environments::Canyon, Environments::Jungle,
                                           Environments::Spaceship),
                         [](const ::testing::TestParamInfo<Environments>& p) { return std::string(EnvironmentName(p.param)); });

// Whole numbers are what the writer produces, but a text may also carry 7.0. Reading such a token
// as anything but the number 7 would lose the tile's turn.
TEST_F(EditorScene, LavaRotationTokensAreNumbersOfAnyForm) {
  LevelData level = LevelData::Empty("Turns", Environments::Underground);
  level.lava[level_text::CellIndex(3, 7)] = {3, 7, 7};
  std::string text = level_text::Write(level);
  const std::string plain = ",3,7,7,";
  // The written form is looked up first and asserted, because a replace at npos would throw
  // instead of reporting that the writer's format had changed.
  const size_t at = text.find(plain);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, plain.size(), ",3,7.0,7.0,");
  editor->GetPastedText(text);
  EXPECT_EQ(auto_tiling::LavaRotation(*editor->lavaTilemap.Get(), 3, 7), 90);
}

// Sends each bad text in by the three ways a text can arrive and expects the same refusal from
// each, with the level and the stored keys untouched.
TEST_F(EditorScene, TextsThatAreNotLevelsChangeNothing) {
  editor->CheckPlatformTile({5, 5});
  editor->SelectQTC({6, 6});
  Plain().SetString("slot3", level_text::Write(LevelData::Empty("Cave", Environments::Underground)));
  // Loading replaces the level on screen, so the tile and the can are placed again afterwards and
  // then saved. The snapshot is thus taken of a level with content, an edited slot and a stored
  // name, each of which a faulty paste could disturb.
  editor->LoadLevelRequest("3) Cave");
  editor->CheckPlatformTile({5, 5});
  editor->SelectQTC({6, 6});
  editor->SubmitSaveDataRequest("Cave");
  const std::string before = Snapshot();

  const std::string good = level_text::Write(FullLevel(Environments::Canyon));
  LevelData tooMany = FullLevel(Environments::Jungle);
  // The full level already stands at the limit for nodes, so this single extra record is what
  // makes it invalid. The sixth spout below works the same way for the Underground.
  tooMany.edges.records.push_back({30, 0, -1, -1, -1, -1, {3, 3, 0}});
  LevelData sixSpouts = FullLevel(Environments::Underground);
  sixSpouts.lavaFlows.records.push_back({41, 20, 0, 1, 1, 4, 0});
  std::string moon = good;
  // The 8 is the length of ",Canyon," with both commas. Replacing the commas along with the word
  // makes sure the environment token is hit and not a level name that contains the word.
  moon.replace(moon.find(",Canyon,"), 8, ",Moon,");
  std::string jungleBody = good;
  jungleBody.replace(jungleBody.find(",Canyon,"), 8, ",Jungle,");
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"a shopping list", "milk, eggs, and bread"},
      {"a web address", "https://example.org/levels?id=3"},
      {"an environment none of the four", moon},
      {"another environment's sections", jungleBody},
      {"cut in the middle", good.substr(0, good.size() / 2)},
      {"a path node over the limit", level_text::Write(tooMany)},
      {"a sixth lava spout", level_text::Write(sixSpouts)},
      {"10 MB", std::string(10 * 1024 * 1024, '7')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::LogCapture log;
    // The menus open only from Main, so each round has to end by hiding this one. Otherwise the
    // next case would not get its menu.
    editor->ShowImportDataMenu();
    editor->StartImportData(c.text);
    EXPECT_TRUE(editor->importDataMenu.Get()->ActiveSelf()) << "a failed read keeps the menu open";
    editor->GetPastedText(c.text);
    eng::SystemServices::Current().SetClipboardText(c.text);
    editor->ImportClipboardData();
    // Compared once after all three ways, so a change made by any of them fails the case named by
    // the trace.
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(editor->dataMessageText.Get()->text, "THAT TEXT IS NOT A LEVEL");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "not a level"));
    editor->HideImportDataMenu();
  }
}

// The filler leaves about 1024 bytes, which is enough for the short text in slot 2 but not for a
// whole level. The save is therefore refused by the store itself.
TEST_F(EditorScene, ASaveTheStoreRefusesIsNotReportedAsSaved) {
  // A store full to within a few bytes of what it can read back.
  ASSERT_TRUE(Plain().SetString("filler", std::string(eng::store_format::kMaxBodyBytes - 1024, 'f')));
  Plain().SetString("slot2", "Cave,Underground,");
  eng::LogCapture log;
  editor->SaveDataRequest(2);
  editor->SubmitSaveDataRequest("Cave");
  // A refused write has to leave the earlier text in place: the slot is neither emptied nor half
  // written.
  EXPECT_EQ(Plain().GetString("slot2"), "Cave,Underground,");
  EXPECT_EQ(editor->dataMessageText.Get()->text, "THE LEVEL DATA WAS NOT SAVED");
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "refused to keep \"slot2\"")) << log.All();
  // The naming menu closes even though the save failed, so the editor can be used again and the
  // save repeated.
  EXPECT_EQ(editor->currentEditMode, Modes::Main);
}

TEST_F(EditorScene, APasteClearsTheLevelFirstAndOnlyInMain) {
  // The text is built from data rather than from the editor, so the expected count of one does not
  // depend on what is on screen.
  const std::string oneCan = [] {
    LevelData level = LevelData::Empty("One can", Environments::Underground);
    level.qtcs.records.push_back({7, 11});
    return level_text::Write(level);
  }();
  editor->SelectQTC({3, 5});
  editor->SelectQTC({8, 5});
  editor->GetPastedText(oneCan);
  EXPECT_EQ(Filled(editor->qtcGroup), 1);
  int cans = 0;
  engine.ForEachActive([&](eng::SceneObject* o) {
    cans += o->GetName().rfind("qtcCan", 0) == 0 ? 1 : 0;
    return true;
  });
  // The count that matters is taken after this frame. Before it, cans already taken out of their
  // slots can still be found in the scene.
  engine.RunFrame();  // destroyed cans are freed at the end of the frame
  cans = 0;
  engine.ForEachActive([&](eng::SceneObject* o) {
    // rfind with position 0 can match only at the front, so this tests for a name that starts with
    // "qtcCan" and accepts any suffix.
    cans += o->GetName().rfind("qtcCan", 0) == 0 ? 1 : 0;
    return true;
  });
  EXPECT_EQ(cans, 1) << "no orphan cans beside the stored one";

  // The mode is set by hand, without opening a panel. Both ways in must then ignore a perfectly
  // good level, and the unchanged name shows that neither loaded it.
  editor->currentEditMode = Modes::EditGlommer;
  editor->GetPastedText(level_text::Write(LevelData::Empty("Other", Environments::Underground)));
  editor->StartImportData(level_text::Write(LevelData::Empty("Other", Environments::Underground)));
  EXPECT_EQ(editor->currentLevelName.Get()->text, "Level: One can");
}

// Follows which slot counts as the edited one through cancelled saves, loads and menus, because
// the quick save writes to that slot without asking.
TEST_F(EditorScene, SlotsAndMenusKeepTheEditedSlot) {
  // A cancelled naming changes nothing: the quick save still writes the old slot.
  Plain().SetString("slot5", level_text::Write(LevelData::Empty("Cave", Environments::Underground)));
  editor->LoadLevelRequest("5) Cave");
  editor->ShowSaveLevelMenu();
  // Choosing slot 6 only opens the naming step. The choice must not reach the stored slot number
  // until a name is submitted, or the quick save below would write slot 6 instead of 5.
  editor->SaveDataRequest(6);
  editor->HideNameSaveLevelMenu();
  EXPECT_EQ(editor->currentEditMode, Modes::Main);
  editor->CheckPlatformTile({4, 4});
  editor->SaveLevelRequest();
  EXPECT_EQ(Plain().GetString("slot6", ""), "");
  EXPECT_EQ(Plain().GetInt("currentlyEditedLevel", -1), 5);
  EXPECT_EQ(Plain().GetString("slot5", "").rfind("Cave,Underground,", 0), 0u);

  // A level of another environment loaded from a slot is still that slot's.
  Plain().SetString("slot7", level_text::Write(LevelData::Empty("Dunes", Environments::Canyon)));
  editor->LoadLevelRequest("7) Dunes");
  EXPECT_EQ(editor->currentEnvironment, Environments::Canyon);
  EXPECT_EQ(Plain().GetInt("currentlyEditedLevel", -1), 7);
  // The fallbacks differ, "" against "?", so two missing keys could not pass as equal.
  EXPECT_EQ(Plain().GetString("editorLevelData", ""), Plain().GetString("slot7", "?"));

  // Emptiness comes from the stored text: a level named "[EMPTY]" loads.
  Plain().SetString("slot8", level_text::Write(LevelData::Empty("[EMPTY]", Environments::Jungle)));
  editor->RefreshLoadAndSaveMenus();
  // The label of this slot reads just like that of an empty one. The load must look at the stored
  // text to tell them apart.
  editor->LoadLevelRequest(editor->loadLevelItemText[8].Get()->text);
  EXPECT_EQ(editor->currentEnvironment, Environments::Jungle);
  EXPECT_EQ(Plain().GetInt("currentlyEditedLevel", -1), 8);

  // The menus open only in Main, and one does not overwrite another's way back.
  editor->ShowLoadLevelMenu();
  editor->ShowSaveLevelMenu();
  editor->ShowExportLevelMenu();
  editor->ShowImportDataMenu();
  EXPECT_EQ(editor->currentEditMode, Modes::LoadLevel);
  EXPECT_FALSE(editor->saveLevelMenu.Get()->ActiveSelf());
  EXPECT_FALSE(editor->importDataMenu.Get()->ActiveSelf());
  editor->HideLoadLevelMenu();
  EXPECT_EQ(editor->currentEditMode, Modes::Main);
}

// With the key gone, a lookup that falls back to 0 would quietly choose slot 0. The test therefore
// checks that slot 0 was not created, and that neither the clipboard nor the stored mail address
// changed.
TEST_F(EditorScene, NothingIsExportedWithoutAChosenSlot) {
  Plain().DeleteKey("currentlyEditedLevel");
  eng::SystemServices::Current().SetClipboardText("before");
  editor->MyExportData();
  editor->exportLevelEmail.Get()->value = "me@example.org";
  editor->ExportLevelRequest();
  EXPECT_FALSE(Plain().HasKey("slot0"));
  EXPECT_EQ(eng::SystemServices::Current().ClipboardText(), "before");
  EXPECT_EQ(Plain().GetString("userEmail", ""), "");
}

// The name is the first field of a comma separated text, so a comma inside it would shift the
// fields after it.
TEST_F(EditorScene, LevelNamesAreCappedAndCleaned) {
  struct Case {
    std::string typed, stored;
  };
  // Commas and control characters are dropped rather than replaced. The cap cuts between
  // characters: of the two accented letters after 39 plain ones, the first survives with both its
  // bytes. A name with nothing left becomes "No Name".
  const Case cases[] = {
      {"Cave, the first", "Cave the first"},
      {"Tab\tand\nline\x7f", "Tabandline"},
      {std::string(100, 'a'), std::string(LevelEditor::kMaxNameLength, 'a')},
      {std::string(39, 'a') + "\xc3\xa9\xc3\xa9", std::string(39, 'a') + "\xc3\xa9"},
      {",,,", "No Name"},
  };
  for (const Case& c : cases) {
    editor->SaveDataRequest(2);
    editor->SubmitSaveDataRequest(c.typed);
    EXPECT_EQ(Plain().GetString("currentlyEditedLevelName", ""), c.stored);
    // The slot text must start with the cleaned name followed directly by the environment, which
    // shows that the same cleaning was applied to both places.
    EXPECT_EQ(Plain().GetString("slot2", "").rfind(c.stored + ",Underground,", 0), 0u);
  }
}

// Tunnel ids follow the order of the ends, so a delete renumbers the ones behind it and their mate
// numbers have to follow. An end without a mate names itself.
TEST_F(EditorScene, DeletingATunnelEndKeepsTheOtherPairs) {
  editor->SwitchEnvironments("Canyon");
  editor->SwitchTileType("Tunnel");
  const eng::Vector2 cells[] = {{3, 3}, {8, 3}, {13, 3}, {18, 3}};
  for (const eng::Vector2& c : cells) {
    editor->SelectTunnel(c);
    // Placing an end opens its panel, which has to be closed before the next click can place
    // another.
    editor->HideTunnelEditPanel();
  }
  // Looks the end up by its place in the group at each call, so after a delete the same index
  // gives the end that moved up.
  auto end = [&](int i) { return engine.Find("TunnelGroup")->Child(i)->GetComponentInChildren<TunnelController>(true); };
  // Pair (1, 2) and (3, 4) with the mate clicks.
  for (int a : {0, 2}) {
    // Three steps make a pair: select one end, ask for a mate, click the other. The link is set on
    // both, which is why the checks below look at the second end of each pair.
    editor->SelectTunnel(cells[a]);
    editor->StartConnectTunnelRequest();
    editor->SelectTunnel(cells[a + 1]);
    EXPECT_FALSE(editor->selectingTunnelMate);
  }
  ASSERT_EQ(end(1)->mateID, 1);
  ASSERT_EQ(end(3)->mateID, 3);
  Hold(eng::KeyCode::LeftShift);
  // A click with Shift held deletes. Ends 2, 3 and 4 become 1, 2 and 3, so the pair (3, 4) must
  // now read (2, 3), while the former end 2 lost its mate and points to its own new id 1.
  editor->SelectTunnel(cells[0]);
  Hold(eng::KeyCode::None);
  ASSERT_EQ(Children("TunnelGroup"), 3);
  EXPECT_EQ(end(0)->id, 1);
  EXPECT_EQ(end(0)->mateID, 1) << "its mate is gone";
  EXPECT_EQ(end(1)->id, 2);
  EXPECT_EQ(end(1)->mateID, 3);
  EXPECT_EQ(end(2)->id, 3);
  EXPECT_EQ(end(2)->mateID, 2);
  // The level text of the survivors reads back as it was written.
  const std::string text = Written();
  editor->GetPastedText(text);
  EXPECT_EQ(Written(), text);

  // A mate choice abandoned by switching tools ends, and every label reads its pairing again.
  editor->SelectTunnel(cells[1]);
  editor->StartConnectTunnelRequest();
  EXPECT_EQ(end(0)->mytext.Get()->text, "Select\nmate");
  // The tool switch has to end the pending choice, since a later click on a tunnel would otherwise
  // be taken as the mate.
  editor->SwitchTileType("Platform");
  EXPECT_FALSE(editor->selectingTunnelMate);
  EXPECT_EQ(end(0)->mytext.Get()->text, "ID: 1\nMate: 1");
  EXPECT_EQ(end(1)->mytext.Get()->text, "ID: 2\nMate: 3");
}

// Choosing a link is a click in the grid, so the panel gives way to Main while the choice is
// pending, and the next click must pick a node instead of placing one.
TEST_F(EditorScene, EdgeMarkerMateClickLinksTheChosenNode) {
  editor->SwitchEnvironments("Jungle");
  editor->SwitchTileType("PlatformEdges");
  editor->SelectPlatformEdge({3, 3});
  editor->HidePlatformEdgeEditPanel();
  editor->SelectPlatformEdge({9, 3});
  editor->ChoosePlatformEdgeConnectionLeft();
  EXPECT_TRUE(editor->selectingPlatformEdgeMate);
  EXPECT_EQ(editor->currentEditMode, Modes::Main);
  editor->SelectPlatformEdge({3, 5});  // two rows above the first marker's cell
  EXPECT_FALSE(editor->selectingPlatformEdgeMate);
  EXPECT_EQ(Children("platformEdgeGroup"), 2) << "a mate click places nothing";
  const std::string text = Written();
  // The 2 is the number of markers and the 0 the id of the first, so this also shows that the mate
  // click added no third record.
  EXPECT_NE(text.find(",EDGES,2,0,"), std::string::npos);
  LevelData level = level_text::Read(text, Environments::Jungle).level;
  ASSERT_EQ(level.edges.records.size(), 2u);
  EXPECT_EQ(level.edges.records[1].edgeLeftID, 0);

  // The mate box is the node's own cell and the two above it; the node itself clears the link;
  // a click that finds nothing ends the choice and leaves "SelectMate" showing.
  const Transporter* second = engine.Find("platformEdgeGroup")->Child(1)->GetComponent<Transporter>();
  ASSERT_NE(second, nullptr);
  struct MateClick {
    eng::Vector2 cell;
    int link;
    const char* label;
  };
  // The order of the cases matters, because a miss must leave the link of the case before it. The
  // misses at (3, 2) and (3, 6) follow a link to 0, and so still expect 0 with the label left at
  // "SelectMate".
  for (const MateClick c : {MateClick{{3, 2}, 0, "SelectMate"}, MateClick{{9, 3}, -1, "-1"}, MateClick{{3, 4}, 0, "0"},
                            MateClick{{3, 6}, 0, "SelectMate"}, MateClick{{3, 3}, 0, "0"}}) {
    SCOPED_TRACE(std::to_string(c.cell.x) + "," + std::to_string(c.cell.y));
    // The second marker is selected again in each round, since the mate click ended the choice and
    // the next one has to start from this marker's panel.
    editor->SelectPlatformEdge({9, 3});
    editor->ChoosePlatformEdgeConnectionLeft();
    EXPECT_EQ(second->textLeft.Get()->text, "SelectMate");
    editor->SelectPlatformEdge(c.cell);
    EXPECT_FALSE(editor->selectingPlatformEdgeMate);
    EXPECT_EQ(second->edgeLeftID, c.link);
    EXPECT_EQ(second->textLeft.Get()->text, c.label);
    EXPECT_EQ(Children("platformEdgeGroup"), 2);
  }

  // The edge-type buttons and the moves of the selected marker go into the text.
  editor->SelectPlatformEdge({9, 3});
  editor->SetToRightPlatformEdge();
  editor->MovePlatformEdgeUp();
  editor->HidePlatformEdgeEditPanel();
  EXPECT_TEXT_READS_BACK();
  level = level_text::Read(Written(), Environments::Jungle).level;
  EXPECT_EQ(level.edges.records[1].edgeType, 1);
  // Column 9 has its centre at 2 * 9 + 1 = 19. The marker moved only upwards, so x must still be
  // that value.
  EXPECT_EQ(level.edges.records[1].position, eng::Vector3(19, 7, 0));
}


// Presses the timing buttons past their limits and then checks that the clamped values are also
// what the level text carries.
TEST_F(EditorScene, LavaSpoutPanelKeepsItsTimingsAndBounds) {
  editor->SwitchTileType("LavaFlow");
  editor->SelectLavaFlow({22, 5});
  ASSERT_EQ(editor->currentEditMode, Modes::EditLavaFlow);
  LavaFlow* flow = editor->lavaFlowScript[0].Get();
  ASSERT_NE(flow, nullptr);
  EXPECT_FALSE(flow->editorMode) << "the spout shows its flow while the panel is open";
  // Ten presses are more than are needed to reach the floor. The two durations stop at 0.5 and the
  // delay at 0, so no press can make a time negative.
  for (int i = 0; i < 10; ++i) {
    editor->DecreaseLavaFlowDuration();
    editor->DecreaseTimeBetweenFlows();
    editor->DecreaseInitialDelay();
  }
  EXPECT_FLOAT_EQ(flow->flowDuration, 0.5f);
  EXPECT_FLOAT_EQ(flow->timeBetweenFlows, 0.5f);
  EXPECT_FLOAT_EQ(flow->flowDelay, 0);
  // One press adds 0.1. Starting from exactly 0, three presses give 0.3, which also shows that the
  // presses below the floor were not saved up.
  for (int i = 0; i < 3; ++i) editor->IncreaseInitialDelay();
  EXPECT_FLOAT_EQ(flow->flowDelay, 0.3f);
  EXPECT_TEXT_READS_BACK();
  // The spout starts in the last column, so four presses push it against the bound.
  for (int i = 0; i < 4; ++i) editor->MoveLavaFlowRight();
  EXPECT_EQ(editor->lavaFlowGroup[0].Get()->GetTransform().LocalPosition().x, 47) << "bounded at 47";
  editor->RotateLavaFlow();
  editor->IncreaseLavaFlowLength();
  EXPECT_TEXT_READS_BACK();
  editor->HideLavaFlowEditPanel();
  // The flow runs only while the panel is open; closing it has to put the spout back in its
  // resting state for editing.
  EXPECT_TRUE(flow->editorMode);
  EXPECT_EQ(editor->currentEditMode, Modes::Main);
}

// The walking range is held by two markers, and the detection box is sized from them, so the test
// watches markers, box and text together.
TEST_F(EditorScene, GlommerPanelRangesNudgeAndSpeedAreStored) {
  editor->SwitchTileType("Glommer");
  editor->SelectGlommer({10, 5});
  Glommer* g = editor->glommerScript[0].Get();
  ASSERT_NE(g, nullptr);
  const float left = g->rangeLeft.Get()->GetTransform().LocalPosition().x;
  const float right = g->rangeRight.Get()->GetTransform().LocalPosition().x;
  // The left marker slides right until it meets the right one, and no further.
  for (int i = 0; i < 20; ++i) editor->SlideGlommerLeftRangeRight();
  EXPECT_LE(g->rangeLeft.Get()->GetTransform().LocalPosition().x, right);
  EXPECT_GE(g->myTriggerCollider.Get()->size.x, 6) << "no detection box narrower than the Glommer's own";
  for (int i = 0; i < 20; ++i) editor->SlideGlommerLeftRangeLeft();
  // A press moves the marker by 1, and the slide to the right stops after floor(right - left)
  // steps. With markers at -2.5 and 3.5 that is 6 steps to 3.5, and 20 presses back give -16.5,
  // which is -2.5 - 20 + 6.
  EXPECT_FLOAT_EQ(g->rangeLeft.Get()->GetTransform().LocalPosition().x, left - 20 + std::floor(right - left));
  // A nudge is in the text: the Glommer's x moves, its markers stay where they stood.
  const eng::Vector3 markerAt = g->rangeRight.Get()->GetTransform().Position();
  // The markers are placed relative to the Glommer, so a nudge has to shift them the other way to
  // keep their world positions.
  editor->NudgeGlommerRight();
  EXPECT_EQ(g->rangeRight.Get()->GetTransform().Position(), markerAt);
  const level_text::LevelData read = level_text::Read(Written(), Environments::Underground).level;
  ASSERT_EQ(read.glommers.records.size(), 1u);
  // Cell 10 is centred at 21 and one nudge adds 2.
  EXPECT_EQ(read.glommers.records[0].x, 21 + 2);
  for (int i = 0; i < 3; ++i) editor->DecreaseGlommerWalkSpeed();
  EXPECT_FLOAT_EQ(g->walkSpeed, 0);
  editor->IncreaseGlommerWalkSpeed();
  editor->GlommerFaceRight();
  EXPECT_TEXT_READS_BACK();

  // Once the Glommer is gone, or another one stands in its slot, the buttons touch nothing.
  editor->HideGlommerEditPanel();
  Hold(eng::KeyCode::LeftShift);
  // Deletes the Glommer whose panel was used last, so the button calls that follow have a
  // selection with nothing behind it.
  editor->SelectGlommer({10, 5});
  Hold(eng::KeyCode::None);
  editor->IncreaseGlommerWalkSpeed();
  editor->NudgeGlommerLeft();
  LevelData other = LevelData::Empty("Other", Environments::Underground);
  other.glommers.records.push_back({9, 12, 0.5f, 1, -2, 2});
  editor->GetPastedText(level_text::Write(other));
  // The pasted Glommer takes slot 0, the slot of the deleted one. Its speed stays at 0.5 because
  // the buttons follow the object that was selected, not the slot number.
  editor->IncreaseGlommerWalkSpeed();
  EXPECT_FLOAT_EQ(editor->glommerScript[0].Get()->walkSpeed, 0.5f);
}

// A link is typed as four texts: three numbers and the row, counted from 1. They have to be
// checked together before any of them is stored.
TEST_F(EditorScene, BarrierLinksAreWrittenWholeOrNotAtAll) {
  editor->SwitchEnvironments("Spaceship");
  editor->SwitchTileType("Electricity");
  editor->SelectElectricity({8, 8});
  ElectricityController* e = editor->currentElectricityScript.Get();
  ASSERT_NE(e, nullptr);
  // A new barrier's beam already spans its electrodes, as a grow and a shrink leave it.
  auto look = [&] {
    std::string s = std::to_string(e->electricityScaler.Get()->GetTransform().LocalScale().x);
    for (const eng::ObjectRef& segment : e->electricity) s += segment.Get()->ActiveSelf() ? " on" : " off";
    return s;
  };
  const std::string placed = look();
  editor->GrowElectricity();
  editor->ShrinkElectricity();
  EXPECT_EQ(look(), placed);
  // An empty field counts as 0, and row "2" is index 1, so the stored link is (3, 0, 2).
  EXPECT_TRUE(editor->UpdateElectricityLink("3", "", "2", "2"));
  EXPECT_EQ(e->electTranspMatches[1], eng::Vector3(3, 0, 2));
  struct Case {
    const char *x, *y, *z, *row;
  };
  // Each case has one bad part: a letter, a fraction, a row beyond the four, a row in words. The
  // valid 7 in front must not be stored either, so the link from before is expected back whole.
  for (const Case c : {Case{"7", "x", "1", "2"}, Case{"7", "8", "1.5", "2"}, Case{"7", "8", "1", "5"}, Case{"7", "8", "1", "two"}}) {
    EXPECT_FALSE(editor->UpdateElectricityLink(c.x, c.y, c.z, c.row));
    EXPECT_EQ(e->electTranspMatches[1], eng::Vector3(3, 0, 2)) << c.y << " " << c.z << " " << c.row;
  }
  editor->RotateElectricity();
  editor->GrowElectricity();
  editor->UpdateElectricityStartState();
  EXPECT_TEXT_READS_BACK();
}

// The length of a vine is part of its name, from vine_1 to vine_4, and the text stores that name.
// Growing and shrinking therefore have to change the name as well.
TEST_F(EditorScene, VinePanelGrowsShrinksAndTurnsRoundToItsStart) {
  editor->SwitchEnvironments("Jungle");
  editor->SwitchTileType("Vines");
  editor->SelectVine({6, 6});
  const eng::Vector3 start = editor->currentVine.Get()->GetTransform().LocalPosition();
  // A turn also moves the vine, so coming back to the start after four quarter turns shows that
  // the shifts cancel out.
  for (int i = 0; i < 4; ++i) {
    editor->RotateVineClockwise();
    EXPECT_TEXT_READS_BACK();
  }
  EXPECT_EQ(editor->currentVine.Get()->GetTransform().LocalPosition(), start);
  // A new vine is already vine_1, so this press meets the lower end. Of the four grows below,
  // three reach vine_4 and the last must change nothing.
  editor->ShrinkVine();  // the shortest stays
  EXPECT_EQ(editor->currentVine.Get()->GetName().substr(0, 6), "vine_1");
  for (int i = 0; i < 4; ++i) editor->GrowVine();
  EXPECT_EQ(editor->currentVine.Get()->GetName().substr(0, 6), "vine_4");
  EXPECT_EQ(Children("vinesGroup"), 1);
  EXPECT_TEXT_READS_BACK();
}

// Points the mail service at a closed port on this machine, so a post starts for real and then
// fails without leaving the computer.
class MailScene : public EditorScene {
 protected:
  MailScene()
      : EditorScene(eng::Settings::Parse("web_host = https://127.0.0.1:9\nlevel_mailbox = levels@example.org\n", "test")) {}
};

TEST_F(MailScene, ASecondMailWhileOneIsSentIsRefused) {
  Emailer* mailer = engine.Find("levelEditor")->GetComponent<Emailer>();
  ASSERT_NE(mailer, nullptr);
  Plain().SetString("userEmail", "me@example.org");  // a mail goes out only from a mail address
  eng::LogCapture log;
  mailer->SendServerRequestForEmail();
  EXPECT_TRUE(mailer->Posting());
  mailer->SendServerRequestForEmail();
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "still being sent"));
  // The count stays at one because the second request was turned away before it reached that
  // message.
  EXPECT_EQ(log.Count("Email sent!"), 1);
  // The post ends in its own time while frames run, so the loop waits for it but gives up after
  // 600 frames rather than hang.
  for (int i = 0; i < 600 && mailer->Posting(); ++i) engine.RunFrame();
  EXPECT_FALSE(mailer->Posting()) << "the post ended (refused by the closed port)";
  EXPECT_EQ(editor->dataMessageText.Get()->text.rfind("Export failed. Error: ", 0), 0u);
}

// The choice is checked in three places: the stored key that outlasts the scene, the button's
// label and the audio listener itself.
TEST_F(EditorScene, SoundSwitchFlipsTheStoredChoice) {
  editor->ToggleSound();
  EXPECT_EQ(Plain().GetString("editorSound", ""), "off");
  EXPECT_EQ(editor->soundButtontext.Get()->text, "Sound Off");
  EXPECT_FALSE(editor->myListener.Get()->Enabled());
  editor->ToggleSound();
  EXPECT_EQ(Plain().GetString("editorSound", ""), "on");
  EXPECT_TRUE(editor->myListener.Get()->Enabled());
}

// ---- test play ---------------------------------------------------------------------------

class TestPlay : public EditorScene {
 protected:
  eng::PathGraph& Graph() { return *editor->pathGraphScript.Get()->Graph(); }
  // A link that does not exist and one that a barrier has cut both read as not open. Where the
  // difference matters, the tests look at the node's list of connections.
  bool Open(int from, int to) {
    const eng::PathConnection* c = Graph().FindConnection(from, to);
    return c != nullptr && !c->disabled;
  }
  // Looks the object up anew at each call and treats one that cannot be found like one that is
  // hidden.
  bool Shown(const char* name) {
    eng::SceneObject* o = engine.Find(name);
    return o != nullptr && o->ActiveInHierarchy();
  }
  // A jungle level: a floor, a breakable marker, two edge markers linked both ways (and links
  // to a node the level lacks and to the node itself), the Ape and a plant trap.
  static LevelData Jungle() {
    // The floor covers columns 4 to 18, and the two markers stand above its ends: x 9 is column 4
    // and x 37 is column 18. The bottom row stays empty, which decides the start section.
    LevelData level = LevelData::Empty("Ape Run", Environments::Jungle);
    for (int x = 4; x <= 18; ++x) level.platform[level_text::CellIndex(x, 2)] = 4;
    level.cover[level_text::CellIndex(6, 8)] = 18;
    level.apes.records.push_back({1, {11, 7, 0}});
    level.plantTraps.records.push_back({{15, 7, 0}});
    // Node 0 names node 9, which does not exist, and node 1. The graph must drop the first and
    // keep the second, leaving a single connection.
    level.edges.records.push_back({0, -1, 9, -1, -1, 1, {9, 5, 0}});
    level.edges.records.push_back({1, 1, 1, -1, 0, 1, {37, 5, 0}});  // a link to itself is none
    return level;
  }
  // Three pads in a row and two barriers: one showing its beam on link 0 -> 1, one off on the
  // both-ways link 1 <-> 2, each also with links that gate nothing.
  static LevelData Spaceship() {
    LevelData level = LevelData::Empty("Pads", Environments::Spaceship);
    for (int x = 2; x <= 20; ++x) level.platform[level_text::CellIndex(x, 2)] = 4;
    // The pads stand at x 7, 19 and 31, each linked to its neighbours, with -1 where the row ends.
    for (int i = 0; i < 3; ++i) {
      level.transporters.records.push_back(
          {i, 0, -1, -1, i > 0 ? i - 1 : -1, i < 2 ? i + 1 : -1, {static_cast<float>(7 + 12 * i), 5, 0}});
    }
    level_text::ElectricityRecord on, off;
    on.startOn = true;
    on.position = {13, 9, 0};
    // The third number of a link gives its direction: 1 cuts only first to second, 2 cuts both
    // ways. The pairs (5, 5) and (7, 9) match no connection in a level of three pads, and must be
    // passed over.
    on.links = {eng::Vector3(0, 1, 1), eng::Vector3(5, 5, 2), eng::Vector3(7, 9, 2), eng::Vector3(0, 0, 0)};
    off.position = {25, 15, 0};
    off.links = {eng::Vector3(1, 2, 2), eng::Vector3(200, 0, 0), eng::Vector3(2, 40, 2), eng::Vector3(0, 0, 0)};
    level.electricity.records = {on, off};
    level.switches.records.push_back({{31, 5, 0}});
    level.computers.records.push_back({{41, 5, 0}});
    return level;
  }
  // The text is checked first, so a mistake in a level built by a test shows up by name and not as
  // an odd failure in play.
  void Paste(const LevelData& level) {
    const std::string text = level_text::Write(level);
    ASSERT_EQ(editor->CheckLevelText(text), "");
    editor->GetPastedText(text);
  }
};

// Test play writes the level, turns the scene into a playable one and on exit rebuilds it from the
// written text. Comparing the text from before and after is what shows that nothing was lost or
// left over.
TEST_F(TestPlay, JunglePlayArmsTheLevelAndTheExitPutsItBackAsItWas) {
  eng::LogCapture log;
  Paste(Jungle());
  const std::string before = Written();
  EXPECT_EQ(FirstDifference(level_text::Write(Jungle()), before), "") << "the text reads back as it was written";
  editor->SwitchTileType("Ape");
  editor->SelectApe({5, 3});  // the Ape's panel is open when Test is pressed
  ASSERT_EQ(editor->currentEditMode, Modes::EditApe);

  editor->TestLevel();
  ASSERT_EQ(editor->currentEditMode, Modes::Testing);
  // The working copy has to be stored before play starts, since play itself changes the scene.
  EXPECT_EQ(Plain().GetString("editorLevelData", ""), before);
  EXPECT_TRUE(Shown("Player"));
  EXPECT_EQ(engine.Find("Player")->GetTransform().Position(), eng::Vector3(24, -4, 0));
  EXPECT_TRUE(Shown("exitLevelButton"));
  EXPECT_TRUE(Shown("testPlayControls"));
  EXPECT_FALSE(Shown("editorButtonGroup"));
  EXPECT_FALSE(Shown("clickableGridGroup"));
  EXPECT_TRUE(Shown("sidesLayerJungle"));
  EXPECT_TRUE(Shown("startSectionJungle0")) << "the bottom row is open at the left";
  EXPECT_TRUE(editor->platformCollider.Get()->Enabled());
  // A breakable cell moves from the cover layer to its own tilemap for the time of the play. It
  // must be in one of the two, not both.
  EXPECT_EQ(editor->coverTilemap.Get()->GetTile({6, 8, 0}), nullptr);
  EXPECT_EQ(editor->breakableTilemap.Get()->GetTileName({6, 8, 0}), editor->platformTiles[18]);
  // The graph: one node per marker, one connection per link, none for the link to node 9.
  ASSERT_EQ(Graph().NodeCount(), 2);
  EXPECT_TRUE(Open(0, 1));
  EXPECT_TRUE(Open(1, 0));
  EXPECT_EQ(Graph().FindNode(0)->connections.size(), 1u);
  Ape* ape = editor->currentApeScript.Get();
  ASSERT_NE(ape, nullptr);
  ASSERT_EQ(ape->edgeScripts.size(), 2u);
  // The markers are handed to the Ape in id order, so index 1 holds id 1.
  EXPECT_EQ(ape->edgeScripts[1].Get()->id, 1);
  EXPECT_EQ(ape->myPathGraph.Get(), editor->pathGraphScript.Get());
  EXPECT_EQ(ape->plantTraps.size(), 1u);

  editor->TestLevel();  // a second start adds nothing
  EXPECT_EQ(Graph().NodeCount(), 2);
  EXPECT_EQ(Graph().FindNode(0)->connections.size(), 1u);
  // Lets the Ape and the player act for a while, so that the exit has real changes to undo.
  engine.RunFrames(120);

  editor->ExitTestLevel();
  EXPECT_EQ(editor->currentEditMode, Modes::Main);
  EXPECT_EQ(Graph().NodeCount(), 0);
  EXPECT_FALSE(Shown("Player"));
  EXPECT_FALSE(Shown("exitLevelButton"));
  EXPECT_FALSE(Shown("testPlayControls"));
  EXPECT_TRUE(Shown("editorButtonGroup"));
  EXPECT_TRUE(Shown("clickableGridGroup"));
  EXPECT_FALSE(Shown("sidesLayerJungle"));
  EXPECT_FALSE(Shown("startSectionJungle0"));
  EXPECT_FALSE(editor->platformCollider.Get()->Enabled());
  EXPECT_EQ(editor->coverTilemap.Get()->GetTileName({6, 8, 0}), editor->platformTiles[18]);
  EXPECT_EQ(editor->breakableTilemap.Get()->TileCount(), 0);
  EXPECT_EQ(FirstDifference(before, Written()), "");
  EXPECT_EQ(Plain().GetString("editorLevelData", ""), before);
  editor->ExitTestLevel();  // outside test play: nothing
  EXPECT_EQ(FirstDifference(before, Written()), "");
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
}

// A barrier whose beam is on disables its connections instead of removing them, so switching it
// off can bring them back. The editor stands between barrier and graph in test play.
TEST_F(TestPlay, BarriersGateTheirLinksInTheEditorGraph) {
  eng::LogCapture log;
  Paste(Spaceship());
  const std::string before = Written();
  // Called while the graph is still empty, to show that a link whose nodes are missing is passed
  // over.
  editor->UpdateTransporterConnection({eng::Vector3(0, 1, 2)}, false);  // no graph yet: nothing
  editor->TestLevel();
  ASSERT_EQ(editor->currentEditMode, Modes::Testing);
  ASSERT_EQ(Graph().NodeCount(), 3);
  EXPECT_FALSE(Open(0, 1)) << "the beam shows: 0 -> 1 is cut";
  EXPECT_TRUE(Open(1, 0)) << "a one-way link leaves the way back";
  EXPECT_TRUE(Open(1, 2));
  EXPECT_TRUE(Open(2, 1));
  EXPECT_TRUE(Shown("doorEditor"));
  EXPECT_EQ(engine.Find("doorEditor")->GetTransform().LocalPosition(), eng::Vector3(20, 29, 0));

  // The barrier switching in play cuts and restores its links through the editor.
  std::vector<ElectricityController*> barriers;
  for (int i = 0; i < 2; ++i) {
    // The children follow the order of the records: 0 is the barrier that starts on, 1 the one
    // that starts off.
    barriers.push_back(engine.Find("electricityGroup")->Child(i)->GetComponent<ElectricityController>());
  }
  // The first toggle switches a beam off and opens its link. The second, on the other barrier,
  // switches one on and cuts its link in both directions.
  barriers[0]->ToggleElectricity();
  EXPECT_TRUE(Open(0, 1));
  barriers[1]->ToggleElectricity();
  EXPECT_FALSE(Open(1, 2));
  EXPECT_FALSE(Open(2, 1));
  engine.RunFrames(60);
  barriers[1]->ToggleElectricity();
  EXPECT_TRUE(Open(1, 2));
  EXPECT_TRUE(Open(2, 1));

  editor->ExitTestLevel();
  EXPECT_EQ(Graph().NodeCount(), 0);
  EXPECT_FALSE(Shown("doorEditor"));
  EXPECT_EQ(FirstDifference(before, Written()), "");
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
}

// The start section depends on the gaps in the bottom row of tiles and the end section on those in
// the top row, row 14. Each case fills cells and leaves the rest open.
TEST_F(TestPlay, OpeningsPickTheSections) {
  struct Case {
    std::vector<int> bottomFilled, topFilled;
    const char* start;
    const char* end;
  };
  // Expands inclusive runs into single columns: {1, 1} and {20, 22} give 1, 20, 21 and 22, which
  // leaves 2 to 19 open.
  auto all = [](std::initializer_list<std::pair<int, int>> runs) {
    std::vector<int> cells;
    for (auto [from, to] : runs) {
      for (int x = from; x <= to; ++x) cells.push_back(x);
    }
    return cells;
  };
  // A row without tiles takes section 0 and a completely filled bottom row takes section 1. The
  // second case leaves columns 10 to 12 open at the top, and the third 13 to 22 at the bottom.
  const Case cases[] = {
      {{}, {}, "startSectionCanyon0", "endSectionCanyon0"},
      {all({{1, 1}, {20, 22}}), all({{1, 9}, {13, 22}}), "startSectionCanyon1", "endSectionCanyon1"},
      {all({{1, 12}}), all({{1, 3}, {11, 11}}), "startSectionCanyon2", "endSectionCanyon2"},
      {all({{1, 22}}), all({{2, 2}, {10, 10}, {21, 21}}), "startSectionCanyon1", "endSectionCanyon1"},
  };
  editor->SwitchEnvironments("Canyon");
  for (const Case& c : cases) {
    // The exit puts the level back as it was, including the tiles of this case, so each round has
    // to start by clearing them.
    editor->platformTilemap.Get()->ClearAllTiles();
    for (int x : c.bottomFilled) editor->platformTilemap.Get()->SetTile({x, 1, 0}, editor->platformTiles[4]);
    for (int x : c.topFilled) editor->platformTilemap.Get()->SetTile({x, 14, 0}, editor->platformTiles[4]);
    editor->TestLevel();
    EXPECT_TRUE(Shown(c.start)) << c.start;
    EXPECT_TRUE(Shown(c.end)) << c.end;
    EXPECT_TRUE(Shown("sidesLayerCanyon"));
    editor->ExitTestLevel();
    EXPECT_FALSE(Shown(c.start));
    EXPECT_FALSE(Shown(c.end));
  }
}

TEST_F(TestPlay, ALevelThatCannotBeWrittenIsNotPlayedAndStaysAsItIs) {
  Paste(Spaceship());
  // With an old copy already in the test slot, a failed write could go unnoticed and the old copy
  // be played. The start must depend on this write having worked.
  Plain().SetString("slot-100", "a stale copy");
  Plain().SetString("editorLevelData", "the working copy");
  // A barrier that lost its fourth link cannot be written.
  engine.Find("electricityGroup")->Child(0)->GetComponent<ElectricityController>()->electTranspMatches.resize(3);
  eng::LogCapture log;
  editor->TestLevel();
  EXPECT_EQ(editor->currentEditMode, Modes::Main);
  EXPECT_EQ(editor->dataMessageText.Get()->text, "THE LEVEL COULD NOT BE WRITTEN FOR TEST PLAY");
  EXPECT_EQ(Plain().GetString("editorLevelData", ""), "the working copy");
  EXPECT_FALSE(Shown("Player"));
  EXPECT_TRUE(Shown("editorButtonGroup"));
  EXPECT_EQ(Children("electricityGroup"), 2) << "the level is kept";
  EXPECT_EQ(Graph().NodeCount(), 0);
  // No play was started, so the exit must not rebuild the level; doing so would read the stale
  // copy and lose both barriers.
  editor->ExitTestLevel();
  EXPECT_EQ(Children("electricityGroup"), 2);
}

TEST_F(TestPlay, ACopyTheStoreRefusesIsNotPlayed) {
  Paste(Spaceship());
  // This time the old copy is a complete, readable level, so checking that the slot holds a valid
  // text would not be enough to notice the refusal.
  const std::string stale = level_text::Write(Jungle());  // an earlier test copy, a whole level
  Plain().SetString("slot-100", stale);
  // Fill the store to within 100 bytes of what it can read back: the level text does not fit.
  const size_t used = eng::store_format::EncodeBody(Plain().Values()).size();
  const size_t room = eng::store_format::kMaxBodyBytes - used - eng::store_format::EntryBytes("filler", 4) - 100;
  ASSERT_TRUE(Plain().SetString("filler", std::string(room, 'f')));
  eng::LogCapture log;
  editor->TestLevel();
  EXPECT_EQ(editor->currentEditMode, Modes::Main);
  EXPECT_EQ(editor->dataMessageText.Get()->text, "THE LEVEL COULD NOT BE WRITTEN FOR TEST PLAY");
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "refused to keep \"slot-100\"")) << log.All();
  EXPECT_EQ(Plain().GetString("slot-100"), stale);
  EXPECT_FALSE(Shown("Player"));
}

// Both markers are deleted by Shift clicks on their cells, columns 4 and 18, which leaves an Ape
// in a level without a single path node.
TEST_F(TestPlay, AGraphEmptiedByDeletesMakesNoPathAndNoCrash) {
  eng::LogCapture log;
  Paste(Jungle());
  editor->SwitchTileType("PlatformEdges");
  Hold(eng::KeyCode::LeftShift);
  editor->SelectPlatformEdge({4, 3});
  editor->SelectPlatformEdge({18, 3});
  Hold(eng::KeyCode::None);
  ASSERT_EQ(Children("platformEdgeGroup"), 0);
  editor->TestLevel();
  ASSERT_EQ(editor->currentEditMode, Modes::Testing);
  EXPECT_EQ(Graph().NodeCount(), 0);
  Ape* ape = editor->currentApeScript.Get();
  ASSERT_NE(ape, nullptr);
  EXPECT_TRUE(ape->edgeScripts.empty());
  ape->DoneResting();  // awake, it asks the empty graph for a way
  engine.RunFrames(120);
  // A search without nodes has to come back empty and leave the Ape standing; it must not use an
  // entry of the empty marker list.
  EXPECT_TRUE(ape->waypoints.empty());
  editor->ExitTestLevel();
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
}

// The lava rises by 0.035 in each physics step, not in each frame. The test counts the steps that
// really ran: 30 steps would give 1.05.
TEST_F(TestPlay, TheBossVariantsLavaRisesUntilTheExit) {
  editor->bossLevels = true;
  editor->TestLevel();
  eng::SceneObject* lava = engine.Find("lava");
  ASSERT_NE(lava, nullptr);
  const float from = lava->GetTransform().Position().y;
  const int64_t steps = engine.PhysicsStepCount();
  engine.RunFrames(30);
  const int64_t ran = engine.PhysicsStepCount() - steps;
  ASSERT_GT(ran, 0);
  EXPECT_NEAR(lava->GetTransform().Position().y - from, 0.035f * static_cast<float>(ran), 1e-3f);
  EXPECT_FALSE(Shown("sidesLayerUnderground")) << "no side walls in the Underground boss variant";
  EXPECT_FALSE(Shown("endSectionUnderground1"));
  editor->ExitTestLevel();
  EXPECT_FALSE(lava->ActiveSelf());
  // The exit has to put the lava back at its starting place as well as hide it, or the next test
  // play would begin with it part of the way up.
  EXPECT_EQ(lava->GetTransform().Position(), eng::Vector3(22, -15, 0));
  EXPECT_FALSE(editor->rising);
}

// Every button of every edit panel, pressed on a fresh object of its kind, leaves a level whose
// text the reader takes back unchanged.
TEST_F(EditorScene, EveryPanelButtonLeavesALevelTheReaderTakesBack) {
  // Ties a tool to the environment that offers it and to the panel it opens. A new kind of object
  // with a panel needs its own row here to be covered.
  struct Kind {
    const char* environment;
    const char* tool;
    const char* panel;
  };
  const Kind kinds[] = {
      {"Underground", "LavaFlow", "lavaFlowPanel"},  {"Underground", "Glommer", "glommerPanel"},
      {"Canyon", "SandWorm", "sandwormPanel"},        {"Canyon", "Tunnel", "tunnelPanel"},
      {"Jungle", "Ape", "apePanel"},                  {"Jungle", "PlantTrap", "plantTrapPanel"},
      {"Jungle", "Vines", "vinePanel"},                {"Jungle", "PlatformEdges", "platformEdgePanel"},
      {"Spaceship", "SpaceCat", "spaceCatPanel"},      {"Spaceship", "Electricity", "electricityPanel"},
      {"Spaceship", "Switches", "switchPanel"},        {"Spaceship", "Computers", "computerPanel"},
      {"Spaceship", "Transporters", "transporterPanel"},
  };
  eng::LogCapture log;
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.tool);
    editor->SwitchEnvironments(k.environment);
    editor->SwitchTileType(k.tool);
    // Goes through the common entry for a click on a cell, so the choice of handler by tool is
    // exercised too.
    editor->CheckTile(11, 7, true);
    eng::SceneObject* panel = engine.Find(k.panel);
    ASSERT_NE(panel, nullptr) << "the tool opens its panel on the new object";
    for (eng::HudButton* button : panel->GetComponentsInChildren<eng::HudButton>()) {
      const std::string name = button->Object().GetName();
      // Close and the mate choices leave the panel; their own tests cover them.
      if (name.find("Close") != std::string::npos || name.find("Choose") != std::string::npos ||
          name.find("StartConnect") != std::string::npos) {
        continue;
      }
      SCOPED_TRACE(name);
      // Three presses take a button past its first effect, for example up to a bound or round part
      // of a turn, and the text is checked after each one.
      for (int press = 0; press < 3; ++press) {
        button->Click();
        EXPECT_TEXT_READS_BACK();
      }
    }
    // The Close button was skipped, so its work is done by hand here: back to Main, remove the
    // object and hide the panel. Without it the next tool would not start from a clean level.
    editor->currentEditMode = Modes::Main;
    editor->ClearData(true);
    panel->SetActive(false);
  }
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
}

// A turned spout is shifted from its cell, and the reader has to undo and redo that shift.
// Comparing the position of the mouth catches an error that comparing the angle would miss.
TEST_F(EditorScene, ARotatedLavaSpoutIsReadBackWhereItWas) {
  editor->SwitchTileType("LavaFlow");
  editor->SelectLavaFlow({12, 8});
  editor->HideLavaFlowEditPanel();
  // The turns add up from round to round because each starts from the spout that was just read
  // back. The fourth brings it round to the first angle.
  for (int turns = 1; turns <= 4; ++turns) {
    SCOPED_TRACE(turns);
    editor->SelectLavaFlow({12, 8});
    editor->RotateLavaFlow();
    editor->HideLavaFlowEditPanel();
    const LavaFlow* flow = editor->lavaFlowScript[0].Get();
    ASSERT_NE(flow, nullptr);
    // Position and angle are copied before the paste, which replaces the spout, so flow must not
    // be used after it. The new one is fetched from the same slot.
    const eng::Vector3 mouth = flow->horizontalOffset.Get()->GetTransform().Position();
    const int rotation = flow->spoutRotation;
    editor->GetPastedText(Written());
    const LavaFlow* read = editor->lavaFlowScript[0].Get();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->spoutRotation, rotation);
    EXPECT_EQ(read->horizontalOffset.Get()->GetTransform().Position(), mouth);
  }
}

}  // namespace
}  // namespace fk

namespace fk {
namespace {

// Supplies the access code through the settings and starts outside the editor, so the editor
// pointer of the base class stays null here.
class AccessScreen : public EditorScene {
 protected:
  AccessScreen() : EditorScene(eng::Settings::Parse("access_code = Ab3dEf7h\n", "test")) {}
  void SetUp() override {}  // starts at the title menu instead
};

TEST_F(AccessScreen, TheTitleMenuReachesTheEditorThroughTheRightCodeOnly) {
  ASSERT_EQ(engine.LoadSceneNow("01 mainMenu"), "");
  engine.RunFrame();
  eng::SceneObject* button = engine.Find("levelEditorButton");
  ASSERT_NE(button, nullptr);
  button->GetComponent<eng::HudButton>()->Click();
  // The click only asks for the new scene; the frames let the change take place before the scene's
  // name is read.
  engine.RunFrames(2);
  ASSERT_EQ(engine.ActiveSceneName(), "levelEditorAccess");
  eng::HudTextInput* input = engine.Find("codeInput")->GetComponent<eng::HudTextInput>();
  ASSERT_NE(input, nullptr);
  struct Case {
    const char* typed;
    bool opens;
  };
  // The wrong entries differ in letter case and in length by one character. The right one has to
  // come last, because it leaves the screen and the input field goes with it.
  for (const Case c : {Case{"ab3def7h", false}, Case{"Ab3dEf7", false}, Case{"Ab3dEf7h", true}}) {
    SCOPED_TRACE(c.typed);
    input->SetValue(c.typed);
    input->Submit();
    engine.RunFrames(60);
    EXPECT_EQ(engine.ActiveSceneName(), c.opens ? "levelEditor" : "levelEditorAccess");
  }
  EXPECT_NE(engine.Find("levelEditor")->GetComponent<LevelEditor>(), nullptr);
}

}  // namespace
}  // namespace fk
