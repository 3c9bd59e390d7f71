#pragma once
// The level editor scene's one controller, on the object "levelEditor": a one-screen level of
// 22 x 14 cells of 2 x 2 units (cell (x, y) centred on world (2x + 1, 2y + 1)) in one of four
// environments, painted with auto-tiled platform and lava, kept as level text in 150 save slots
// of the plain store, copied to the clipboard and mailed to the level mailbox.

#include <string>
#include <vector>

#include "editor/auto_tiling.h"
#include "editor/level_text.h"
#include "level_objects/electricity_controller.h"
#include "platform/core/engine.h"
#include "platform/hud/hud_text_input.h"
#include "platform/hud/hud_widget.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/tilemap.h"

namespace fk {

class Emailer;
class Glommer;
class Ape;
class PathGraphComponent;
class Transporter;
class WakeUpApe;
class PlantTrap;
class ElectricityController;
class LavaFlow;
class SandWorm;
class SpaceCat;
class WakeUpCat;

class LevelEditor : public eng::Component, public TransporterGate {
  FK_COMPONENT(LevelEditor)

 public:
  enum class EditModes {
    Main = 0, Testing = 1, EditLavaFlow = 2, EditGlommer = 3, EditSandworm = 4, EditTunnel = 5,
    ConnectTunnel = 6, EditApe = 7, ElectricityMode = 8, LoadLevel = 9, SaveLevel = 10, ExportLevel = 11
  };
  enum class TileTypes {
    Platform = 0, GroundLava = 1, LavaFlow = 2, Glommer = 3, QTC = 4, CoverTiles = 5, Portals = 6,
    SandWorm = 7, Tunnel = 8, Ape = 9, PlantTrap = 10, Vines = 11, PlatformEdges = 12, SpaceCat = 13,
    Electricity = 14, Switches = 15, Computers = 16, Transporters = 17
  };
  static constexpr int kSlotCount = 150;
  static constexpr int kTestRecord = -100;
  static constexpr int kNoRecord = -1;
  // The most objects of one kind that a group without a store limit takes: path-node ids index
  // 30 link flags, and no group of a one-screen level needs more.
  static constexpr int kGroupLimit = 30;
  // A level name as stored and shown: at most this many characters, no "," and no control
  // characters.
  static constexpr size_t kMaxNameLength = 40;

  // Scene values.
  bool bossLevels = false;
  eng::ObjectRef gridPrefab;
  eng::ObjectRef clickableGridGroup;
  std::vector<std::string> platformTiles;
  std::vector<std::string> undergroundPlatformTiles, canyonPlatformTiles, junglePlatformTiles, spaceshipPlatformTiles;
  std::vector<std::string> lavaTiles, undergroundLavaTiles, canyonLavaTiles;
  eng::Ref<eng::Tilemap> platformTilemap, lavaTilemap, coverTilemap, breakableTilemap;
  eng::ObjectRef importDataMenu;
  eng::Ref<eng::HudTextInput> importDataText;
  std::vector<eng::Ref<eng::HudSprite>> tileTypeColor;
  std::vector<eng::ObjectRef> lavaFlowGroup, glommerGroup, qtcGroup, portals, sandwormGroup;
  eng::ObjectRef lavaSpoutPrefab, lavaSpoutPrefabCanyon, glommerPrefab, qtcPrefab, portalPrefab, sandwormPrefab;
  eng::ObjectRef tunnelPrefab, tunnelGroup, apePrefab, apeGroup, plantTrapPrefab, plantTrapGroup;
  eng::ObjectRef vine1Prefab, vine2Prefab, vine3Prefab, vine4Prefab, vinesGroup;
  eng::ObjectRef platformEdgePrefab, platformEdgeGroup, spaceCatPrefab, spaceCatGroup;
  eng::ObjectRef electricityPrefab, electricityGroup, switchPrefab, switchGroup, computerPrefab, computerGroup;
  eng::ObjectRef transporterPrefab, transporterGroup;
  eng::ObjectRef canyonButtonGroup, jungleButtonGroup, spaceshipButtonGroup, mainButtonGroup;
  eng::ObjectRef platformButton, groundLava, lavaFlow, Glommer, qtcButton, coverTilesButton, portalButton;
  eng::Ref<eng::HudLabel> infoText;
  eng::ObjectRef myCamera;
  eng::ObjectRef dataMessageObject;
  eng::Ref<eng::HudLabel> dataMessageText;
  eng::ObjectRef clearDataMenu;
  eng::ObjectRef selectEnvironmentObject;
  eng::Ref<eng::HudLabel> selectEnvironmentText;
  eng::ObjectRef loadLevelMenu, loadLevelPrefab, loadlevelScrollGroup;
  eng::ObjectRef saveLevelMenu, saveLevelPrefab, savelevelScrollGroup;
  // The row of the slot being edited, in both lists; the others keep their template's colour.
  eng::Color editedSlotColor{0.2f, 0.5f, 0.3f, 1};
  eng::ObjectRef nameSaveFileMenu;
  eng::Ref<eng::HudTextInput> nameSaveFileText;
  eng::ObjectRef exportLevelMenu;
  eng::Ref<eng::HudTextInput> exportLevelEmail, exportLevelNotes;
  eng::Ref<eng::HudLabel> currentLevelName;
  eng::ObjectRef emailErrorMessage;
  eng::Ref<Emailer> emailerScript;

