// The level editor in a real window under a private Xvfb display, used with the mouse and the
// keyboard through SDL's own event queue: a platform, a can and a Glommer go into a slot and
// come back out of it, and small levels of path nodes, tunnels, a barrier and the Ape are
// test-played and come back as they were. With FK_EDITOR_SHOTS set to a folder, the editor and
// test play are saved there as screenshots.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "common/play_world.h"
#include "enemies/ape.h"
#include "enemies/path_graph_component.h"
#include "enemies/transporter.h"
#include "enemies/tunnel_controller.h"
#include "level_objects/electricity_controller.h"
#include "level_objects/space_door.h"
#include "game_components.h"
#include "editor/level_editor.h"
#include "editor/editor_controls.h"
#include "editor/level_text.h"
#include "platform/backend/headless/platform_services.h"
#include "platform/backend/sdl/game_window.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/hud/hud_button.h"
#include "platform/hud/hud_widget.h"
#include "platform/render/camera.h"
#include "platform/store/store_module.h"

namespace fk {
namespace {

class EditorWindow : public ::testing::Test {
 protected:
  EditorWindow(int width = 1280, int height = 720) : windowWidth(width), windowHeight(height) {}
  void SetUp() override {
    bool missing = false;
    const std::string error = fktest::StartWindowDisplay(xvfb, missing, windowWidth, windowHeight);
    if (missing) GTEST_SKIP() << "windowed tests skipped: " << error;
    ASSERT_EQ(error, "");
    engine = std::make_unique<eng::Engine>(fktest::ConfigFor(FK_ASSETS_DIR));
    // As the game sets up a window: the runner brings the sound.
    eng::PlatformServices::Options services{folder.Path(), {}, nullptr};
    services.audioModule = false;
    platform = std::make_unique<eng::PlatformServices>(*engine, std::move(services));
    fktest::RegisterGameComponents();
    runner = std::make_unique<eng::SdlRunner>(*engine, fktest::GameWindowOptions(folder.Path(), windowWidth, windowHeight));
    ASSERT_EQ(runner->Start("levelEditor"), "");
    ASSERT_TRUE(runner->RunOneFrame());
    window = SDL_GetWindowID(runner->Window());
    editor = engine->Find("levelEditor")->GetComponent<LevelEditor>();
  }
  void TearDown() override {
    runner.reset();
    platform.reset();
    engine.reset();
  }

  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  void Frame() { ASSERT_TRUE(runner->RunOneFrame()); }
  // Window pixels from the top-left.
  void Move(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = held ? SDL_BUTTON_LMASK : 0;
    Push(e);
  }
  void Button(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = window;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    held = down;
    Push(e);
  }
  void ClickAt(int x, int y) {
    Move(x, y);
    Button(true, x, y);
    Frame();
    Button(false, x, y);
    Frame();
  }
  // The window pixel over the centre of grid cell (x, y).
  SDL_Point Cell(int x, int y) {
    const eng::Vector3 s = eng::Camera::Main()->WorldToScreenPoint({2.0f * x + 1, 2.0f * y + 1, 0});
    return {static_cast<int>(s.x), windowHeight - static_cast<int>(s.y)};
  }
  void ClickCell(int x, int y) {
    const SDL_Point p = Cell(x, y);
    ClickAt(p.x, p.y);
  }
  void ClickWidget(eng::SceneObject* o) {
    ASSERT_NE(o, nullptr);
    const eng::ScreenRect r = o->GetComponent<eng::HudWidget>()->GetScreenRect();
    ClickAt(static_cast<int>((r.min.x + r.max.x) / 2), windowHeight - static_cast<int>((r.min.y + r.max.y) / 2));
  }
  void Click(const char* name) { ClickWidget(engine->Find(name)); }
  void Key(SDL_Keycode sym, SDL_Scancode code, bool down) {
    SDL_Event key{};
    key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    key.key.windowID = window;
    key.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    key.key.keysym.sym = sym;
    key.key.keysym.scancode = code;
    Push(key);
  }
  void Type(const char* text) {
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    t.text.windowID = window;
    SDL_strlcpy(t.text.text, text, sizeof t.text.text);
    Push(t);
    Key(SDLK_RETURN, SDL_SCANCODE_RETURN, true);
    Frame();
    Key(SDLK_RETURN, SDL_SCANCODE_RETURN, false);
    Frame();
  }
  int Filled(const std::vector<eng::ObjectRef>& slots) {
    int n = 0;
    for (const auto& s : slots) n += s.Get() ? 1 : 0;
    return n;
  }

