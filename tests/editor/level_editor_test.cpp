/*
 * Drives the level editor, the mail form and the access code screen by direct calls instead of
 * mouse and keyboard events. The fixture builds a small editor out of tilemaps, numbered palettes
 * and empty slots, and tests add the prefabs, groups and panels they need. A test typically calls
 * an editor handler, then looks at the tilemaps, the slots, the log or the plain store, which
 * holds the level texts, the number of the edited slot and the mail fields. Cells are given in
 * grid units, while placed objects are checked in world units, two to a cell.
 */
#include "editor/level_editor.h"

#include <gtest/gtest.h>

#include "common/play_world.h"
#include "editor/editor_components.h"
#include "editor/emailer.h"
#include "editor/password_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/hud/hud_text_input.h"

namespace fk {
namespace {

// Tile names are the prefix plus the palette index, so a name read back from a tilemap shows both:
// Palette("u", 25) gives u0 to u24, and "u3" is index 3 of the underground palette.
std::vector<std::string> Palette(const char* prefix, int size) {
  std::vector<std::string> p;
  for (int i = 0; i < size; ++i) p.push_back(std::string(prefix).append(std::to_string(i)));
  return p;
}

// Tests change the editor's public fields directly. A field not filled here or in the test keeps
// its default, so a test that reaches a further menu, panel or prefab has to supply it first.
class LevelEditorTest : public ::testing::Test {
 protected:
  // The order matters: the components are registered before one is added, and the fields are
  // filled before the first frame, in which the editor starts.
  LevelEditorTest() {
    RegisterEditorComponents();
    editorObject = world.engine.CreateObject("levelEditor");
    editor = editorObject->AddComponent<LevelEditor>();
    // Gives each layer an object of its own, so a tile count on one tilemap leaves the others out.
    auto layer = [&](const char* name) { return eng::Ref<eng::Tilemap>(world.engine.CreateObject(name)->AddComponent<eng::Tilemap>()); };
    editor->platformTilemap = layer("platform");
    editor->lavaTilemap = layer("lava");
    editor->coverTilemap = layer("cover");
    editor->breakableTilemap = layer("breakable");
    editor->undergroundPlatformTiles = Palette("u", 25);
    editor->canyonPlatformTiles = Palette("c", 56);
    editor->junglePlatformTiles = Palette("j", 56);
    editor->spaceshipPlatformTiles = Palette("s", 56);
    // The palette in use begins as the underground one, matching the environment name that the
    // saves below carry.
    editor->platformTiles = editor->undergroundPlatformTiles;
    // The prefix differs from both "ul" and "cl", so a later match with the canyon palette proves
    // that the palette was really exchanged.
    editor->lavaTiles = Palette("l", 37);
    editor->undergroundLavaTiles = Palette("ul", 37);
    editor->canyonLavaTiles = Palette("cl", 37);
    qtcTemplate = world.engine.CreateObject("qtc");
    qtcTemplate->SetActive(false);
    editor->qtcPrefab = qtcTemplate;
    // The number of entries is the limit on cans: the import test below counts on exactly ten.
    editor->qtcGroup.assign(10, eng::ObjectRef());
    editor->portals.assign(3, eng::ObjectRef());
    editor->dataMessageObject = world.engine.CreateObject("dataMessage");
    editor->currentLevelName = world.engine.CreateObject("levelName")->AddComponent<eng::HudLabel>();
    world.engine.RunFrame();  // the editor's start
  }
  eng::PlainStore& Plain() { return world.stores.Plain(); }