  // Edit panels, and the Ape's wake-up trigger in the level.
  eng::ObjectRef lavaFlowPanel, glommerPanel, sandwormPanel, tunnelPanel, apePanel, plantTrapPanel, vinePanel;
  eng::ObjectRef platformEdgePanel, spaceCatPanel, electricityPanel, switchPanel, computerPanel, transporterPanel;
  eng::Ref<WakeUpApe> wakeUpApeScript;
  eng::Ref<WakeUpCat> wakeUpCatScript;

  // Panel labels and the barrier panel's link inputs (three per row: x, y, z).
  eng::Ref<eng::HudLabel> flowLengthText, flowDurationText, timeBetweenFlows, initialDelay;
  eng::Ref<eng::HudLabel> glommerWalkSpeedText, glommerInitialDirectionText;
  eng::Ref<eng::HudLabel> sandwormWalkSpeedText, sandwormInitialDirectionText, apeDirectionText, spaceCatInitialDirectionText;
  std::vector<eng::Ref<eng::HudLabel>> electTranspSprites01, electTranspSprites02, electTranspSprites03;
  std::vector<eng::Ref<eng::HudTextInput>> electTranspInputs;
  // The path-node panels' edge-type buttons (left end, middle, right end) and their labels.
  std::vector<eng::Ref<eng::HudSprite>> platformEdge, transporterEdgeSprite;
  std::vector<eng::Ref<eng::HudLabel>> platformEdgeText, transporterText;

  // Test-play sound switch.
  eng::ObjectRef soundButton;
  eng::Ref<eng::HudLabel> soundButtontext;
  eng::Ref<eng::Camera> cameraWithSound, cameraWithOutSound;
  eng::Ref<eng::AudioListener> myListener;

  // Test play: the rising lava of the boss variant, the sections above and below the level,
  // the side walls, the player, the controls it swaps and the tile layers' colliders.
  eng::ObjectRef lava;
  std::vector<eng::ObjectRef> startSections, endSections;  // [environment * 3 + opening]
  eng::ObjectRef sidesLayerUnderground, sidesLayerCanyon, sidesLayerJungle, sidesLayerSpaceship;
  eng::ObjectRef player, exitLevelButton, editorButtonGroup, referenceTilemap;
  eng::ObjectRef testPlayControls;  // the touch pads and action buttons, shown in test play only
  // Half the height of the camera's view in test play (world units), so that the player standing
  // in the start section below the level is in sight; 0 keeps the editing view.
  float testPlayViewSize = 0;
  eng::ObjectRef coverTilemapObject, breakableTilemapObject;
  eng::Ref<eng::Collider> platformCollider, lavaCollider, coverCollider, breakableCollider;
  eng::ObjectRef lasergroup, spaceDoor;
  eng::Ref<PathGraphComponent> pathGraphScript;

  // Set by the code.
  bool rising = false;
  std::vector<eng::Ref<Transporter>> platformEdges, transporterEdges;
  std::vector<eng::Ref<fk::Glommer>> glommerScript;
  std::vector<eng::Ref<LavaFlow>> lavaFlowScript;
  std::vector<eng::Ref<SandWorm>> sandwormScript;
  eng::Ref<SpaceCat> currentSpaceCatScript;
  int selectedLavaFlow = 0, selectedGlommer = 0, selectedSandworm = 0;
  eng::ObjectRef selectedTunnel, currentApe, currentPlantTrap, currentVine, currentPlatformEdge, currentSpaceCat;
  eng::ObjectRef currentElectricity, currentSwitch, currentComputer, currentTransporter;
  eng::Ref<Ape> currentApeScript;
  eng::Ref<PlantTrap> currentPlantTrapScript;
  eng::Ref<ElectricityController> currentElectricityScript;
  std::vector<eng::Ref<ElectricityController>> electricityScripts;
  bool selectingTunnelMate = false, selectingPlatformEdgeMate = false, selectingTransporterMate = false;
  std::string platformEdgeToMate, transporterToMate;  // "above", "below", "left" or "right"
  bool mouseDown = false;
  Environments currentEnvironment = Environments::Underground;
  EditModes currentEditMode = EditModes::Main;
  EditModes previousMode = EditModes::Main;
  TileTypes tileType = TileTypes::Platform;
  int coverTileSelected = -10;
  std::vector<eng::ObjectRef> gridArray;  // [i * 14 + j]: the square of cell (i + 1, j + 1)
  std::vector<eng::ObjectRef> loadLevelItem, saveLevelItem;
  std::vector<eng::Ref<eng::HudLabel>> loadLevelItemText, saveLevelItemText;