  // The level's text as test play writes it.
  std::string Written() {
    editor->ExportData(false, LevelEditor::kTestRecord, false);
    return eng::Prefs::Plain().GetString("slot-100", "");
  }
  void ChooseEnvironment(const char* button) {
    Click("menuShowSelectEnvironmentMenu");
    Click(button);
  }
  void Floor(int y, int from, int to) {
    Click("platformButton");
    for (int x = from; x <= to; ++x) ClickCell(x, y);
  }
  // Two path nodes of the tool's kind on cells (4, 3) and (18, 3), linked both ways with the
  // panels' choose buttons and mate clicks.
  void NodePair(const char* tool, const std::string& panel, const std::string& choose) {
    Click(tool);
    ClickCell(4, 3);
    Click((panel + "Close").c_str());
    ClickCell(18, 3);
    Click((panel + "Choose" + choose + "ConnectionLeft").c_str());
    ClickCell(4, 3);
    ClickCell(4, 3);
    Click((panel + "Choose" + choose + "ConnectionRight").c_str());
    ClickCell(18, 3);
  }
  bool Open(int from, int to) {
    const eng::PathConnection* c = editor->pathGraphScript.Get()->Graph()->FindConnection(from, to);
    return c != nullptr && !c->disabled;
  }
  void Shot(const char* name) {
    const char* shots = std::getenv("FK_EDITOR_SHOTS");
    if (shots == nullptr) return;
    if (calm) {
      for (int i = 0; i < 80; ++i) Frame();  // past the saved notice's second
    }
    EXPECT_EQ(runner->SaveScreenshot(std::string(shots) + "/" + name), "");
  }

  // Every row of the page on screen whole, the others hidden, down to the last page, whose
  // last row saves; and back up to the first page.
  void PagesOfTheSaveList() {
    Click("menuShowSaveLevelMenu");
    const std::vector<eng::ObjectRef>& rows = editor->saveLevelItem;
    auto page = [&](int first) {
      for (int i = 0; i < LevelEditor::kSlotCount; ++i) {
        const bool inPage = i >= first && i < first + SlotListScroll::kRowsShown;
        eng::SceneObject* row = rows[static_cast<size_t>(i)].Get();
        ASSERT_EQ(row->ActiveInHierarchy(), inPage) << "row " << i << " with the page at " << first;
        if (!inPage) continue;
        const eng::ScreenRect r = row->GetComponent<eng::HudWidget>()->GetScreenRect();
        EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max.x <= windowWidth && r.max.y <= windowHeight)
            << "row " << i << " is cut: " << r.min.x << "," << r.min.y << " .. " << r.max.x << "," << r.max.y;
      }
    };
    page(0);
    for (int first = 10; first <= 130; first += 10) {
      Click("saveLevelMenuDown");
      page(first);
    }
    Click("saveLevelMenuDown");  // no further than the last page
    page(130);
    ClickWidget(rows.back().Get());
    EXPECT_TRUE(editor->nameSaveFileMenu.Get()->ActiveSelf());
    Click("nameCancel");
    Click("menuShowSaveLevelMenu");
    for (int i = 0; i < 14; ++i) Click("saveLevelMenuUp");
    page(0);
    Click("saveLevelMenuClose");
  }
  // The whole grid and every button of the tool column and the bottom row on screen, and
  // reached by clicks: tiles in opposite corners and the column's lowest tool.
  void WholeLayoutOnScreen(const char* shot) {
    for (const char* corner : {"bottom left", "top right"}) {
      const bool top = corner[0] == 't';
      const eng::Vector3 s = eng::Camera::Main()->WorldToScreenPoint(top ? eng::Vector3{46, 30, 0} : eng::Vector3{2, 2, 0});
      EXPECT_TRUE(s.x >= 0 && s.y >= 0 && s.x <= windowWidth && s.y <= windowHeight) << "the grid's " << corner << " is off screen";
    }
    int buttons = 0;
    for (const eng::HudButton* b : engine->Find("editorButtonGroup")->GetComponentsInChildren<eng::HudButton>()) {
      const eng::HudWidget* w = b->Object().GetComponent<eng::HudWidget>();
      if (w == nullptr || !w->IsShown()) continue;
      ++buttons;
      const eng::ScreenRect r = w->GetScreenRect();
      EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max.x <= windowWidth && r.max.y <= windowHeight)
          << b->Object().GetName() << " is cut: " << r.min.x << "," << r.min.y << " .. " << r.max.x << "," << r.max.y;
    }
    EXPECT_GE(buttons, 16);
    Click("platformButton");
    ClickCell(1, 1);  // the grid's cells run from (1, 1) to (22, 14)
    ClickCell(22, 14);
    EXPECT_EQ(editor->platformTilemap.Get()->TileCount(), 2);
    Click("portalButton");
    EXPECT_EQ(editor->tileType, LevelEditor::TileTypes::Portals);
    Shot(shot);
    // Test play takes its own view and gives the fitted one back.
    const float editView = eng::Camera::Main()->orthographicSize;
    const SDL_Point corner = Cell(22, 14);
    Click("menuTestLevel");
    ASSERT_EQ(editor->currentEditMode, LevelEditor::EditModes::Testing);
    for (int i = 0; i < 10; ++i) Frame();
    Click("exitLevelButton");
    ASSERT_EQ(editor->currentEditMode, LevelEditor::EditModes::Main);
    EXPECT_EQ(eng::Camera::Main()->orthographicSize, editView);
    EXPECT_EQ(Cell(22, 14).x, corner.x);
    EXPECT_EQ(Cell(22, 14).y, corner.y);
  }