  // The engine in world owns the objects behind the raw pointers below, so they are valid only as
  // long as world is.
  fktest::PlayWorld world;
  eng::SceneObject* editorObject = nullptr;
  LevelEditor* editor = nullptr;
  eng::SceneObject* qtcTemplate = nullptr;
};

// Follows a save through its three steps (menu, slot, name), then clears the level and loads it
// through the row's label.
TEST_F(LevelEditorTest, SaveIntoASlotAndLoadItBack) {
  // The fallback 7 differs from -1, so the check passes only if the key was really written, here
  // by the editor's start.
  EXPECT_EQ(Plain().GetInt("currentlyEditedLevel", 7), -1);
  editor->CheckPlatformTile({5, 5});
  editor->CheckPlatformTile({6, 5});
  editor->CheckCoverTile({9, 9});

  editor->ShowSaveLevelMenu();
  EXPECT_EQ(editor->currentEditMode, LevelEditor::EditModes::SaveLevel);
  editor->SaveDataRequest(4);
  editor->SubmitSaveDataRequest("Cave, the first");
  const std::string saved = Plain().GetString("slot4", "");
  // Commas separate the fields of a level text, so the one typed in the name is dropped; kept, it
  // would split the name into two fields.
  EXPECT_EQ(saved.rfind("Cave the first,Underground,PLATFORM,", 0), 0u);
  EXPECT_EQ(world.system.ClipboardText(), saved);
  EXPECT_EQ(editor->currentEditMode, LevelEditor::EditModes::Main);
  EXPECT_EQ(LevelEditor::SlotLabel(4, saved), "4) Cave the first");
  EXPECT_EQ(LevelEditor::SlotLabel(0, ""), "0) [EMPTY]");

  // Emptied first, so that the tiles found after the load can only have come from the slot.
  editor->ClearData(false);
  EXPECT_EQ(editor->platformTilemap.Get()->TileCount(), 0);
  // The request is the text of the row, not a number: the leading 4 picks slot4 and becomes the
  // edited level.
  editor->LoadLevelRequest("4) Cave the first");
  EXPECT_EQ(Plain().GetInt("currentlyEditedLevel", -1), 4);
  EXPECT_EQ(Plain().GetString("editorLevelData", ""), saved);
  EXPECT_EQ(editor->platformTilemap.Get()->GetTileName({5, 5, 0}), "u19");
  EXPECT_EQ(editor->platformTilemap.Get()->GetTileName({6, 5, 0}), "u22");
  // Cover tiles are drawn from the platform palette, hence the prefix u on this layer too.
  EXPECT_EQ(editor->coverTilemap.Get()->GetTileName({9, 9, 0}), "u4");
  EXPECT_EQ(editor->currentLevelName.Get()->text, "Level: Cave the first");

  // An empty row is refused and changes nothing.
  eng::LogCapture log;
  editor->LoadLevelRequest("7) [EMPTY]");
  EXPECT_TRUE(log.Contains("Request to load [EMPTY] so skip"));
  // The two are the platform tiles at (5, 5) and (6, 5); the cover tile sits on another tilemap
  // and is not counted.
  EXPECT_EQ(editor->platformTilemap.Get()->TileCount(), 2);
}

TEST_F(LevelEditorTest, WritesGoWhereTheCallerAsks) {
  // Record -1 names no slot. Joined to the key's prefix it would give "slot-1", which must not
  // appear, and the clipboard stays untouched as well.
  editor->ExportData(true, -1, false);
  EXPECT_EQ(world.system.ClipboardText(), "");
  EXPECT_FALSE(Plain().HasKey("slot-1"));

  // The mode and the notice are set to the opposite of what could pass by accident: the export has
  // to bring the mode back to Main and has to leave the notice hidden.
  editor->currentEditMode = LevelEditor::EditModes::SaveLevel;
  editor->dataMessageObject.Get()->SetActive(false);
  editor->ExportData(false, LevelEditor::kTestRecord, false);
  // The key is "slot" followed by the record number, so the test record, -100, lies apart from the
  // numbered slots of the player.
  EXPECT_NE(Plain().GetString("slot-100", ""), "");
  EXPECT_FALSE(editor->dataMessageObject.Get()->ActiveSelf());
  EXPECT_EQ(editor->currentEditMode, LevelEditor::EditModes::Main);

  // The quick save writes nothing while no slot is being edited.
  editor->SaveLevelRequest();
  EXPECT_FALSE(Plain().HasKey("slot0"));
}

// Choosing the environment already in use has to keep the level; choosing another one drops the
// tiles, the stored copy and the edited slot, and swaps both palettes.
TEST_F(LevelEditorTest, AnotherEnvironmentClearsTheLevelAndItsStoredCopy) {
  Plain().SetString("editorLevelData", "x");
  Plain().SetInt("currentlyEditedLevel", 3);
  editor->CheckPlatformTile({5, 5});
  editor->SwitchEnvironments("Underground");  // the one in use: kept
  EXPECT_EQ(editor->platformTilemap.Get()->TileCount(), 1);
  editor->SwitchEnvironments("Canyon");
  EXPECT_EQ(editor->platformTilemap.Get()->TileCount(), 0);
  EXPECT_EQ(Plain().GetString("editorLevelData", "?"), "");
  // With no edited slot, a later quick save cannot write the new environment's level over slot 3.
  EXPECT_EQ(Plain().GetInt("currentlyEditedLevel", 0), -1);
  EXPECT_EQ(editor->platformTiles, editor->canyonPlatformTiles);
  EXPECT_EQ(editor->lavaTiles, editor->canyonLavaTiles);
  EXPECT_EQ(editor->tileType, LevelEditor::TileTypes::Platform);
}

TEST_F(LevelEditorTest, AStoredTextIsReadAsFarAsItGoes) {
  // A stored text of food cans beyond the ten slots keeps the ten and logs the stop (a paste
  // of it is refused whole, see the editor scene's tests).
  level_text::LevelData level = level_text::LevelData::Empty("cans", Environments::Underground);
  // Odd coordinates are cell centres: x runs 3, 5 up to 25, which is cells 1 to 12, and y = 5 is
  // row 2. No two cans share a cell, so the slot limit alone stops the last two.
  for (int i = 0; i < 12; ++i) level.qtcs.records.push_back({float(2 * i + 3), 5});
  level.platform[level_text::CellIndex(1, 1)] = 3;
  eng::LogCapture log;
  editor->ImportDataNow(level_text::Write(level));
  int cans = 0;
  for (const auto& slot : editor->qtcGroup) cans += slot.Get() ? 1 : 0;
  EXPECT_EQ(cans, 10);
  EXPECT_TRUE(log.Contains("more food cans than the editor's 10 slots"));
  // The platform cell is kept although the cans ran over: what was read before the stop stays in
  // the level.
  EXPECT_EQ(editor->platformTilemap.Get()->GetTileName({1, 1, 0}), "u3");

  // A palette index beyond the palette stops the reading at that cell.
  editor->ClearData(true);
  level = level_text::LevelData::Empty("bad", Environments::Underground);
  level.platform[level_text::CellIndex(1, 1)] = 2;
  // The palette has 25 entries, so 99 has no tile. The valid cells on either side show where
  // reading ends: (1, 1) is placed, (1, 3) is not.
  level.platform[level_text::CellIndex(1, 2)] = 99;
  level.platform[level_text::CellIndex(1, 3)] = 2;
  editor->ImportDataNow(level_text::Write(level));
  EXPECT_TRUE(editor->platformTilemap.Get()->HasTile({1, 1, 0}));
  EXPECT_FALSE(editor->platformTilemap.Get()->HasTile({1, 3, 0}));
  EXPECT_TRUE(log.Contains("beyond the palette"));
}

TEST_F(LevelEditorTest, TheMailFormCarriesTheSavedSlot) {
  Plain().SetString("userEmail", "me@example.org");
  Plain().SetString("userNotes", "");
  Plain().SetInt("currentlyEditedLevel", 4);
  Plain().SetString("slot4", "Cave,Underground,");
  // The form is built from the plain store alone: the sender and notes keys, and the slot that
  // currentlyEditedLevel names, here slot4.
  const eng::FormFields form = Emailer::BuildForm("box@example.org");
  const eng::FormFields expected = {{"name", "It's me!"},
                                    {"fromEmail", "me@example.org"},
                                    {"toEmail", "box@example.org"},
                                    {"message", "***Sender: me@example.org***Notes: ***Level data: Cave,Underground,"}};
  EXPECT_EQ(form, expected);

  // Without a slot being edited the form does not open; the notice hides 2 s later.
  Plain().SetInt("currentlyEditedLevel", -1);
  editor->emailErrorMessage = world.engine.CreateObject("emailError");
  // Hidden beforehand, so that the refusal itself must be what shows it.
  editor->emailErrorMessage.Get()->SetActive(false);
  editor->ShowExportLevelMenu();
  EXPECT_TRUE(editor->emailErrorMessage.Get()->ActiveSelf());
  EXPECT_EQ(editor->currentEditMode, LevelEditor::EditModes::Main);
  world.engine.RunFrames(105);
  EXPECT_FALSE(editor->emailErrorMessage.Get()->ActiveSelf());
}

TEST_F(LevelEditorTest, ATextTooLongToReadChangesNothing) {
  Plain().SetString("editorLevelData", "Cave,Underground,");
  Plain().SetString("currentlyEditedLevelName", "Cave");
  std::string text = level_text::Write(level_text::LevelData::Empty("Huge", Environments::Underground));
  // A whole limit's worth of spaces on top of a valid level puts the text over the limit, whatever
  // the length of the empty level.
  text.append(level_text::kMaxTextLength, ' ');
  eng::LogCapture log;
  editor->GetPastedText(text);
  editor->StartImportData(text);
  EXPECT_EQ(Plain().GetString("editorLevelData"), "Cave,Underground,");
  EXPECT_EQ(Plain().GetString("currentlyEditedLevelName"), "Cave");
  // Two, because the paste and the import each check the length on their own; neither relies on
  // the other having done it.
  EXPECT_EQ(log.Count("more than the 262144 a level can take"), 2) << log.All();
}

TEST_F(LevelEditorTest, TheMailFormSendsOnlyToAMailAddressAndCapsTheNotes) {
  Plain().SetInt("currentlyEditedLevel", 2);
  editor->exportLevelMenu = world.engine.CreateObject("exportLevelMenu");
  auto* email = world.engine.CreateObject("email")->AddComponent<eng::HudTextInput>();
  auto* notes = world.engine.CreateObject("notes")->AddComponent<eng::HudTextInput>();
  editor->exportLevelEmail = email;
  editor->exportLevelNotes = notes;
  // In turn: a line break that would begin another mail header, a doubled @, two @ signs apart, no
  // @ at all, a space, and an address of 256 characters (250 plus the 6 of "@x.org").
  for (const std::string& bad : {std::string("me@x.org\r\nBcc: all@x.org"), std::string("two@@x.org"),
                                std::string("a@b@x.org"), std::string("nobody"), std::string("me @x.org"),
                                std::string(250, 'm') + "@x.org"}) {
    editor->ShowExportLevelMenu();
    email->SetValue(bad);
    editor->ExportLevelRequest();
    // The key must not exist yet, so the refused addresses have to be tried before the good one,
    // which stores it.
    EXPECT_FALSE(Plain().HasKey("userEmail")) << bad;
    EXPECT_TRUE(editor->exportLevelMenu.Get()->ActiveSelf()) << "the form stays open for " << bad;
  }
  editor->ShowExportLevelMenu();
  email->SetValue("me@example.org");
  notes->SetValue(std::string(5000, 'n'));
  editor->ExportLevelRequest();
  EXPECT_EQ(Plain().GetString("userEmail"), "me@example.org");
  EXPECT_EQ(Plain().GetString("userNotes").size(), Emailer::kMaxNotesLength);
  // The input is 2001 bytes, the last two forming one UTF-8 character. It does not fit whole, so
  // it is dropped entirely instead of being cut in half, which leaves 1999.
  EXPECT_EQ(Emailer::CappedNotes(std::string(1999, 'n') + "\xc3\xa9").size(), 1999u) << "whole characters only";
}

TEST(Emailer, TheServersReplyIsLoggedEscapedAndCapped) {
  // The reply holds an escape character, a line feed and about a million more bytes. Control
  // characters must come out as visible text, so that a reply cannot begin a log line of its own.
  const std::string line = Emailer::ReplyLogLine("queued\x1b[2J\nerror: forged line" + std::string(1 << 20, 'x'));
  EXPECT_EQ(line.substr(0, 47), "WWW Success!: queued\\x1b[2J\\nerror: forged line");
  EXPECT_LE(line.size(), 400u);
}

TEST(AccessCode, OnlyTheConfiguredCodeOpensTheEditor) {
  fktest::TempFolder folder;
  eng::Engine engine;
  eng::HeadlessSystem system(eng::Settings::Parse("access_code = Ab3dEf7h\n", "test"), folder.Path(),
                             eng::HeadlessSystem::kDefaultScreen);
  // PasswordTest is handed just the typed text, so the system holding the configured code has to
  // be current before the first try.
  system.MakeCurrent();
  RegisterEditorComponents();
  eng::SceneObject* screen = engine.CreateObject("screen");
  auto* manager = screen->AddComponent<passwordManager>();
  manager->loadingMessage = engine.CreateObject("loading");
  manager->loadingMessage.Get()->SetActive(false);
  eng::LogCapture log;
  // Wrong in case, one character short, one too long, and nothing typed: the comparison is exact
  // and covers the whole text. These go first because the accepted code leaves the loading message
  // showing.
  for (const char* wrong : {"ab3dEf7h", "Ab3dEf7", "Ab3dEf7hX", ""}) {
    manager->PasswordTest(wrong);
    EXPECT_FALSE(manager->loadingMessage.Get()->ActiveSelf()) << wrong;
  }
  manager->PasswordTest("Ab3dEf7h");
  EXPECT_TRUE(manager->loadingMessage.Get()->ActiveSelf());
  EXPECT_TRUE(log.Contains("BINGO!"));
  // The capture spans the failed tries too, and the overlong one contains the code, so this also
  // fails if a rejected entry is logged.
  EXPECT_FALSE(log.Contains("Ab3dEf7h"));
}

}  // namespace
}  // namespace fk