  // Tools and menus (bound to controls by name unless said otherwise).
  void SwitchTileType(std::string newType);
  void UpdateInfoText();
  void SwitchEnvironments(std::string newEnvironment);
  void UpdateEnvironmentButtons();
  void ShowSelectEnvironmentMenu();
  void HideSelectEnvironmentMenu();
  void ShowClearDataMenu();
  void HideClearDataMenu();
  // From a grid square: the current tool on cell (x, y).
  void CheckTile(int x, int y, bool clicked);
  void UpdateTile(eng::Vector2 newTilePos, bool isDiag);
  void CheckCoverTile(eng::Vector2 newTilePos);
  void CheckPlatformTile(eng::Vector2 newTilePos);
  void UpdatePlatformTile(eng::Vector2 newTilePos, bool isDiag);
  void CheckLavaTile(eng::Vector2 newTilePos, bool canLoop);

  // Object tools: newTilePos is the pressed cell.
  void SelectLavaFlow(eng::Vector2 newTilePos);
  void SelectGlommer(eng::Vector2 newTilePos);
  void SelectQTC(eng::Vector2 newTilePos);
  void AddPortal(eng::Vector2 newTilePos);
  void SelectSandworm(eng::Vector2 newTilePos);
  void SelectTunnel(eng::Vector2 newTilePos);
  void SelectApe(eng::Vector2 newTilePos);
  void SelectPlantTrap(eng::Vector2 newTilePos);
  void SelectVine(eng::Vector2 newTilePos);
  void SelectPlatformEdge(eng::Vector2 newTilePos);
  void SelectSpaceCat(eng::Vector2 newTilePos);
  void SelectElectricity(eng::Vector2 newTilePos);
  void SelectSwitch(eng::Vector2 newTilePos);
  void SelectComputer(eng::Vector2 newTilePos);
  void SelectTransporter(eng::Vector2 newTilePos);

  // Mate selection: a panel's choose button starts it, the next press with the tool ends it.
  void ChoosePlatformEdgeConnectionAbove();
  void ChoosePlatformEdgeConnectionBelow();
  void ChoosePlatformEdgeConnectionLeft();
  void ChoosePlatformEdgeConnectionRight();
  void ChooseTransporterConnectionAbove();
  void ChooseTransporterConnectionBelow();
  void ChooseTransporterConnectionLeft();
  void ChooseTransporterConnectionRight();
  void StartConnectTunnelRequest();
  void ConnectPlatformEdgeToMate(eng::ObjectRef thePlatformEdge);
  void ConnectTransporterToMate(eng::ObjectRef theTransporter);
  void ConnectTunnelToMate(eng::ObjectRef tunnelMate);