  const int windowWidth, windowHeight;
  eng::testing::XvfbDisplay xvfb;
  fktest::TempFolder folder;
  std::unique_ptr<eng::Engine> engine;
  std::unique_ptr<eng::PlatformServices> platform;
  std::unique_ptr<eng::SdlRunner> runner;
  Uint32 window = 0;
  bool held = false;
  bool calm = false;  // shots wait for passing notices to go
  LevelEditor* editor = nullptr;
};

TEST_F(EditorWindow, PlacesAPlatformACanAndAGlommerSavesThemAndReadsThemBack) {
  // Opened before the first click so that the last check covers the whole run.
  eng::LogCapture log;
  // Platform: two clicks and a drag over three more cells.
  Click("platformButton");
  ClickCell(5, 3);
  ClickCell(6, 3);
  // Cell 7 is left out, so the drag starts apart from the clicked tiles. Cells 8, 9 and 10 each
  // get a frame with the button down; with the two clicks that makes 5 tiles.
  const SDL_Point from = Cell(8, 3), mid = Cell(9, 3), to = Cell(10, 3);
  Move(from.x, from.y);
  Button(true, from.x, from.y);
  Frame();
  Move(mid.x, mid.y);
  Frame();
  Move(to.x, to.y);
  Frame();
  Button(false, to.x, to.y);
  Frame();
  EXPECT_EQ(editor->platformTilemap.Get()->TileCount(), 5);

  Click("qtcButton");
  ClickCell(7, 6);
  EXPECT_EQ(Filled(editor->qtcGroup), 1);

  Click("Glommer");
  ClickCell(12, 4);
  ASSERT_EQ(Filled(editor->glommerGroup), 1);
  EXPECT_EQ(editor->currentEditMode, LevelEditor::EditModes::EditGlommer);
  Click("glommerPanelIncreaseGlommerWalkSpeed");
  Click("glommerPanelNudgeGlommerRight");
  Click("glommerPanelClose");
  EXPECT_EQ(editor->currentEditMode, LevelEditor::EditModes::Main);

  // Save into slot 2 under a typed name.
  Click("menuShowSaveLevelMenu");
  ASSERT_TRUE(editor->saveLevelMenu.Get()->ActiveSelf());
  ClickWidget(editor->saveLevelItem[2].Get());
  ASSERT_TRUE(editor->nameSaveFileMenu.Get()->ActiveSelf());
  Type("Window Cave");
  const std::string saved = eng::Prefs::Plain().GetString("slot2", "");
  // With position 0, rfind can match only at the start, which makes this a prefix test.
  ASSERT_EQ(saved.rfind("Window Cave,Underground,PLATFORM,", 0), 0u) << saved.substr(0, 80);
  const level_text::LevelData level = level_text::Read(saved, Environments::Underground).level;
  ASSERT_EQ(level.qtcs.records.size(), 1u);
  // The text stores world coordinates, not cells: cell (7, 6) becomes 2 * 7 + 1 = 15 and 2 * 6 + 1
  // = 13.
  EXPECT_EQ(level.qtcs.records[0], (level_text::PointRecord{15, 13}));
  ASSERT_EQ(level.glommers.records.size(), 1u);
  EXPECT_EQ(level.glommers.records[0].x, 27) << "placed at 25, nudged 2 to the right in its panel";
  EXPECT_FLOAT_EQ(level.glommers.records[0].walkSpeed, 0.1f);

  // Clear, then load the slot back from the load list.
  Click("menuShowClearDataMenu");
  Click("clearYes");
  // The level must be empty here, or the counts after the load would prove nothing.
  EXPECT_EQ(editor->platformTilemap.Get()->TileCount(), 0);
  EXPECT_EQ(Filled(editor->qtcGroup), 0);
  Click("menuShowLoadLevelMenu");
  EXPECT_EQ(editor->loadLevelItemText[2].Get()->text, "2) Window Cave");
  ClickWidget(editor->loadLevelItem[2].Get());
  EXPECT_FALSE(editor->loadLevelMenu.Get()->ActiveSelf());
  EXPECT_EQ(editor->platformTilemap.Get()->TileCount(), 5);
  EXPECT_EQ(Filled(editor->qtcGroup), 1);
  EXPECT_EQ(Filled(editor->glommerGroup), 1);
  EXPECT_EQ(editor->currentLevelName.Get()->text, "Level: Window Cave");
  // Exports the loaded level once more, under the test record's key. Equal text means the load
  // brought back what the save wrote, the panel's changes to the Glommer included.
  editor->ExportData(false, LevelEditor::kTestRecord, false);
  EXPECT_EQ(eng::Prefs::Plain().GetString("slot-100", ""), saved);
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
}