namespace fk {
namespace {

class ObjectPlacementTest : public LevelEditorTest {
 protected:
  eng::SceneObject* Template(const char* name) {
    eng::SceneObject* t = world.engine.CreateObject(name);
    t->SetActive(false);
    return t;
  }
  // An empty parent for placed objects; the tests count its children to learn whether a press
  // placed something.
  eng::SceneObject* Group(const char* name) { return world.engine.CreateObject(name); }
};

TEST_F(ObjectPlacementTest, SlotToolsPlaceAtTheAnchorUpToTheirLimit) {
  editor->lavaSpoutPrefab = Template("spout");
  editor->lavaSpoutPrefabCanyon = Template("canyonSpout");
  editor->lavaFlowGroup.assign(5, eng::ObjectRef());
  for (int i = 0; i < 5; ++i) editor->SelectLavaFlow({static_cast<float>(i), 5});
  // A spout stands at the middle of its cell's lower edge: cell (0, 5) gives x = 2*0 + 1 = 1 and y
  // = 2*5 = 10.
  EXPECT_EQ(editor->lavaFlowGroup[0].Get()->GetTransform().LocalPosition(), eng::Vector3(1, 10, 0));
  EXPECT_EQ(editor->lavaFlowGroup[4].Get()->GetTransform().LocalPosition(), eng::Vector3(9, 10, 0));
  EXPECT_EQ(editor->selectedLavaFlow, 4);
  // With the five slots taken, a press on an occupied cell still selects the spout there.
  editor->SelectLavaFlow({2, 5});
  EXPECT_EQ(editor->selectedLavaFlow, 2);
  editor->SelectLavaFlow({3, 5});
  EXPECT_EQ(editor->selectedLavaFlow, 3);
  editor->SelectLavaFlow({9, 9});  // a sixth: nothing placed
  EXPECT_EQ(editor->selectedLavaFlow, 3);

  editor->portalPrefab = Template("portal");
  editor->AddPortal({3, 5});
  editor->AddPortal({3, 5});  // a cell holds one portal
  editor->AddPortal({4, 5});
  // Portals fill their slots from the last one down, so the first is in slot 2 and the second in
  // slot 1. Slot 0 staying empty proves that the repeated press placed nothing. They sit at the
  // cell's centre: (2*3 + 1, 2*5 + 1).
  EXPECT_EQ(editor->portals[2].Get()->GetTransform().Position(), eng::Vector3(7, 11, 0));
  EXPECT_EQ(editor->portals[1].Get()->GetTransform().Position(), eng::Vector3(9, 11, 0));
  EXPECT_EQ(editor->portals[0].Get(), nullptr);

  editor->SelectQTC({3, 5});
  EXPECT_EQ(editor->qtcGroup[0].Get()->GetTransform().LocalPosition(), eng::Vector3(7, 11, 0));
  editor->SelectQTC({3, 5});  // a press on a can does nothing
  EXPECT_EQ(editor->qtcGroup[1].Get(), nullptr);
}

TEST_F(ObjectPlacementTest, GroupToolsHitTheirBoxAndBlockWhileTheirPanelIsOpen) {
  editor->plantTrapPrefab = Template("trap");
  eng::SceneObject* traps = Group("traps");
  editor->plantTrapGroup = traps;
  eng::SceneObject* panel = Group("trapPanel");
  panel->SetActive(false);
  editor->plantTrapPanel = panel;
  editor->SelectPlantTrap({3, 5});
  ASSERT_EQ(traps->ChildCount(), 1);
  EXPECT_EQ(traps->Child(0)->GetTransform().LocalPosition(), eng::Vector3(7, 10, 0));
  EXPECT_TRUE(panel->ActiveSelf());
  editor->SelectPlantTrap({9, 9});  // the panel is open
  EXPECT_EQ(traps->ChildCount(), 1);
  // Two opposite corners and the centre of the trap's box, which reaches one cell to each side of
  // (3, 5). The panel is closed before each press, as an open one would block it and the unchanged
  // count would prove nothing.
  for (const eng::Vector2 hit : {eng::Vector2(2, 4), eng::Vector2(4, 6), eng::Vector2(3, 5)}) {
    panel->SetActive(false);
    editor->SelectPlantTrap(hit);
    EXPECT_EQ(traps->ChildCount(), 1) << hit.x << "," << hit.y;
  }
  panel->SetActive(false);
  editor->SelectPlantTrap({5, 5});  // beyond the box: a second trap
  EXPECT_EQ(traps->ChildCount(), 2);
  // Cleared so that the next press has to set it. Cell (3, 4) lies in the first trap's box and two
  // columns away from the second trap at (5, 5).
  editor->currentPlantTrap = eng::ObjectRef();
  panel->SetActive(false);
  editor->SelectPlantTrap({3, 4});
  EXPECT_EQ(editor->currentPlantTrap.Get(), traps->Child(0));

  editor->switchPrefab = Template("switch");
  eng::SceneObject* switches = Group("switches");
  editor->switchGroup = switches;
  editor->SelectSwitch({3, 5});
  // A switch is matched by its column here: two rows higher still hits it, while the next column
  // does not.
  editor->SelectSwitch({3, 7});  // the same switch
  editor->SelectSwitch({4, 5});  // another column: a new one
  ASSERT_EQ(switches->ChildCount(), 2);
  // One unit below the lower edge of the cell: y = 2*5 - 1 = 9, where the trap above stands at 10.
  EXPECT_EQ(switches->Child(0)->GetTransform().LocalPosition(), eng::Vector3(7, 9, 0));
}

// No panel is set in this test, so it is not an open panel that stops the second press, far from
// the first. The ape already placed stays the current one.
TEST_F(ObjectPlacementTest, TheLevelHoldsOneApe) {
  editor->apePrefab = Template("ape");
  eng::SceneObject* apes = Group("apes");
  editor->apeGroup = apes;
  editor->SelectApe({3, 5});
  editor->SelectApe({10, 10});
  EXPECT_EQ(apes->ChildCount(), 1);
  EXPECT_EQ(apes->Child(0)->GetTransform().LocalPosition(), eng::Vector3(7, 10, 0));
  EXPECT_EQ(editor->currentApe.Get(), apes->Child(0));
}

}  // namespace
}  // namespace fk