  // Opening the edit panels.
  void ShowLavaFlowEditPanel();
  void ShowGlommerEditPanel();
  void UpdateGlommerCollider();
  // Edit panels' buttons: each acts on its panel's selected object while that still exists.
  void MoveLavaFlowUp();
  void MoveLavaFlowDown();
  void MoveLavaFlowLeft();
  void MoveLavaFlowRight();
  void IncreaseInitialDelay();
  void DecreaseInitialDelay();
  void IncreaseLavaFlowLength();
  void DecreaseLavaFlowLength();
  void IncreaseLavaFlowDuration();
  void DecreaseLavaFlowDuration();
  void IncreaseTimeBetweenFlows();
  void DecreaseTimeBetweenFlows();
  void RotateLavaFlow();
  void MoveGlommerUp();
  void MoveGlommerDown();
  void MoveGlommerLeft();
  void MoveGlommerRight();
  void SlideGlommerRightRangeRight();
  void SlideGlommerRightRangeLeft();
  void SlideGlommerLeftRangeRight();
  void SlideGlommerLeftRangeLeft();
  void NudgeGlommerLeft();
  void NudgeGlommerRight();
  void GlommerFaceLeft();
  void GlommerFaceRight();
  void DecreaseGlommerWalkSpeed();
  void IncreaseGlommerWalkSpeed();
  void MoveSandwormUp();
  void MoveSandwormDown();
  void MoveSandwormLeft();
  void MoveSandwormRight();
  void SlideSandwormRightRangeRight();
  void SlideSandwormRightRangeLeft();
  void SlideSandwormLeftRangeRight();
  void SlideSandwormLeftRangeLeft();
  void DecreaseSandwormWalkSpeed();
  void IncreaseSandwormWalkSpeed();
  void MoveApeUp();
  void MoveApeDown();
  void MoveApeLeft();
  void MoveApeRight();
  void ApeDirectionRight();
  void ApeDirectionLeft();
  void MovePlantTrapUp();
  void MovePlantTrapDown();
  void MovePlantTrapLeft();
  void MovePlantTrapRight();
  void MoveVineUp();
  void MoveVineDown();
  void MoveVineleft();
  void MoveVineRight();
  void GrowVine();
  void ShrinkVine();
  void RotateVineClockwise();
  void MoveSpaceCatUp();
  void MoveSpaceCatDown();
  void MoveSpaceCatLeft();
  void MoveSpaceCatRight();
  void SpaceCatFaceLeft();
  void SpaceCatFaceRight();
  void MoveElectricityUp();
  void MoveElectricityDown();
  void MoveElectricityLeft();
  void MoveElectricityRight();
  void UpdateElectricityStartState();
  void GrowElectricity();
  void ShrinkElectricity();
  void RotateElectricity();
  void MoveSwitchUp();
  void MoveSwitchDown();
  void MoveSwitchLeft();
  void MoveSwitchRight();
  void ChooseSwitchConnections();
  void MoveComputerUp();
  void MoveComputerDown();
  void MoveComputerLeft();
  void MoveComputerRight();
  void ChooseComputerConnections();
  void SetToLeftPlatformEdge();
  void SetToCenterPlatformEdge();
  void SetToRightPlatformEdge();
  void SetToLeftTransporter();
  void SetToCenterTransporter();
  void SetToRightTransporter();
  void MovePlatformEdgeUp();
  void MovePlatformEdgeDown();
  void MovePlatformEdgeLeft();
  void MovePlatformEdgeRight();
  void MoveTransporterUp();
  void MoveTransporterDown();
  void MoveTransporterLeft();
  void MoveTransporterRight();
  void SlideTunnelRightRangeRight();
  void SlideTunnelRightRangeLeft();
  void SlideTunnelLeftRangeRight();
  void SlideTunnelLeftRangeLeft();
  void MoveTunnelUp();
  void MoveTunnelDown();
  void MoveTunnelLeft();
  void MoveTunnelRight();
  // One link row of the barrier panel: row from 1, each text empty (0) or a whole number. The
  // link is written whole or not at all; false when a text is refused.
  bool UpdateElectricityLink(std::string newX, std::string newY, std::string newZ, std::string newLine);
  // The barrier panel's row buttons: the three texts of row `row` from electTranspInputs.
  void UpdateElectricityLinkRow(int row);
  // Closing the edit panels: back to mode Main.
  void HideLavaFlowEditPanel();
  void HideGlommerEditPanel();
  void HideSandwormEditPanel();
  void HideTunnelEditPanel();
  void HideApeEditPanel();
  void HidePlantTrapEditPanel();
  void HideVineEditPanel();
  void HidePlatformEdgeEditPanel();
  void HideSpaceCatEditPanel();
  void HideElectricityPanel();
  void HideSwitchesPanel();
  void HideComputerPanel();
  void HideTransporterEditPanel();
  void ShowSandwormEditPanel();
  void ShowTunnelEditPanel();
  void ShowApeEditPanel();
  void ShowPlantTrapEditPanel();
  void ShowVineEditPanel();
  void ShowPlatformEdgeEditPanel();
  void ShowSpaceCatEditPanel();
  void ShowElectricityPanel();
  void ShowSwitchesPanel();
  void ShowComputerPanel();
  void ShowTransporterEditPanel();

  // Test play. A second start, or an exit outside test play, does nothing; a level that cannot
  // be written whole stops the start with a message and stays as it is.
  void TestLevel();
  void ExitTestLevel();
  // A barrier of the editor scene switched: its links (node A, node B, kind 2 = both ways)
  // open or close in the editor's path graph. Links naming nodes the graph lacks are passed over.
  void UpdateTransporterConnection(const std::vector<eng::Vector3>& nodeInfo, bool connectionOn) override;
  void AddPlatformEdgeWayPointNodes();
  void AddTransporterWayPointNodes();
  void UpdatePlatformWayPointNode(int updateNode);
  void UpdateTransporterWayPointNode(int updateNode);
  // Where a row of the platform layer is open: 0 left, 1 centre (also for a full row), 2 right.
  int OpeningIndex(int row) const;
  void OnPhysicsStep() override;