// The slot rows placed from the scene's row templates: a save row names the slot the level goes
// into, a load row brings it back, an empty row is refused, and both lists light the row of the
// slot being edited.
TEST_F(EditorWindow, SlotRowsSaveAndLoadTheirSlotAndLightTheEditedOne) {
  eng::LogCapture log;
  calm = true;
  const eng::Color plain = editor->saveLevelPrefab.Get()->GetComponent<eng::HudSprite>()->GetColor();
  auto lit = [&](const std::vector<eng::ObjectRef>& rows) {
    std::vector<int> out;
    for (size_t n = 0; n < rows.size(); ++n) {
      const eng::Color c = rows[n].Get()->GetComponent<eng::HudSprite>()->GetColor();
      if (c != plain) {
        EXPECT_EQ(c, editor->editedSlotColor) << "row " << n;
        out.push_back(static_cast<int>(n));
      }
    }
    return out;
  };
  Floor(3, 4, 10);
  Click("menuShowSaveLevelMenu");
  EXPECT_EQ(lit(editor->saveLevelItem), std::vector<int>{}) << "no slot is edited yet";
  ClickWidget(editor->saveLevelItem[4].Get());
  EXPECT_FALSE(editor->saveLevelMenu.Get()->ActiveSelf());
  ASSERT_TRUE(editor->nameSaveFileMenu.Get()->ActiveSelf());
  Shot("editor_name.png");
  Type("Ledges");
  EXPECT_EQ(eng::Prefs::Plain().GetInt("currentlyEditedLevel", -1), 4);
  const std::string saved = eng::Prefs::Plain().GetString("slot4", "");
  EXPECT_EQ(saved.rfind("Ledges,Underground,PLATFORM,", 0), 0u) << saved.substr(0, 80);
  Click("menuShowSaveLevelMenu");
  EXPECT_EQ(editor->saveLevelItemText[4].Get()->text, "4) Ledges");
  EXPECT_EQ(lit(editor->saveLevelItem), std::vector<int>{4});
  Shot("editor_save.png");
  Click("saveLevelMenuClose");

  Click("menuShowClearDataMenu");
  Click("clearYes");
  ASSERT_EQ(editor->platformTilemap.Get()->TileCount(), 0);
  Click("menuShowLoadLevelMenu");
  EXPECT_EQ(lit(editor->loadLevelItem), std::vector<int>{});
  ClickWidget(editor->loadLevelItem[5].Get());
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "Request to load [EMPTY] so skip")) << log.All();
  EXPECT_FALSE(editor->loadLevelMenu.Get()->ActiveSelf());
  EXPECT_EQ(editor->platformTilemap.Get()->TileCount(), 0);
  Click("menuShowLoadLevelMenu");
  ClickWidget(editor->loadLevelItem[4].Get());
  EXPECT_FALSE(editor->loadLevelMenu.Get()->ActiveSelf());
  EXPECT_EQ(editor->platformTilemap.Get()->TileCount(), 7);
  EXPECT_EQ(eng::Prefs::Plain().GetInt("currentlyEditedLevel", -1), 4);
  EXPECT_EQ(editor->currentLevelName.Get()->text, "Level: Ledges");
  Click("menuShowLoadLevelMenu");
  EXPECT_EQ(lit(editor->loadLevelItem), std::vector<int>{4});
  Shot("editor_slots.png");
  Click("loadLevelMenuClose");

  // The mail form of the loaded slot, and its way out unsent.
  Click("menuShowExportLevelMenu");
  ASSERT_TRUE(editor->exportLevelMenu.Get()->ActiveSelf());
  Shot("editor_mail.png");
  Click("mailCancel");
  EXPECT_FALSE(editor->exportLevelMenu.Get()->ActiveSelf());
  EXPECT_EQ(editor->currentEditMode, LevelEditor::EditModes::Main);
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
}