  // Slot labels and clearing.
  // Also lights the rows of the slot being edited.
  void RefreshLoadAndSaveMenus();
  void ClearData(bool clearSavedData);
  static std::string SlotLabel(int slot, const std::string& slotText);

  // The level text.
  // False, with nothing written, when an object lacks what the text needs.
  bool ExportData(bool showMessage, int selectedRecord, bool emailData);
  void FinishExportData();
  void ImportData();
  void ImportDataNow(std::string allData);

  // Save slots and menus.
  void ShowLoadLevelMenu();
  void HideLoadLevelMenu();
  void ShowSaveLevelMenu();
  void HideSaveLevelMenu();
  void LoadLevelRequest(std::string newLevel);
  void SaveDataRequest(int selectedSaveSlot);
  void SubmitSaveDataRequest(std::string fileName);
  void HideNameSaveLevelMenu();
  void SaveLevelRequest();
  void MyExportData();
  void ShowImportDataMenu();
  void HideImportDataMenu();
  void StartImportData(std::string theData);
  void GetPastedText(std::string newText);
  void ImportClipboardData();
  void ToggleSound();
  // A name as the level text and the labels can hold it (see kMaxNameLength).
  static std::string CleanLevelName(std::string_view name);
  // Empty when the text reads whole as a level this editor can build; else what is wrong.
  std::string CheckLevelText(std::string_view text) const;

  // Level mail.
  void ShowExportLevelMenu();
  void ExportLevelRequest();
  // Closes the mail form unsent.
  void HideExportLevelMenu();
  void HideEmailErrorMessage();
  void ExportSucceeded();
  void ExportFailed(std::string errorMsg);

  void OnStart() override;

 private:
  auto_tiling::Layers Layers();
  bool LayersReady() const;
  // The level on screen as level text data; false when an object lacks what the text needs.
  bool Collect(level_text::LevelData& level, std::string& error);
  // Applies what a read got, in text order; an error text when a value cannot be used.
  std::string Apply(const level_text::LevelData& level);
  void ShowDataMessage(const std::string& text, float seconds);
  // A pasted or loaded text: checked whole before anything changes, then built on a cleared
  // level. False (and a notice) when it is not a level.
  bool ReplaceLevel(const std::string& text);
  // The slot chosen in the save list while its name is being typed; -1 when none.
  int pendingSaveSlot_ = kNoRecord;
  static bool Shift();
  enum class NodeKind { PlatformEdge, Transporter };
  void SelectSlot(std::vector<eng::ObjectRef>& slots, int& selected, const eng::ObjectRef& panel, eng::Vector3 at,
                  TileTypes kind);
  void SelectGroupMember(TileTypes kind, eng::Vector2 newTilePos);
  void SelectPathNode(NodeKind kind, eng::Vector2 newTilePos);
  void ChooseConnection(NodeKind kind, const char* link);
  void ConnectToMate(NodeKind kind, const eng::ObjectRef& mate);
  static bool Control();
  void HidePanel(const eng::ObjectRef& panel);
  // The selected object of a slot panel, only while its slot still holds the object the panel
  // was opened on (a delete, a clear or a rebuild ends the selection).
  LavaFlow* SelectedLavaFlow();
  fk::Glommer* SelectedGlommer();
  SandWorm* SelectedSandworm();
  eng::ObjectRef panelLavaFlow_, panelGlommer_, panelSandworm_;
  void MoveBy(const eng::ObjectRef& object, eng::Vector3 by);
  void SlideGlommerMarker(bool right, float dx);
  void SlideSandwormMarker(bool right, float dx);
  void ReplaceVine(int step);
  void SetEdgeType(NodeKind kind, int edgeType);
  void MoveTunnelBy(eng::Vector3 by);
  // Test play's path graph from one node group: graph ids are indexes into `nodes`.
  void AddWayPointNodes(const eng::ObjectRef& group, std::vector<eng::Ref<Transporter>>& nodes);
  void UpdateWayPointNode(const std::vector<eng::Ref<Transporter>>& nodes, int updateNode);
  void GateElectricityLinks();
  void SetConnection(int from, int to, bool connectionOn);
  eng::Color testPlatformTint_, testCoverTint_;
  float editViewSize_ = 0;  // the camera's view size while editing, put back at the end of test play
};

}  // namespace fk