// A 4:3 window: the editor zooms out as a narrow screen, the layout of 16:9 whole.
class NarrowEditorWindow : public EditorWindow {
 protected:
  NarrowEditorWindow() : EditorWindow(1024, 768) {}
};

// A 16:10 window, between the narrow band and 16:9: the editor zooms out by its own shape.
class TallEditorWindow : public EditorWindow {
 protected:
  TallEditorWindow() : EditorWindow(1280, 800) {}
};

TEST_F(EditorWindow, ShowsTheWholeGridAndToolsAndWholeSlotPages) {
  WholeLayoutOnScreen("editor_16x9.png");
  PagesOfTheSaveList();
}

TEST_F(NarrowEditorWindow, ShowsTheWholeGridAndToolsAndWholeSlotPages) {
  WholeLayoutOnScreen("editor_4x3.png");
  PagesOfTheSaveList();
}

TEST_F(TallEditorWindow, ShowsTheWholeGridAndToolsAndWholeSlotPages) {
  WholeLayoutOnScreen("editor_16x10.png");
  PagesOfTheSaveList();
}

TEST_F(EditorWindow, TestPlaysPathNodesTunnelsABarrierAndTheApeAndLeavesEachLevelAsItWas) {
  eng::LogCapture log;

  // Canyon: a pair of tunnel ends made mates with the panel and a mate click.
  ChooseEnvironment("envCanyon");
  Floor(2, 3, 20);
  Click("toolTunnel");
  ClickCell(5, 3);
  Click("tunnelPanelClose");
  ClickCell(15, 3);
  Click("tunnelPanelStartConnectTunnelRequest");
  ClickCell(5, 3);
  eng::SceneObject* tunnels = engine->Find("TunnelGroup");
  ASSERT_EQ(tunnels->ChildCount(), 2);
  EXPECT_EQ(tunnels->Child(0)->GetComponentInChildren<TunnelController>(true)->mateID, 2);
  std::string before = Written();
  Shot("canyonEditor.png");
  const float editView = eng::Camera::Main()->orthographicSize;
  const SDL_Point gridCorner = Cell(1, 1);
  Click("menuTestLevel");
  ASSERT_EQ(editor->currentEditMode, LevelEditor::EditModes::Testing);
  EXPECT_TRUE(tunnels->Child(0)->GetComponentInChildren<TunnelController>(true)->myCollider.Get()->Enabled());
  for (int i = 0; i < 60; ++i) Frame();
  // The player stands in the start section below the level, in sight from head to feet.
  const eng::SceneObject* fuzzlet = engine->Find("Player");
  ASSERT_NE(fuzzlet, nullptr);
  for (const float dy : {0.0f, 2.0f}) {
    const eng::Vector3 s = eng::Camera::Main()->WorldToScreenPoint(fuzzlet->GetTransform().Position() + eng::Vector3(0, dy, 0));
    EXPECT_GT(s.y, 0) << "the player is below the window";
    EXPECT_LT(s.y, windowHeight);
  }
  // And it walks on the keyboard.
  const float standing = fuzzlet->GetTransform().Position().x;
  Key(SDLK_RIGHT, SDL_SCANCODE_RIGHT, true);
  for (int i = 0; i < 40; ++i) Frame();
  Key(SDLK_RIGHT, SDL_SCANCODE_RIGHT, false);
  Frame();
  EXPECT_GT(fuzzlet->GetTransform().Position().x, standing + 1) << "the Fuzzlet walks right";
  Shot("canyonTestPlay.png");
  Click("exitLevelButton");
  EXPECT_EQ(editor->currentEditMode, LevelEditor::EditModes::Main);
  EXPECT_EQ(eng::Camera::Main()->orthographicSize, editView) << "the editing view is back";
  EXPECT_EQ(Cell(1, 1).x, gridCorner.x);
  EXPECT_EQ(Cell(1, 1).y, gridCorner.y);
  EXPECT_EQ(Written(), before);
  EXPECT_EQ(eng::Prefs::Plain().GetString("editorLevelData", ""), before);

  // Jungle: two edge markers on a floor, linked both ways, and the Ape between them.
  ChooseEnvironment("envJungle");
  Floor(2, 3, 20);
  NodePair("toolPlatformEdges", "platformEdgePanel", "PlatformEdge");
  Click("toolApe");
  ClickCell(11, 3);
  Click("apePanelClose");
  before = Written();
  Shot("editor.png");
  Click("menuTestLevel");
  ASSERT_EQ(editor->currentEditMode, LevelEditor::EditModes::Testing);
  ASSERT_EQ(editor->pathGraphScript.Get()->Graph()->NodeCount(), 2);
  EXPECT_TRUE(Open(0, 1));
  EXPECT_TRUE(Open(1, 0));
  Ape* ape = editor->currentApeScript.Get();
  ASSERT_NE(ape, nullptr);
  const float startX = ape->myController.Get()->GetTransform().Position().x;
  // The player in the start section wakes the Ape, which asks the editor's graph for its way.
  for (int i = 0; i < 600 && ape->waypoints.empty(); ++i) Frame();
  ASSERT_FALSE(ape->waypoints.empty()) << "the Ape got no way from the graph";
  std::vector<eng::Vector3> markers;
  for (int i = 0; i < 2; ++i) markers.push_back(engine->Find("platformEdgeGroup")->Child(i)->GetTransform().Position());
  for (const eng::Waypoint& w : ape->waypoints) {
    EXPECT_TRUE(std::find(markers.begin(), markers.end(), w.position) != markers.end())
        << "waypoint (" << w.position.x << ", " << w.position.y << ") is no edge marker";
  }
  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_NE(ape->myController.Get()->GetTransform().Position().x, startX) << "the Ape runs";
  Shot("testplay.png");
  Click("exitLevelButton");
  EXPECT_EQ(editor->pathGraphScript.Get()->Graph()->NodeCount(), 0);
  EXPECT_EQ(Written(), before);

  // Spaceship: two transporter pads linked both ways, a barrier whose first link row cuts both
  // directions, and a switch that toggles it.
  ChooseEnvironment("envSpaceship");
  Floor(2, 3, 20);
  NodePair("toolTransporters", "transporterPanel", "Transporter");
  Click("toolElectricity");
  ClickCell(11, 8);
  const char* texts[] = {"0", "1", "2"};
  for (int i = 0; i < 3; ++i) {
    Click(("link0" + std::to_string(i)).c_str());
    Type(texts[i]);
  }
  Click("linkSet0");
  ElectricityController* barrier = editor->currentElectricityScript.Get();
  ASSERT_NE(barrier, nullptr);
  EXPECT_EQ(barrier->electTranspMatches[0], eng::Vector3(0, 1, 2));
  Click("electricityPanelClose");
  Click("toolSwitches");
  ClickCell(15, 3);
  Click("switchPanelClose");
  before = Written();
  Shot("spaceshipEditor.png");
  Click("menuTestLevel");
  ASSERT_EQ(editor->currentEditMode, LevelEditor::EditModes::Testing);
  EXPECT_FALSE(Open(0, 1)) << "the beam shows";
  EXPECT_FALSE(Open(1, 0));
  ComputerSwitch* lever = engine->Find("switchesGroup")->Child(0)->GetComponent<ComputerSwitch>();
  ASSERT_NE(lever, nullptr);
  lever->FlipSwitch(false);  // as the SpaceCat flips it
  EXPECT_TRUE(Open(0, 1)) << "the barrier is off";
  EXPECT_TRUE(Open(1, 0));
  for (int i = 0; i < 60; ++i) Frame();
  Shot("spaceshipTestPlay.png");
  Click("exitLevelButton");
  EXPECT_EQ(Written(), before);
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
}

}  // namespace
}  // namespace fk
