/*
 * Runs the level editor: tools paint tilemaps and place objects, and save slots keep whole levels
 * as text. CheckTile hands a grid cell to the handler of the current tool. For saving, Collect
 * reads the scene into a LevelData and ExportData turns it into text for the clipboard and a slot,
 * or starts the level mail. Loading runs from the slot's text through a working copy in the store
 * to ImportData. currentEditMode is shared by nearly everything: the load, save and export menus
 * open only from Main, and ClearData and ImportData do nothing in another mode.
 */
#include "editor/level_editor.h"

#include <array>
#include <cmath>

#include "editor/emailer.h"
#include "editor/object_fields.h"
#include "enemies/ape_edge_detector.h"
#include "enemies/path_graph_component.h"
#include "enemies/space_cat_parts.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/input/input_system.h"
#include "platform/store/store_module.h"
#include "platform/system/system_services.h"

namespace fk {

namespace {

// Editor keys of the plain store.
constexpr const char* kSlotKey = "slot";
// Holds the working copy of a level's text. ImportData reads the level from here, so
// LoadLevelRequest has to fill it first, and ClearData(true) empties it.
constexpr const char* kEditorLevelData = "editorLevelData";
// The slot that the level on screen belongs to, or kNoRecord when it belongs to none. Saving,
// mailing and the highlighted menu row all go by this value.
constexpr const char* kCurrentlyEditedLevel = "currentlyEditedLevel";
constexpr const char* kCurrentlyEditedLevelName = "currentlyEditedLevelName";
constexpr const char* kUserEmail = "userEmail";
constexpr const char* kUserNotes = "userNotes";
constexpr const char* kEditorSound = "editorSound";

constexpr int kGridColumns = 22;
constexpr int kGridRows = 14;
// Row i of the load and save menus stands at 350 - 46 * i, so row 0 is at 350 and row 3 at 212.
constexpr float kSlotRowTop = 350;
constexpr float kSlotRowStep = 46;
constexpr float kSavedMessageSeconds = 1;
constexpr float kFailedMessageSeconds = 2;
constexpr float kEmailErrorSeconds = 2;
const eng::Vector3 kCameraHome{18, 13, -10};

// White at half opacity. It fades a tilemap layer that is not being worked on and resets a tool
// button that is not selected.
const eng::Color kHalf{1, 1, 1, 0.5f};
const eng::Color kWhite{1, 1, 1, 1};
const eng::Color kHighlight{0, 1, 0, 1};

struct Tool {
  const char* name;
  const char* hint;
  // Index into tileTypeColor, which is not the tool's position in kTools. PlatformEdges is entry
  // 12 but lights sprite 17, and SpaceCat is entry 13 but lights sprite 12.
  int highlight;
};
// The order must follow the TileTypes enumerators. SwitchTileType casts the position found here to
// TileTypes, and UpdateInfoText casts it back to an index, so an entry inserted in the middle
// without a matching enumerator would give each later name the wrong tool.
const std::array<Tool, 18> kTools = {{
    {"Platform", "Hold [Ctrl] & left click to make corner a diagonal. Hold [Shift] & left click to delete tile.", 0},
    {"GroundLava", "Hold [Shift] & left click to delete tile.", 1},
    {"LavaFlow", "Limit: 5. Left click to edit lava flow. Hold [Shift] & left click to delete lava flow.", 2},
    {"Glommer", "Limit: 5. Left click to edit Glommer. Hold [Shift] & left click to delete Glommer.", 3},
    {"QTC", "Limit: 10. Hold [Shift] & left click to delete QTC.", 4},
    {"CoverTiles", "Hold [Ctrl] & left click to mark breakable tiles. Hold [Shift] & left click to delete tile.", 5},
    {"Portals", "Hold [Shift] & left click to delete the portal.", 6},
    {"SandWorm", "Limit: 5. Left click to edit Sand Worm.\nHold [Shift] & left click to delete the Sand Worm.", 7},
    {"Tunnel", "Left click to edit tunnel. Hold [Shift] & left click to delete the tunnel.", 8},
    {"Ape", "Left click to edit Ape. Hold[Shift] & left click to delete Ape.", 9},
    {"PlantTrap", "Left click to edit Plant Trap. Hold[Shift] & left click to delete Plant Trap.", 10},
    {"Vines", "Left click to edit vine. Hold[Shift] & left click to delete vine.", 11},
    {"PlatformEdges", "Left click to edit edge. Hold[Shift] & left click to delete edge.", 17},
    {"SpaceCat", "Left click to edit Cat. Hold[Shift] & left click to delete Cat.", 12},
    {"Electricity", "Left click to edit electricity. Hold[Shift] & left click to delete electricity.", 13},
    {"Switches", "Left click to edit switch. Hold[Shift] & left click to delete switch.", 14},
    {"Computers", "Left click to edit computer. Hold[Shift] & left click to delete computer.", 15},
    {"Transporters", "Left click to edit transporter. Hold[Shift] & left click to delete transporter.", 16},
}};

eng::PlainStore& Store() { return eng::Prefs::Plain(); }

// An empty reference is skipped, so callers can pass scene objects that were not set without
// testing them first. SetText follows the same rule for labels.
void SetLocal(const eng::ObjectRef& ref, eng::Vector3 position) {
  if (eng::SceneObject* o = ref.Get()) o->GetTransform().SetLocalPosition(position);
}

void SetText(const eng::Ref<eng::HudLabel>& label, std::string text) {
  if (eng::HudLabel* l = label.Get()) l->text = std::move(text);
}

eng::Vector3Int Cell(int x, int y) { return {x, y, 0}; }

// The palette index of a cell's tile, -1 when empty or in no entry.
int IndexOf(const eng::Tilemap& map, const std::vector<std::string>& palette, int x, int y) {
  const std::string* tile = map.GetTile(Cell(x, y));
  if (!tile) return -1;
  for (size_t i = 0; i < palette.size(); ++i) {
    // The first match wins, so a tile listed twice in the palette is saved under its lower index.
    // A tile that is in no entry gives -1, and the saved level then cannot tell it from an empty
    // cell.
    if (palette[i] == *tile) return static_cast<int>(i);
  }
  return -1;
}

// Cells run column by column with y changing fastest: (1,1), (1,2) and so on, so entry kRows is
// cell (2,1). Each cell gets an entry, -1 included, because a cell is known only by its position
// in the list. Coordinates start at 1, and tiles outside the kColumns by kRows area are not
// collected.
std::vector<int> CollectCells(const eng::Tilemap& map, const std::vector<std::string>& palette) {
  std::vector<int> cells;
  cells.reserve(level_text::kCells);
  for (int x = 1; x <= level_text::kColumns; ++x) {
    for (int y = 1; y <= level_text::kRows; ++y) cells.push_back(IndexOf(map, palette, x, y));
  }
  return cells;
}

// Returns a separate list instead of walking the group directly. ClearData destroys the children
// while it loops, and with this list the loop does not depend on what that does to the group's own
// child indices. An empty reference gives an empty list.
std::vector<eng::SceneObject*> Children(const eng::ObjectRef& group) {
  std::vector<eng::SceneObject*> out;
  if (eng::SceneObject* g = group.Get()) {
    for (int i = 0; i < g->ChildCount(); ++i) out.push_back(g->Child(i));
  }
  return out;
}

float AngleZ(const eng::SceneObject& o) {
  const float z = o.GetTransform().LocalEulerAngles().z;
  return z;
}

// Rounds to the nearest integer, with halves going away from zero. A plain cast would truncate, so
// a coordinate of 2.9999 would land in cell 2 instead of 3.
int RoundedInt(float v) { return static_cast<int>(std::lround(v)); }

}  // namespace

// Publishes the members under string names. FinishExportData and HideEmailErrorMessage are also
// started through Invoke with names spelled the same way, so a rename has to change both places.
// Keep odd spellings such as MoveVineleft exactly as they are for the same reason: the string is
// the name. Required() belongs to the field just before it.
void LevelEditor::Describe(eng::ClassBuilder<LevelEditor>& c) {
  c.Field("bossLevels", &LevelEditor::bossLevels)
      .Field("gridPrefab", &LevelEditor::gridPrefab)
      .Required()
      .Field("clickableGridGroup", &LevelEditor::clickableGridGroup)
      .Required()
      .Field("platformTiles", &LevelEditor::platformTiles)
      .Field("undergroundPlatformTiles", &LevelEditor::undergroundPlatformTiles)
      .Field("canyonPlatformTiles", &LevelEditor::canyonPlatformTiles)
      .Field("junglePlatformTiles", &LevelEditor::junglePlatformTiles)
      .Field("spaceshipPlatformTiles", &LevelEditor::spaceshipPlatformTiles)
      .Field("lavaTiles", &LevelEditor::lavaTiles)
      .Field("undergroundLavaTiles", &LevelEditor::undergroundLavaTiles)
      .Field("canyonLavaTiles", &LevelEditor::canyonLavaTiles)
      .Field("platformTilemap", &LevelEditor::platformTilemap)
      .Field("lavaTilemap", &LevelEditor::lavaTilemap)
      .Field("coverTilemap", &LevelEditor::coverTilemap)
      .Field("breakableTilemap", &LevelEditor::breakableTilemap)
      .Field("importDataMenu", &LevelEditor::importDataMenu)
      .Field("importDataText", &LevelEditor::importDataText)
      .Field("tileTypeColor", &LevelEditor::tileTypeColor)
      .Field("lavaFlowGroup", &LevelEditor::lavaFlowGroup)
      .Field("glommerGroup", &LevelEditor::glommerGroup)
      .Field("qtcGroup", &LevelEditor::qtcGroup)
      .Field("portals", &LevelEditor::portals)
      .Field("sandwormGroup", &LevelEditor::sandwormGroup)
      .Field("lavaSpoutPrefab", &LevelEditor::lavaSpoutPrefab)
      .Field("lavaSpoutPrefabCanyon", &LevelEditor::lavaSpoutPrefabCanyon)
      .Field("glommerPrefab", &LevelEditor::glommerPrefab)
      .Field("qtcPrefab", &LevelEditor::qtcPrefab)
      .Field("portalPrefab", &LevelEditor::portalPrefab)
      .Field("sandwormPrefab", &LevelEditor::sandwormPrefab)
      .Field("tunnelPrefab", &LevelEditor::tunnelPrefab)
      .Field("tunnelGroup", &LevelEditor::tunnelGroup)
      .Field("apePrefab", &LevelEditor::apePrefab)
      .Field("apeGroup", &LevelEditor::apeGroup)
      .Field("plantTrapPrefab", &LevelEditor::plantTrapPrefab)
      .Field("plantTrapGroup", &LevelEditor::plantTrapGroup)
      .Field("vine1Prefab", &LevelEditor::vine1Prefab)
      .Field("vine2Prefab", &LevelEditor::vine2Prefab)
      .Field("vine3Prefab", &LevelEditor::vine3Prefab)
      .Field("vine4Prefab", &LevelEditor::vine4Prefab)
      .Field("vinesGroup", &LevelEditor::vinesGroup)
      .Field("platformEdgePrefab", &LevelEditor::platformEdgePrefab)
      .Field("platformEdgeGroup", &LevelEditor::platformEdgeGroup)
      .Field("spaceCatPrefab", &LevelEditor::spaceCatPrefab)
      .Field("spaceCatGroup", &LevelEditor::spaceCatGroup)
      .Field("electricityPrefab", &LevelEditor::electricityPrefab)
      .Field("electricityGroup", &LevelEditor::electricityGroup)
      .Field("switchPrefab", &LevelEditor::switchPrefab)
      .Field("switchGroup", &LevelEditor::switchGroup)
      .Field("computerPrefab", &LevelEditor::computerPrefab)
      .Field("computerGroup", &LevelEditor::computerGroup)
      .Field("transporterPrefab", &LevelEditor::transporterPrefab)
      .Field("transporterGroup", &LevelEditor::transporterGroup)
      .Field("canyonButtonGroup", &LevelEditor::canyonButtonGroup)
      .Field("jungleButtonGroup", &LevelEditor::jungleButtonGroup)
      .Field("spaceshipButtonGroup", &LevelEditor::spaceshipButtonGroup)
      .Field("mainButtonGroup", &LevelEditor::mainButtonGroup)
      .Field("platformButton", &LevelEditor::platformButton)
      .Field("groundLava", &LevelEditor::groundLava)
      .Field("lavaFlow", &LevelEditor::lavaFlow)
      .Field("Glommer", &LevelEditor::Glommer)
      .Field("qtcButton", &LevelEditor::qtcButton)
      .Field("coverTilesButton", &LevelEditor::coverTilesButton)
      .Field("portalButton", &LevelEditor::portalButton)
      .Field("infoText", &LevelEditor::infoText)
      .Field("myCamera", &LevelEditor::myCamera)
      .Field("dataMessageObject", &LevelEditor::dataMessageObject)
      .Field("dataMessageText", &LevelEditor::dataMessageText)
      .Field("clearDataMenu", &LevelEditor::clearDataMenu)
      .Field("selectEnvironmentObject", &LevelEditor::selectEnvironmentObject)
      .Field("selectEnvironmentText", &LevelEditor::selectEnvironmentText)
      .Field("loadLevelMenu", &LevelEditor::loadLevelMenu)
      .Required()
      .Field("loadLevelPrefab", &LevelEditor::loadLevelPrefab)
      .Required()
      .Field("loadlevelScrollGroup", &LevelEditor::loadlevelScrollGroup)
      .Required()
      .Field("saveLevelMenu", &LevelEditor::saveLevelMenu)
      .Required()
      .Field("saveLevelPrefab", &LevelEditor::saveLevelPrefab)
      .Required()
      .Field("savelevelScrollGroup", &LevelEditor::savelevelScrollGroup)
      .Required()
      .Field("editedSlotColor", &LevelEditor::editedSlotColor)
      .Field("nameSaveFileMenu", &LevelEditor::nameSaveFileMenu)
      .Required()
      .Field("nameSaveFileText", &LevelEditor::nameSaveFileText)
      .Required()
      .Field("exportLevelMenu", &LevelEditor::exportLevelMenu)
      .Required()
      .Field("exportLevelEmail", &LevelEditor::exportLevelEmail)
      .Required()
      .Field("exportLevelNotes", &LevelEditor::exportLevelNotes)
      .Required()
      .Field("currentLevelName", &LevelEditor::currentLevelName)
      .Field("emailErrorMessage", &LevelEditor::emailErrorMessage)
      .Field("emailerScript", &LevelEditor::emailerScript)
      .Method("SwitchTileType", &LevelEditor::SwitchTileType)
      .Method("SwitchEnvironments", &LevelEditor::SwitchEnvironments)
      .Method("ShowSelectEnvironmentMenu", &LevelEditor::ShowSelectEnvironmentMenu)
      .Method("HideSelectEnvironmentMenu", &LevelEditor::HideSelectEnvironmentMenu)
      .Method("ShowClearDataMenu", &LevelEditor::ShowClearDataMenu)
      .Method("HideClearDataMenu", &LevelEditor::HideClearDataMenu)
      .Method("ClearData", &LevelEditor::ClearData)
      .Method("FinishExportData", &LevelEditor::FinishExportData)
      .Method("ImportData", &LevelEditor::ImportData)
      .Method("ShowLoadLevelMenu", &LevelEditor::ShowLoadLevelMenu)
      .Method("HideLoadLevelMenu", &LevelEditor::HideLoadLevelMenu)
      .Method("ShowSaveLevelMenu", &LevelEditor::ShowSaveLevelMenu)
      .Method("HideSaveLevelMenu", &LevelEditor::HideSaveLevelMenu)
      .Method("LoadLevelRequest", &LevelEditor::LoadLevelRequest)
      .Method("SaveDataRequest", &LevelEditor::SaveDataRequest)
      .Method("SubmitSaveDataRequest", &LevelEditor::SubmitSaveDataRequest)
      .Method("HideNameSaveLevelMenu", &LevelEditor::HideNameSaveLevelMenu)
      .Method("SaveLevelRequest", &LevelEditor::SaveLevelRequest)
      .Method("MyExportData", &LevelEditor::MyExportData)
      .Method("ShowImportDataMenu", &LevelEditor::ShowImportDataMenu)
      .Method("HideImportDataMenu", &LevelEditor::HideImportDataMenu)
      .Method("StartImportData", &LevelEditor::StartImportData)
      .Method("GetPastedText", &LevelEditor::GetPastedText)
      .Method("ImportClipboardData", &LevelEditor::ImportClipboardData)
      .Method("ShowExportLevelMenu", &LevelEditor::ShowExportLevelMenu)
      .Method("HideExportLevelMenu", &LevelEditor::HideExportLevelMenu)
      .Method("ExportLevelRequest", &LevelEditor::ExportLevelRequest)
      .Method("HideEmailErrorMessage", &LevelEditor::HideEmailErrorMessage)
      .Method("ExportSucceeded", &LevelEditor::ExportSucceeded)
      .Method("ExportFailed", &LevelEditor::ExportFailed)
      .Method("ToggleSound", &LevelEditor::ToggleSound)
      .Method("SetToLeftPlatformEdge", &LevelEditor::SetToLeftPlatformEdge)
      .Method("SetToCenterPlatformEdge", &LevelEditor::SetToCenterPlatformEdge)
      .Method("SetToRightPlatformEdge", &LevelEditor::SetToRightPlatformEdge)
      .Method("SetToLeftTransporter", &LevelEditor::SetToLeftTransporter)
      .Method("SetToCenterTransporter", &LevelEditor::SetToCenterTransporter)
      .Method("SetToRightTransporter", &LevelEditor::SetToRightTransporter)
      .Method("MovePlatformEdgeUp", &LevelEditor::MovePlatformEdgeUp)
      .Method("MovePlatformEdgeDown", &LevelEditor::MovePlatformEdgeDown)
      .Method("MovePlatformEdgeLeft", &LevelEditor::MovePlatformEdgeLeft)
      .Method("MovePlatformEdgeRight", &LevelEditor::MovePlatformEdgeRight)
      .Method("MoveTransporterUp", &LevelEditor::MoveTransporterUp)
      .Method("MoveTransporterDown", &LevelEditor::MoveTransporterDown)
      .Method("MoveTransporterLeft", &LevelEditor::MoveTransporterLeft)
      .Method("MoveTransporterRight", &LevelEditor::MoveTransporterRight)
      .Method("SlideTunnelRightRangeRight", &LevelEditor::SlideTunnelRightRangeRight)
      .Method("SlideTunnelRightRangeLeft", &LevelEditor::SlideTunnelRightRangeLeft)
      .Method("SlideTunnelLeftRangeRight", &LevelEditor::SlideTunnelLeftRangeRight)
      .Method("SlideTunnelLeftRangeLeft", &LevelEditor::SlideTunnelLeftRangeLeft)
      .Method("MoveTunnelUp", &LevelEditor::MoveTunnelUp)
      .Method("MoveTunnelDown", &LevelEditor::MoveTunnelDown)
      .Method("MoveTunnelLeft", &LevelEditor::MoveTunnelLeft)
      .Method("MoveTunnelRight", &LevelEditor::MoveTunnelRight)
      .Field("platformEdge", &LevelEditor::platformEdge)
      .Field("transporterEdgeSprite", &LevelEditor::transporterEdgeSprite)
      .Field("platformEdgeText", &LevelEditor::platformEdgeText)
      .Field("transporterText", &LevelEditor::transporterText)
      .Method("MoveLavaFlowUp", &LevelEditor::MoveLavaFlowUp)
      .Method("MoveLavaFlowDown", &LevelEditor::MoveLavaFlowDown)
      .Method("MoveLavaFlowLeft", &LevelEditor::MoveLavaFlowLeft)
      .Method("MoveLavaFlowRight", &LevelEditor::MoveLavaFlowRight)
      .Method("IncreaseInitialDelay", &LevelEditor::IncreaseInitialDelay)
      .Method("DecreaseInitialDelay", &LevelEditor::DecreaseInitialDelay)
      .Method("IncreaseLavaFlowLength", &LevelEditor::IncreaseLavaFlowLength)
      .Method("DecreaseLavaFlowLength", &LevelEditor::DecreaseLavaFlowLength)
      .Method("IncreaseLavaFlowDuration", &LevelEditor::IncreaseLavaFlowDuration)
      .Method("DecreaseLavaFlowDuration", &LevelEditor::DecreaseLavaFlowDuration)
      .Method("IncreaseTimeBetweenFlows", &LevelEditor::IncreaseTimeBetweenFlows)
      .Method("DecreaseTimeBetweenFlows", &LevelEditor::DecreaseTimeBetweenFlows)
      .Method("RotateLavaFlow", &LevelEditor::RotateLavaFlow)
      .Method("MoveGlommerUp", &LevelEditor::MoveGlommerUp)
      .Method("MoveGlommerDown", &LevelEditor::MoveGlommerDown)
      .Method("MoveGlommerLeft", &LevelEditor::MoveGlommerLeft)
      .Method("MoveGlommerRight", &LevelEditor::MoveGlommerRight)
      .Method("SlideGlommerRightRangeRight", &LevelEditor::SlideGlommerRightRangeRight)
      .Method("SlideGlommerRightRangeLeft", &LevelEditor::SlideGlommerRightRangeLeft)
      .Method("SlideGlommerLeftRangeRight", &LevelEditor::SlideGlommerLeftRangeRight)
      .Method("SlideGlommerLeftRangeLeft", &LevelEditor::SlideGlommerLeftRangeLeft)
      .Method("NudgeGlommerLeft", &LevelEditor::NudgeGlommerLeft)
      .Method("NudgeGlommerRight", &LevelEditor::NudgeGlommerRight)
      .Method("GlommerFaceLeft", &LevelEditor::GlommerFaceLeft)
      .Method("GlommerFaceRight", &LevelEditor::GlommerFaceRight)
      .Method("DecreaseGlommerWalkSpeed", &LevelEditor::DecreaseGlommerWalkSpeed)
      .Method("IncreaseGlommerWalkSpeed", &LevelEditor::IncreaseGlommerWalkSpeed)
      .Method("MoveSandwormUp", &LevelEditor::MoveSandwormUp)
      .Method("MoveSandwormDown", &LevelEditor::MoveSandwormDown)
      .Method("MoveSandwormLeft", &LevelEditor::MoveSandwormLeft)
      .Method("MoveSandwormRight", &LevelEditor::MoveSandwormRight)
      .Method("SlideSandwormRightRangeRight", &LevelEditor::SlideSandwormRightRangeRight)
      .Method("SlideSandwormRightRangeLeft", &LevelEditor::SlideSandwormRightRangeLeft)
      .Method("SlideSandwormLeftRangeRight", &LevelEditor::SlideSandwormLeftRangeRight)
      .Method("SlideSandwormLeftRangeLeft", &LevelEditor::SlideSandwormLeftRangeLeft)
      .Method("DecreaseSandwormWalkSpeed", &LevelEditor::DecreaseSandwormWalkSpeed)
      .Method("IncreaseSandwormWalkSpeed", &LevelEditor::IncreaseSandwormWalkSpeed)
      .Method("MoveApeUp", &LevelEditor::MoveApeUp)
      .Method("MoveApeDown", &LevelEditor::MoveApeDown)
      .Method("MoveApeLeft", &LevelEditor::MoveApeLeft)
      .Method("MoveApeRight", &LevelEditor::MoveApeRight)
      .Method("ApeDirectionRight", &LevelEditor::ApeDirectionRight)
      .Method("ApeDirectionLeft", &LevelEditor::ApeDirectionLeft)
      .Method("MovePlantTrapUp", &LevelEditor::MovePlantTrapUp)
      .Method("MovePlantTrapDown", &LevelEditor::MovePlantTrapDown)
      .Method("MovePlantTrapLeft", &LevelEditor::MovePlantTrapLeft)
      .Method("MovePlantTrapRight", &LevelEditor::MovePlantTrapRight)
      .Method("MoveVineUp", &LevelEditor::MoveVineUp)
      .Method("MoveVineDown", &LevelEditor::MoveVineDown)
      .Method("MoveVineleft", &LevelEditor::MoveVineleft)
      .Method("MoveVineRight", &LevelEditor::MoveVineRight)
      .Method("GrowVine", &LevelEditor::GrowVine)
      .Method("ShrinkVine", &LevelEditor::ShrinkVine)
      .Method("RotateVineClockwise", &LevelEditor::RotateVineClockwise)
      .Method("MoveSpaceCatUp", &LevelEditor::MoveSpaceCatUp)
      .Method("MoveSpaceCatDown", &LevelEditor::MoveSpaceCatDown)
      .Method("MoveSpaceCatLeft", &LevelEditor::MoveSpaceCatLeft)
      .Method("MoveSpaceCatRight", &LevelEditor::MoveSpaceCatRight)
      .Method("SpaceCatFaceLeft", &LevelEditor::SpaceCatFaceLeft)
      .Method("SpaceCatFaceRight", &LevelEditor::SpaceCatFaceRight)
      .Method("MoveElectricityUp", &LevelEditor::MoveElectricityUp)
      .Method("MoveElectricityDown", &LevelEditor::MoveElectricityDown)
      .Method("MoveElectricityLeft", &LevelEditor::MoveElectricityLeft)
      .Method("MoveElectricityRight", &LevelEditor::MoveElectricityRight)
      .Method("UpdateElectricityStartState", &LevelEditor::UpdateElectricityStartState)
      .Method("GrowElectricity", &LevelEditor::GrowElectricity)
      .Method("ShrinkElectricity", &LevelEditor::ShrinkElectricity)
      .Method("RotateElectricity", &LevelEditor::RotateElectricity)
      .Method("MoveSwitchUp", &LevelEditor::MoveSwitchUp)
      .Method("MoveSwitchDown", &LevelEditor::MoveSwitchDown)
      .Method("MoveSwitchLeft", &LevelEditor::MoveSwitchLeft)
      .Method("MoveSwitchRight", &LevelEditor::MoveSwitchRight)
      .Method("ChooseSwitchConnections", &LevelEditor::ChooseSwitchConnections)
      .Method("MoveComputerUp", &LevelEditor::MoveComputerUp)
      .Method("MoveComputerDown", &LevelEditor::MoveComputerDown)
      .Method("MoveComputerLeft", &LevelEditor::MoveComputerLeft)
      .Method("MoveComputerRight", &LevelEditor::MoveComputerRight)
      .Method("ChooseComputerConnections", &LevelEditor::ChooseComputerConnections)
      .Method("UpdateElectricityLinkRow", &LevelEditor::UpdateElectricityLinkRow)
      .Field("flowLengthText", &LevelEditor::flowLengthText)
      .Field("flowDurationText", &LevelEditor::flowDurationText)
      .Field("timeBetweenFlows", &LevelEditor::timeBetweenFlows)
      .Field("initialDelay", &LevelEditor::initialDelay)
      .Field("glommerWalkSpeedText", &LevelEditor::glommerWalkSpeedText)
      .Field("glommerInitialDirectionText", &LevelEditor::glommerInitialDirectionText)
      .Field("sandwormWalkSpeedText", &LevelEditor::sandwormWalkSpeedText)
      .Field("sandwormInitialDirectionText", &LevelEditor::sandwormInitialDirectionText)
      .Field("apeDirectionText", &LevelEditor::apeDirectionText)
      .Field("spaceCatInitialDirectionText", &LevelEditor::spaceCatInitialDirectionText)
      .Field("electTranspSprites01", &LevelEditor::electTranspSprites01)
      .Field("electTranspSprites02", &LevelEditor::electTranspSprites02)
      .Field("electTranspSprites03", &LevelEditor::electTranspSprites03)
      .Field("electTranspInputs", &LevelEditor::electTranspInputs)
      .Method("HideLavaFlowEditPanel", &LevelEditor::HideLavaFlowEditPanel)
      .Method("HideGlommerEditPanel", &LevelEditor::HideGlommerEditPanel)
      .Method("HideSandwormEditPanel", &LevelEditor::HideSandwormEditPanel)
      .Method("HideTunnelEditPanel", &LevelEditor::HideTunnelEditPanel)
      .Method("HideApeEditPanel", &LevelEditor::HideApeEditPanel)
      .Method("HidePlantTrapEditPanel", &LevelEditor::HidePlantTrapEditPanel)
      .Method("HideVineEditPanel", &LevelEditor::HideVineEditPanel)
      .Method("HidePlatformEdgeEditPanel", &LevelEditor::HidePlatformEdgeEditPanel)
      .Method("HideSpaceCatEditPanel", &LevelEditor::HideSpaceCatEditPanel)
      .Method("HideElectricityPanel", &LevelEditor::HideElectricityPanel)
      .Method("HideSwitchesPanel", &LevelEditor::HideSwitchesPanel)
      .Method("HideComputerPanel", &LevelEditor::HideComputerPanel)
      .Method("HideTransporterEditPanel", &LevelEditor::HideTransporterEditPanel)
      .Method("ChoosePlatformEdgeConnectionAbove", &LevelEditor::ChoosePlatformEdgeConnectionAbove)
      .Method("ChoosePlatformEdgeConnectionBelow", &LevelEditor::ChoosePlatformEdgeConnectionBelow)
      .Method("ChoosePlatformEdgeConnectionLeft", &LevelEditor::ChoosePlatformEdgeConnectionLeft)
      .Method("ChoosePlatformEdgeConnectionRight", &LevelEditor::ChoosePlatformEdgeConnectionRight)
      .Method("ChooseTransporterConnectionAbove", &LevelEditor::ChooseTransporterConnectionAbove)
      .Method("ChooseTransporterConnectionBelow", &LevelEditor::ChooseTransporterConnectionBelow)
      .Method("ChooseTransporterConnectionLeft", &LevelEditor::ChooseTransporterConnectionLeft)
      .Method("ChooseTransporterConnectionRight", &LevelEditor::ChooseTransporterConnectionRight)
      .Method("StartConnectTunnelRequest", &LevelEditor::StartConnectTunnelRequest)
      .Field("wakeUpApeScript", &LevelEditor::wakeUpApeScript)
      .Field("wakeUpCatScript", &LevelEditor::wakeUpCatScript)
      .Field("soundButton", &LevelEditor::soundButton)
      .Field("soundButtontext", &LevelEditor::soundButtontext)
      .Field("cameraWithSound", &LevelEditor::cameraWithSound)
      .Field("cameraWithOutSound", &LevelEditor::cameraWithOutSound)
      .Field("myListener", &LevelEditor::myListener)
      .Field("lavaFlowPanel", &LevelEditor::lavaFlowPanel)
      .Field("glommerPanel", &LevelEditor::glommerPanel)
      .Field("sandwormPanel", &LevelEditor::sandwormPanel)
      .Field("tunnelPanel", &LevelEditor::tunnelPanel)
      .Field("apePanel", &LevelEditor::apePanel)
      .Field("plantTrapPanel", &LevelEditor::plantTrapPanel)
      .Field("vinePanel", &LevelEditor::vinePanel)
      .Field("platformEdgePanel", &LevelEditor::platformEdgePanel)
      .Field("spaceCatPanel", &LevelEditor::spaceCatPanel)
      .Field("electricityPanel", &LevelEditor::electricityPanel)
      .Field("switchPanel", &LevelEditor::switchPanel)
      .Field("computerPanel", &LevelEditor::computerPanel)
      .Field("transporterPanel", &LevelEditor::transporterPanel)
      .Field("lava", &LevelEditor::lava)
      .Field("startSections", &LevelEditor::startSections)
      .Field("endSections", &LevelEditor::endSections)
      .Field("sidesLayerUnderground", &LevelEditor::sidesLayerUnderground)
      .Field("sidesLayerCanyon", &LevelEditor::sidesLayerCanyon)
      .Field("sidesLayerJungle", &LevelEditor::sidesLayerJungle)
      .Field("sidesLayerSpaceship", &LevelEditor::sidesLayerSpaceship)
      .Field("player", &LevelEditor::player)
      .Field("exitLevelButton", &LevelEditor::exitLevelButton)
      .Field("testPlayControls", &LevelEditor::testPlayControls)
      .Field("testPlayViewSize", &LevelEditor::testPlayViewSize)
      .Field("editorButtonGroup", &LevelEditor::editorButtonGroup)
      .Field("referenceTilemap", &LevelEditor::referenceTilemap)
      .Field("coverTilemapObject", &LevelEditor::coverTilemapObject)
      .Field("breakableTilemapObject", &LevelEditor::breakableTilemapObject)
      .Field("platformCollider", &LevelEditor::platformCollider)
      .Field("lavaCollider", &LevelEditor::lavaCollider)
      .Field("coverCollider", &LevelEditor::coverCollider)
      .Field("breakableCollider", &LevelEditor::breakableCollider)
      .Field("lasergroup", &LevelEditor::lasergroup)
      .Field("spaceDoor", &LevelEditor::spaceDoor)
      .Field("pathGraphScript", &LevelEditor::pathGraphScript)
      .Method("TestLevel", &LevelEditor::TestLevel)
      .Method("ExitTestLevel", &LevelEditor::ExitTestLevel);
}

// ---- scene start ------------------------------------------------------------------

void LevelEditor::OnStart() {
  // Each scene start begins with no edited slot. Until the user picks one, SaveLevelRequest and
  // ExportData write nothing, so a new level cannot overwrite the slot used last time. The slots'
  // own texts are not touched.
  Store().SetInt(kCurrentlyEditedLevel, kNoRecord);
  eng::Engine& engine = eng::Engine::Current();
  // Sized to 22 * 14 = 308 empty references before the prefab is looked up, so the list has its
  // full length even when there is no prefab to copy.
  gridArray.assign(kGridColumns * kGridRows, eng::ObjectRef());
  if (eng::SceneObject* prefab = gridPrefab.Get()) {
    for (int i = 0; i < kGridColumns; ++i) {
      for (int j = 0; j < kGridRows; ++j) {
        // Squares stand 2 units apart, starting at (3, 3). Column 21, row 13 is therefore at (45,
        // 29). In gridArray a column's 14 squares lie next to each other: column 1, row 0 is entry
        // 14, and column 21, row 13 is entry 307.
        eng::SceneObject* square =
            engine.Instantiate(prefab, eng::Vector3(2.0f * i + 3, 2.0f * j + 3, 0), clickableGridGroup.Get());
        gridArray[i * kGridRows + j] = square;
      }
    }
  }
  // Builds one menu's rows, one for each save slot. Items and labels are filled in step, so index
  // n means slot n in both lists, which RefreshLoadAndSaveMenus relies on. Both lists get their
  // full length before the prefab test, so without a prefab they hold kSlotCount empty references.
  auto makeRows = [&](const eng::ObjectRef& prefab, const eng::ObjectRef& group, std::vector<eng::ObjectRef>& items,
                      std::vector<eng::Ref<eng::HudLabel>>& labels) {
    items.assign(kSlotCount, eng::ObjectRef());
    labels.assign(kSlotCount, eng::Ref<eng::HudLabel>());
    eng::SceneObject* source = prefab.Get();
    if (!source) return;
    for (int i = 0; i < kSlotCount; ++i) {
      eng::SceneObject* row = engine.Instantiate(source, group.Get());
      row->GetTransform().SetLocalScale({1, 1, 1});
      row->GetTransform().SetLocalPosition({40, kSlotRowTop - kSlotRowStep * i, 0});
      items[i] = row;
      labels[i] = row->GetComponentInChildren<eng::HudLabel>(true);
    }
  };
  makeRows(loadLevelPrefab, loadlevelScrollGroup, loadLevelItem, loadLevelItemText);
  makeRows(saveLevelPrefab, savelevelScrollGroup, saveLevelItem, saveLevelItemText);
  // Has to come after both makeRows calls, because it writes into the labels they collect. Run
  // earlier, it would find the lists empty and skip each row without a message.
  RefreshLoadAndSaveMenus();
  SetText(currentLevelName, "Level: [UNNAMED]");
}

// ---- tools ------------------------------------------------------------------------

bool LevelEditor::Shift() {
  return eng::Input::GetKey(eng::KeyCode::LeftShift) || eng::Input::GetKey(eng::KeyCode::RightShift);
}

bool LevelEditor::Control() {
  return eng::Input::GetKey(eng::KeyCode::LeftControl) || eng::Input::GetKey(eng::KeyCode::RightControl);
}

// Makes the named tool current and does nothing outside Main. The layer tints are first put back
// to their usual values and then changed for the cover tool, so leaving that tool needs no code of
// its own.
void LevelEditor::SwitchTileType(std::string newType) {
  if (currentEditMode != EditModes::Main) return;
  auto tint = [](const eng::Ref<eng::Tilemap>& map, eng::Color c) {
    if (eng::Tilemap* m = map.Get()) m->SetColor(c);
  };
  tint(platformTilemap, kWhite);
  tint(lavaTilemap, kWhite);
  tint(coverTilemap, kHalf);
  // tileType still holds the old tool here, so this runs when the user leaves the tunnel tool or
  // picks it again. It drops a half-made choice of a tunnel's mate and asks the tunnels to redo
  // their texts. It must stay ahead of the assignment to tileType below.
  if (tileType == TileTypes::Tunnel) {
    selectingTunnelMate = false;
    static const eng::Name kRefreshText("RefreshText");
    if (eng::SceneObject* group = tunnelGroup.Get()) group->BroadcastMessage(kRefreshText, {}, eng::SendOptions::DontRequireReceiver);
  }
  if (!newType.empty()) {
    // The table size stands for "not found", since no entry can have that index. An unknown name
    // is logged and the current tool stays selected.
    size_t found = kTools.size();
    for (size_t i = 0; i < kTools.size(); ++i) {
      if (newType == kTools[i].name) found = i;
    }
    if (found == kTools.size()) {
      eng::Log::Warning("Level editor: no tool is named \"" + newType + "\"");
      return;
    }
    tileType = static_cast<TileTypes>(found);
    // All buttons are dimmed first, and UpdateInfoText then lights the one for the new tool.
    // Without this pass the previous tool's button would stay green.
    for (const auto& sprite : tileTypeColor) {
      if (eng::HudSprite* s = sprite.Get()) s->SetColor(kHalf);
    }
    // While cover tiles are edited, the platform and lava layers fade to half and the cover layer
    // turns fully opaque, the reverse of the usual view.
    if (tileType == TileTypes::CoverTiles) {
      tint(platformTilemap, kHalf);
      tint(lavaTilemap, kHalf);
      tint(coverTilemap, kWhite);
    }
  }
  UpdateInfoText();
}

void LevelEditor::UpdateInfoText() {
  const Tool& tool = kTools[static_cast<size_t>(tileType)];
  SetText(infoText, tool.hint);
  // A scene with fewer button sprites than the table expects still shows the hint, only without a
  // highlight.
  if (tool.highlight < static_cast<int>(tileTypeColor.size())) {
    if (eng::HudSprite* s = tileTypeColor[tool.highlight].Get()) s->SetColor(kHighlight);
  }
}

// Changes the tile palettes, the button layout and the camera to another environment, and clears
// the level on the way, since its tile names belong to the old palette. Choosing the environment
// that is already active only closes the menu and keeps the level.
void LevelEditor::SwitchEnvironments(std::string newEnvironment) {
  eng::SetActive(selectEnvironmentObject, false);
  if (newEnvironment == EnvironmentName(currentEnvironment)) {
    eng::SetActive(clickableGridGroup, true);
    return;
  }
  // ClearData and SwitchTileType both return at once in any mode but Main, so the mode has to be
  // set before either of them is called.
  currentEditMode = EditModes::Main;
  ClearData(true);
  if (const std::optional<Environments> env = EnvironmentFromName(newEnvironment)) {
    // Indexed by the Environments value, so the order here must match the enumerators. The layouts
    // table in UpdateEnvironmentButtons depends on the same order.
    const std::vector<std::string>* palettes[] = {&undergroundPlatformTiles, &canyonPlatformTiles,
                                                  &junglePlatformTiles, &spaceshipPlatformTiles};
    platformTiles = *palettes[static_cast<int>(*env)];
    currentEnvironment = *env;
    SetText(selectEnvironmentText, newEnvironment);
    const std::vector<std::string>* palette = *env == Environments::Underground ? &undergroundLavaTiles
                                           : *env == Environments::Canyon    ? &canyonLavaTiles
                                                                             : nullptr;
    // Jungle and Spaceship have no lava palette, so lavaTiles keeps its entries. The button layout
    // hides both lava tools in these two environments.
    if (palette) {
      constexpr size_t kLavaEntries = 37;
      // Growing the list first keeps the writes below in range. Only the first 37 entries are
      // replaced: a palette of 30 names overwrites entries 0 to 29 and leaves 30 to 36 as they
      // were, and entries from 37 on are kept as well.
      if (lavaTiles.size() < kLavaEntries) lavaTiles.resize(kLavaEntries);
      for (size_t i = 0; i < kLavaEntries && i < palette->size(); ++i) lavaTiles[i] = (*palette)[i];
    }
    SetLocal(myCamera, kCameraHome);
  }
  eng::SetActive(clickableGridGroup, true);
  tileType = TileTypes::Platform;
  SwitchTileType("Platform");
  UpdateEnvironmentButtons();
}

// Lays out the tool buttons for the current environment. All seven are switched on and the three
// extra groups off before the layout row is applied. This undoes the previous environment: after
// Jungle, which hides the two lava buttons, they would otherwise stay hidden in Canyon.
void LevelEditor::UpdateEnvironmentButtons() {
  const eng::ObjectRef* buttons[] = {&platformButton, &groundLava, &lavaFlow, &Glommer,
                                     &qtcButton, &coverTilesButton, &portalButton};
  const float mainY[] = {250, 150, 50, -50, -150, -250, -350};
  for (int i = 0; i < 7; ++i) {
    eng::SetActive(*buttons[i], true);
    SetLocal(*buttons[i], {0, mainY[i], 0});
  }
  eng::SetActive(canyonButtonGroup, false);
  eng::SetActive(jungleButtonGroup, false);
  eng::SetActive(spaceshipButtonGroup, false);
  constexpr float kHidden = 1e9f;  // marks a hidden button in the layout table
  struct Layout {
    eng::Vector3 group;
    float y[7];
    const eng::ObjectRef* shown;
  };
  // One row for each environment, in enumerator order, with the y values in the order of the
  // buttons array. In the Jungle row entries 1 and 2 are hidden, so both lava buttons go, and
  // Glommer, entry 3, moves up to y 250, right below the platform button at 350.
  const Layout layouts[] = {
      {{-711, 514, 0}, {350, 250, 150, 50, -50, -150, -250}, nullptr},
      {{-711, 602, 0}, {350, 250, 150, 50, -50, -150, -250}, &canyonButtonGroup},
      {{-711, 598, 0}, {350, kHidden, kHidden, 250, 150, 50, -50}, &jungleButtonGroup},
      {{-711, 707, 0}, {250, kHidden, kHidden, 160, 70, -20, -110}, &spaceshipButtonGroup},
  };
  const Layout& l = layouts[static_cast<int>(currentEnvironment)];
  SetLocal(mainButtonGroup, l.group);
  for (int i = 0; i < 7; ++i) {
    // Comparing floats for equality is sound here, because the table holds this same constant and
    // no arithmetic is done on it.
    if (l.y[i] == kHidden) {
      eng::SetActive(*buttons[i], false);
    } else {
      SetLocal(*buttons[i], {0, l.y[i], 0});
    }
  }
  if (l.shown) eng::SetActive(*l.shown, true);
}

void LevelEditor::ShowSelectEnvironmentMenu() {
  if (currentEditMode != EditModes::Main) return;
  eng::SetActive(clickableGridGroup, false);
  eng::SetActive(selectEnvironmentObject, true);
}

void LevelEditor::HideSelectEnvironmentMenu() {
  eng::SetActive(selectEnvironmentObject, false);
  eng::SetActive(clickableGridGroup, true);
}

// Switches off the single squares, not their group, so the grid cannot be used under the question.
// The mode stays Main on purpose: ClearData would refuse to run otherwise. Both answers bring the
// squares back, HideClearDataMenu on cancel and ClearData itself on confirm.
void LevelEditor::ShowClearDataMenu() {
  if (currentEditMode != EditModes::Main) return;
  eng::SetActive(clearDataMenu, true);
  for (const auto& square : gridArray) eng::SetActive(square, false);
}

void LevelEditor::HideClearDataMenu() {
  eng::SetActive(clearDataMenu, false);
  for (const auto& square : gridArray) eng::SetActive(square, true);
}

// Guards the calls into auto_tiling, which work on several tilemaps together. With one layer
// missing, the edit is dropped as a whole.
bool LevelEditor::LayersReady() const {
  return platformTilemap.Get() && lavaTilemap.Get() && coverTilemap.Get();
}

// Dereferences the platform and lava maps without a test, so call it only after LayersReady has
// returned true. It is built anew for each edit, so it reflects the palettes and the environment
// of that moment.
auto_tiling::Layers LevelEditor::Layers() {
  return auto_tiling::Layers{*platformTilemap.Get(), *lavaTilemap.Get(), platformTiles, lavaTiles,
                             currentEnvironment == Environments::Underground};
}

// Sends the cell to the handler of the current tool. There is no default case, so a new TileTypes
// value needs its own case here or its clicks will do nothing. The handlers shown here round the
// float coordinates back to the same whole numbers.
void LevelEditor::CheckTile(int x, int y, bool clicked) {
  const eng::Vector2 cell(static_cast<float>(x), static_cast<float>(y));
  switch (tileType) {
    case TileTypes::Platform: CheckPlatformTile(cell); break;
    case TileTypes::GroundLava: CheckLavaTile(cell, true); break;
    case TileTypes::CoverTiles: CheckCoverTile(cell); break;
    case TileTypes::LavaFlow: SelectLavaFlow(cell); break;
    case TileTypes::Glommer: SelectGlommer(cell); break;
    case TileTypes::QTC:  // one can per press: a drag places none
      if (clicked) SelectQTC(cell);
      break;
    case TileTypes::Portals: AddPortal(cell); break;
    case TileTypes::SandWorm: SelectSandworm(cell); break;
    case TileTypes::Tunnel: SelectTunnel(cell); break;
    case TileTypes::Ape: SelectApe(cell); break;
    case TileTypes::PlantTrap: SelectPlantTrap(cell); break;
    case TileTypes::Vines: SelectVine(cell); break;
    case TileTypes::PlatformEdges: SelectPlatformEdge(cell); break;
    case TileTypes::SpaceCat: SelectSpaceCat(cell); break;
    case TileTypes::Electricity: SelectElectricity(cell); break;
    case TileTypes::Switches: SelectSwitch(cell); break;
    case TileTypes::Computers: SelectComputer(cell); break;
    case TileTypes::Transporters: SelectTransporter(cell); break;
  }
}

void LevelEditor::UpdateTile(eng::Vector2 newTilePos, bool isDiag) { UpdatePlatformTile(newTilePos, isDiag); }

// Cover tiles are taken from platformTiles, not from a palette of their own, which is why Collect
// also looks up the cover layer in that palette. Shift is tested before Control, so holding both
// deletes the tile.
void LevelEditor::CheckCoverTile(eng::Vector2 newTilePos) {
  eng::Tilemap* cover = coverTilemap.Get();
  if (!cover) return;
  const eng::Vector3Int cell = Cell(RoundedInt(newTilePos.x), RoundedInt(newTilePos.y));
  if (Shift()) {
    cover->SetTile(cell, "");
    return;
  }
  const size_t entry = Control() ? auto_tiling::kBreakableMarker : auto_tiling::kPlainBlock;
  // A palette too short to contain the chosen entry leaves the cell as it is.
  if (entry < platformTiles.size()) cover->SetTile(cell, platformTiles[entry]);
}

void LevelEditor::CheckPlatformTile(eng::Vector2 newTilePos) {
  if (!LayersReady()) return;
  auto_tiling::Layers layers = Layers();
  auto_tiling::CheckPlatformTile(layers, RoundedInt(newTilePos.x), RoundedInt(newTilePos.y), Shift());
}

void LevelEditor::UpdatePlatformTile(eng::Vector2 newTilePos, bool isDiag) {
  if (!LayersReady()) return;
  auto_tiling::Layers layers = Layers();
  auto_tiling::UpdatePlatformTile(layers, RoundedInt(newTilePos.x), RoundedInt(newTilePos.y), isDiag);
}

void LevelEditor::CheckLavaTile(eng::Vector2 newTilePos, bool canLoop) {
  if (!LayersReady()) return;
  auto_tiling::Layers layers = Layers();
  auto_tiling::CheckLavaTile(layers, RoundedInt(newTilePos.x), RoundedInt(newTilePos.y), canLoop, Shift());
}

// ---- slot labels and clearing ------------------------------------------------------

std::string LevelEditor::SlotLabel(int slot, const std::string& slotText) {
  // The level's name is whatever stands before the first comma of its text: slot 3 holding
  // "Cave,..." becomes "3) Cave". A text without a comma is shown whole. LabelSlot later reads the
  // number back from the front of this label, so the form "number)" has to stay.
  if (slotText.empty()) return std::to_string(slot) + ") [EMPTY]";
  return std::to_string(slot) + ") " + slotText.substr(0, slotText.find(','));
}

// Brings both menus in line with the store: each row gets its slot's label, and the row of the
// edited slot gets its own color. The size tests let it run on label lists that are still shorter
// than kSlotCount.
void LevelEditor::RefreshLoadAndSaveMenus() {
  for (int n = 0; n < kSlotCount; ++n) {
    const std::string label = SlotLabel(n, Store().GetString(kSlotKey + std::to_string(n), ""));
    if (n < static_cast<int>(loadLevelItemText.size())) SetText(loadLevelItemText[n], label);
    if (n < static_cast<int>(saveLevelItemText.size())) SetText(saveLevelItemText[n], label);
  }
  const int edited = Store().GetInt(kCurrentlyEditedLevel, kNoRecord);
  auto light = [&](const eng::ObjectRef& prefab, const std::vector<eng::ObjectRef>& rows) {
    // The normal color is read from the prefab on each call, so a row that was highlighted before
    // returns to it. If the prefab has no sprite, the rows keep the colors they have.
    const eng::HudSprite* plain = prefab.Get() ? prefab.Get()->GetComponent<eng::HudSprite>() : nullptr;
    for (size_t n = 0; n < rows.size(); ++n) {
      eng::HudSprite* row = rows[n].Get() ? rows[n].Get()->GetComponent<eng::HudSprite>() : nullptr;
      if (row && plain) row->SetColor(static_cast<int>(n) == edited ? editedSlotColor : plain->GetColor());
    }
  };
  light(loadLevelPrefab, loadLevelItem);
  light(saveLevelPrefab, saveLevelItem);
}

// Empties the level on screen, and does so only in Main, so LoadLevelRequest and
// SwitchEnvironments set that mode first. With clearSavedData it also empties the working copy and
// forgets the edited slot; without it, the next save still goes to the same slot. The texts in the
// save slots are never touched here.
void LevelEditor::ClearData(bool clearSavedData) {
  if (currentEditMode != EditModes::Main) return;
  if (clearSavedData) {
    Store().SetString(kEditorLevelData, "");
    Store().SetInt(kCurrentlyEditedLevel, kNoRecord);
  }
  for (const auto* map : {&platformTilemap, &lavaTilemap, &coverTilemap, &breakableTilemap}) {
    if (eng::Tilemap* m = map->Get()) m->ClearAllTiles();
  }
  // The lists keep their length and only their references are emptied, so each position can take a
  // new object afterwards.
  auto removeSlots = [](std::vector<eng::ObjectRef>& slots) {
    for (eng::ObjectRef& slot : slots) {
      if (eng::SceneObject* o = slot.Get()) eng::Destroy(o);
      slot = eng::ObjectRef();
    }
  };
  removeSlots(lavaFlowGroup);
  removeSlots(glommerGroup);
  removeSlots(sandwormGroup);
  removeSlots(qtcGroup);
  removeSlots(portals);
  // These kinds have no slot list; being a child of the group is what makes an object part of the
  // level. Collect finds most of them the same way.
  for (const eng::ObjectRef* group : {&tunnelGroup, &apeGroup, &plantTrapGroup, &vinesGroup, &spaceCatGroup,
                                      &electricityGroup, &switchGroup, &computerGroup, &transporterGroup,
                                      &platformEdgeGroup}) {
    for (eng::SceneObject* child : Children(*group)) eng::Destroy(child);
  }
  eng::SetActive(clearDataMenu, false);
  for (const auto& square : gridArray) eng::SetActive(square, true);
  SetText(currentLevelName, "Level: [UNNAMED]");
}

// ---- writing the level text ----------------------------------------------------------

bool LevelEditor::Collect(level_text::LevelData& level, std::string& error) {
  namespace of = object_fields;
  // Reads the scene into a level that starts out empty, so a tilemap or group that is not there
  // simply leaves its part empty. On failure the function returns false with error set and the
  // level only partly filled, so the caller must not write it. The name comes from the store and
  // has to be put there before this runs.
  level = level_text::LevelData::Empty(Store().GetString(kCurrentlyEditedLevelName, "Unnamed"), currentEnvironment);
  if (const eng::Tilemap* m = platformTilemap.Get()) level.platform = CollectCells(*m, platformTiles);
  if (const eng::Tilemap* m = coverTilemap.Get()) level.cover = CollectCells(*m, platformTiles);
  if (const eng::Tilemap* m = lavaTilemap.Get()) {
    for (int x = 1; x <= level_text::kColumns; ++x) {
      for (int y = 1; y <= level_text::kRows; ++y) {
        // The index refers to lavaTiles as it is now, so the list must still hold the palette the
        // cells were painted with. Cells with no known tile keep the value that Empty gave them.
        const int index = IndexOf(*m, lavaTiles, x, y);
        if (index < 0) continue;
        // LavaRotationPair delivers a complete LavaCell, so the index is filled in afterwards,
        // before the cell replaces the empty one.
        level_text::LavaCell cell = level_text::LavaRotationPair(auto_tiling::LavaRotation(*m, x, y));
        cell.index = index;
        level.lava[level_text::CellIndex(x, y)] = cell;
      }
    }
  }
  // Stops the write: an object lacks what its record needs.
  auto missing = [&](const eng::SceneObject& o, const char* what) {
    // Returns false so that "return missing(...)" sets the error and leaves Collect in one
    // statement. One incomplete object stops the whole save, and the slot keeps its earlier text
    // rather than receiving a level with a gap.
    error = "the object " + o.GetName() + " has no " + what;
    return false;
  };
  auto pos = [](const eng::SceneObject& o) { return o.GetTransform().LocalPosition(); };

  // Free slots are skipped and the records close up: with objects in slots 0 and 3, the level gets
  // records 0 and 1. The slot number itself is not saved.
  for (const eng::ObjectRef& slot : lavaFlowGroup) {
    eng::SceneObject* o = slot.Get();
    if (!o) continue;
    level_text::LavaFlowRecord f;
    f.x = pos(*o).x;
    f.y = pos(*o).y;
    // The values are looked up by component and field name. Renaming one of these fields in its
    // component still compiles, but each save of a level with such an object then ends in
    // missing().
    const auto delay = of::Float(*o, "LavaFlow", "flowDelay"), between = of::Float(*o, "LavaFlow", "timeBetweenFlows"),
               duration = of::Float(*o, "LavaFlow", "flowDuration");
    const auto length = of::Int(*o, "LavaFlow", "flowLength");
    if (!delay || !between || !duration || !length) return missing(*o, "LavaFlow values");
    f.flowDelay = *delay;
    f.timeBetweenFlows = *between;
    f.flowDuration = *duration;
    f.flowLength = *length;
    f.rotation = AngleZ(*o);
    level.lavaFlows.records.push_back(f);
  }
  for (const eng::ObjectRef& slot : glommerGroup) {
    eng::SceneObject* o = slot.Get();
    if (!o) continue;
    const auto speed = of::Float(*o, "Glommer", "walkSpeed");
    const auto direction = of::Int(*o, "Glommer", "initialDirection");
    const auto left = of::ObjectLocalX(*o, "Glommer", "rangeLeft"), right = of::ObjectLocalX(*o, "Glommer", "rangeRight");
    if (!speed || !direction || !left || !right) return missing(*o, "Glommer values");
    level.glommers.records.push_back({pos(*o).x, pos(*o).y, *speed, *direction, *left, *right});
  }
  for (const eng::ObjectRef& slot : qtcGroup) {
    if (eng::SceneObject* o = slot.Get()) level.qtcs.records.push_back({pos(*o).x, pos(*o).y});
  }
  for (const eng::ObjectRef& slot : portals) {
    if (eng::SceneObject* o = slot.Get()) level.portals.records.push_back({pos(*o).x, pos(*o).y});
  }
  // Shared by platform edges and transporters, since both keep their node data in a component
  // named Transporter. The record holds the node's own id and the ids of its neighbors above,
  // below, left and right, in exactly this order. The caller has to pass a false result on,
  // because missing() has already set the error.
  auto pathNode = [&](eng::SceneObject& o, level_text::Section<level_text::PathNodeRecord>& section) {
    const auto id = of::Int(o, "Transporter", "id"), type = of::Int(o, "Transporter", "edgeType");
    const auto above = of::Int(o, "Transporter", "edgeAboveID"), below = of::Int(o, "Transporter", "edgeBelowID");
    const auto left = of::Int(o, "Transporter", "edgeLeftID"), right = of::Int(o, "Transporter", "edgeRightID");
    if (!id || !type || !above || !below || !left || !right) return missing(o, "Transporter values");
    section.records.push_back({*id, *type, *above, *below, *left, *right, pos(o)});
    return true;
  };
  // Lava flows, glommers, cans and portals above are collected in each environment, while the
  // kinds below are written only for the environment they belong to. Groups of another environment
  // are ignored even if they have children.
  switch (currentEnvironment) {
    case Environments::Underground:
      break;
    case Environments::Canyon:
      for (const eng::ObjectRef& slot : sandwormGroup) {
        eng::SceneObject* o = slot.Get();
        if (!o) continue;
        const auto left = of::ObjectLocalX(*o, "SandWorm", "walkRangeLeft");
        const auto right = of::ObjectLocalX(*o, "SandWorm", "walkRangeRight");
        if (!left || !right) return missing(*o, "SandWorm ranges");
        level.sandworms.records.push_back({*left, *right, pos(*o)});
      }
      for (eng::SceneObject* o : Children(tunnelGroup)) {
        const auto id = of::Int(*o, "TunnelController", "id"), mate = of::Int(*o, "TunnelController", "mateID");
        const auto right = of::ObjectLocalX(*o, "TunnelController", "edgeRight");
        const auto left = of::ObjectLocalX(*o, "TunnelController", "edgeLeft");
        if (!id || !mate || !right || !left) return missing(*o, "TunnelController values");
        level.tunnels.records.push_back({*id, *mate, *right, *left, pos(*o)});
      }
      break;
    case Environments::Jungle:
      for (eng::SceneObject* o : Children(apeGroup)) {
        const auto direction = of::Int(*o, "Ape", "direction");
        if (!direction) return missing(*o, "Ape direction");
        level.apes.records.push_back({*direction, pos(*o)});
      }
      for (eng::SceneObject* o : Children(plantTrapGroup)) level.plantTraps.records.push_back({pos(*o)});
      for (eng::SceneObject* o : Children(vinesGroup)) {
        // The first six characters of the object's name are saved as the vine's kind, so anything
        // after them is dropped. The length is tested first because substr would quietly return a
        // shorter text for a shorter name.
        if (o->GetName().size() < 6) return missing(*o, "vine name of six characters");
        level.vines.records.push_back({AngleZ(*o), o->GetName().substr(0, 6), pos(*o)});
      }
      for (eng::SceneObject* o : Children(platformEdgeGroup)) {
        if (!pathNode(*o, level.edges)) return false;
      }
      break;
    case Environments::Spaceship:
      for (eng::SceneObject* o : Children(spaceCatGroup)) {
        const auto direction = of::Int(*o, "SpaceCat", "initialDirection");
        if (!direction) return missing(*o, "SpaceCat direction");
        level.cats.records.push_back({*direction, pos(*o)});
      }
      for (eng::SceneObject* o : Children(electricityGroup)) {
        const auto on = of::Bool(*o, "ElectricityController", "startOn");
        const auto electrode = of::ObjectLocalX(*o, "ElectricityController", "rightElectrode");
        const auto links = of::Vector3List(*o, "ElectricityController", "electTranspMatches");
        // The record has room for exactly four links, and the loop below reads entries 0 to 3
        // without further tests. A list of three is refused here; of a list of five, the last one
        // is not saved.
        if (!on || !electrode || !links || links->size() < 4) return missing(*o, "barrier values with four links");
        level_text::ElectricityRecord e;
        e.startOn = *on;
        e.rotation = AngleZ(*o);
        e.rightElectrode = *electrode;
        e.position = pos(*o);
        for (int i = 0; i < 4; ++i) e.links[i] = (*links)[i];
        level.electricity.records.push_back(e);
      }
      for (eng::SceneObject* o : Children(switchGroup)) level.switches.records.push_back({pos(*o)});
      for (eng::SceneObject* o : Children(computerGroup)) level.computers.records.push_back({pos(*o)});
      for (eng::SceneObject* o : Children(transporterGroup)) {
        if (!pathNode(*o, level.transporters)) return false;
      }
      break;
  }
  return true;
}

// Turns the level on screen into text and either stores it in the selected slot or starts the
// mail. Returns false without a message when no slot is given. All checks in Collect come before
// the first write, so a level that cannot be collected changes neither the clipboard nor the slot.
bool LevelEditor::ExportData(bool showMessage, int selectedRecord, bool emailData) {
  if (selectedRecord == kNoRecord) return false;
  level_text::LevelData level;
  std::string error;
  if (!Collect(level, error)) {
    eng::Log::Error("Level editor: the level text was not written: " + error);
    if (showMessage) ShowDataMessage("THE LEVEL DATA WAS NOT SAVED", kFailedMessageSeconds);
    return false;
  }
  const std::string text = level_text::Write(level);
  // The text goes to the clipboard before the slot is written, so it can still be pasted elsewhere
  // when the store refuses it.
  eng::SystemServices::Current().SetClipboardText(text);
  // The mail branch writes no slot. The sender reads the level from the slot named by the edited
  // level's key, so the mail carries the text saved there.
  if (emailData) {
    if (Emailer* mailer = emailerScript.Get()) {
      mailer->SendServerRequestForEmail();
    } else {
      eng::Log::Error("Level editor: no level mail sender is set");
    }
  } else if (!Store().SetString(kSlotKey + std::to_string(selectedRecord), text)) {
    // The store has logged why; the slot keeps what it held.
    if (showMessage) ShowDataMessage("THE LEVEL DATA WAS NOT SAVED", kFailedMessageSeconds);
    currentEditMode = EditModes::Main;
    return false;
  }
  // Reached by both branches, but the mail caller passes false for showMessage. Its result is
  // known only when the server has replied, and it is then shown through ExportSucceeded or
  // ExportFailed.
  if (showMessage) {
    static const eng::Name kFinishExportData("FinishExportData");
    eng::SetActive(dataMessageObject, true);
    SetText(dataMessageText, "THE LEVEL DATA WAS SAVED");
    Invoke(kFinishExportData, kSavedMessageSeconds);
  }
  currentEditMode = EditModes::Main;
  return true;
}

void LevelEditor::FinishExportData() { eng::SetActive(dataMessageObject, false); }

// ---- reading the level text ----------------------------------------------------------

void LevelEditor::ImportData() {
  // Reads the working copy, not a slot, so the text must be in the store and the mode back to Main
  // before the call.
  if (currentEditMode != EditModes::Main) return;
  ImportDataNow(Store().GetString(kEditorLevelData, ""));
}

// ---- save slots and menus -------------------------------------------------------------

void LevelEditor::ShowLoadLevelMenu() {
  if (currentEditMode != EditModes::Main) return;
  // Done before the menu becomes visible, so its rows show the slots as they are now, including a
  // level saved since the menu was last open.
  RefreshLoadAndSaveMenus();
  // Has to be taken before the next line changes the mode. The guard above lets only Main through,
  // so closing the menu leads back to Main.
  previousMode = currentEditMode;
  currentEditMode = EditModes::LoadLevel;
  eng::SetActive(loadLevelMenu, true);
}

void LevelEditor::HideLoadLevelMenu() {
  currentEditMode = previousMode;
  eng::SetActive(loadLevelMenu, false);
}

void LevelEditor::ShowSaveLevelMenu() {
  if (currentEditMode != EditModes::Main) return;
  RefreshLoadAndSaveMenus();
  previousMode = currentEditMode;
  currentEditMode = EditModes::SaveLevel;
  eng::SetActive(saveLevelMenu, true);
}

void LevelEditor::HideSaveLevelMenu() {
  currentEditMode = previousMode;
  eng::SetActive(saveLevelMenu, false);
}

namespace {
// The slot number at the front of a label ("12) Cave"); nothing when there is none.
std::optional<int> LabelSlot(const std::string& label) {
  // For "12) Cave" the text before the bracket is "12", which gives slot 12. Without a bracket,
  // find returns npos and the whole label is parsed, so a plain "12" works too. A number outside 0
  // to kSlotCount - 1 counts as no slot.
  const std::optional<int> n = level_text::ParseInt(std::string_view(label).substr(0, label.find(')')));
  if (!n || *n < 0 || *n >= LevelEditor::kSlotCount) return std::nullopt;
  return n;
}
std::string SlotText(int slot) { return Store().GetString(kSlotKey + std::to_string(slot), ""); }
}  // namespace

// Replaces the level on screen with the one in the chosen row's slot. Each refusal comes before
// ClearData, so a bad row, a free slot or a damaged text closes the menu and leaves the current
// level as it was.
void LevelEditor::LoadLevelRequest(std::string newLevel) {
  const std::optional<int> slot = LabelSlot(newLevel);
  if (!slot) {
    eng::Log::Warning("Level editor: the row \"" + newLevel + "\" names no save slot");
    HideLoadLevelMenu();
    return;
  }
  // Whether a slot is free is the stored text's business, not the label's: a level may be
  // named "[EMPTY]".
  const std::string text = SlotText(*slot);
  if (text.empty()) {
    eng::Log::Info("Request to load [EMPTY] so skip");
    HideLoadLevelMenu();
    return;
  }
  // CheckLevelText returns an empty string when the text is a level, and otherwise the reason why
  // it is not.
  if (const std::string error = CheckLevelText(text); !error.empty()) {
    eng::Log::Warning("Level editor: slot " + std::to_string(*slot) + " does not hold a level: " + error);
    ShowDataMessage("THAT SLOT DOES NOT HOLD A LEVEL", kFailedMessageSeconds);
    HideLoadLevelMenu();
    return;
  }
  // The mode is still the one the menu set, and both ClearData and ImportData would return at once
  // in it.
  currentEditMode = EditModes::Main;
  ClearData(true);
  // Must follow ClearData(true), which empties this very key; in the other order ImportData would
  // have nothing to read.
  Store().SetString(kEditorLevelData, text);
  ImportData();
  // A text of another environment clears the stored copy and the slot on its way in; the
  // level on screen is still this slot's.
  Store().SetInt(kCurrentlyEditedLevel, *slot);
  Store().SetString(kEditorLevelData, text);
  currentEditMode = EditModes::Main;
  eng::SetActive(loadLevelMenu, false);
}

// Second step of saving: the slot is chosen and the name is asked for. currentEditMode is left
// alone, so the editor stays locked while the name box replaces the slot menu, and previousMode
// still holds the mode to return to. SubmitSaveDataRequest or HideNameSaveLevelMenu ends the step.
void LevelEditor::SaveDataRequest(int selectedSaveSlot) {
  if (selectedSaveSlot < 0 || selectedSaveSlot >= kSlotCount) {
    eng::Log::Warning("Level editor: there is no save slot " + std::to_string(selectedSaveSlot));
    return;
  }
  // The slot becomes the edited one only when the name is submitted: a cancel changes nothing.
  pendingSaveSlot_ = selectedSaveSlot;
  const std::string stored = SlotText(selectedSaveSlot);
  eng::SetActive(saveLevelMenu, false);
  eng::SetActive(nameSaveFileMenu, true);
  if (eng::HudTextInput* input = nameSaveFileText.Get()) {
    input->SetSelected(true);
    // Offers the name of the level that would be overwritten: a slot holding "Cave,..." fills in
    // "Cave". For a free slot the box keeps its content.
    if (!stored.empty()) input->SetValue(stored.substr(0, stored.find(',')));
  }
  SetText(currentLevelName, "Level: " + Store().GetString(kCurrentlyEditedLevelName, "[EMPTY]"));
}

void LevelEditor::SubmitSaveDataRequest(std::string fileName) {
  // Copied first, because HideNameSaveLevelMenu below sets pendingSaveSlot_ back to kNoRecord.
  const int slot = pendingSaveSlot_;
  std::string name = CleanLevelName(fileName);
  // Tested after cleaning, so a name of which nothing is left also becomes "No Name".
  if (name.empty()) name = "No Name";
  // Collect takes the level's name from this key, so it has to be stored before ExportData runs.
  Store().SetString(kCurrentlyEditedLevelName, name);
  SetText(currentLevelName, "Level: " + name);
  HideNameSaveLevelMenu();
  // Only now does the chosen slot become the edited one. With no pending slot the earlier one
  // stays, and if there is none either, ExportData returns without writing.
  if (slot != kNoRecord) Store().SetInt(kCurrentlyEditedLevel, slot);
  ExportData(true, Store().GetInt(kCurrentlyEditedLevel, kNoRecord), false);
}

void LevelEditor::HideNameSaveLevelMenu() {
  // Forgets the chosen slot, so that a later submit cannot write to a slot the user had cancelled.
  pendingSaveSlot_ = kNoRecord;
  eng::SetActive(nameSaveFileMenu, false);
  currentEditMode = previousMode;
}

// Saves straight over the slot being edited, under the name already in the store and without a
// menu. A level that has no slot yet is not saved.
void LevelEditor::SaveLevelRequest() {
  const int slot = Store().GetInt(kCurrentlyEditedLevel, kNoRecord);
  if (slot != kNoRecord) ExportData(true, slot, false);
}

void LevelEditor::MyExportData() { ExportData(true, Store().GetInt(kCurrentlyEditedLevel, kNoRecord), false); }

// Unlike the load and save menus, this one leaves the mode at Main, which StartImportData
// requires. That is also why HideImportDataMenu has no mode to restore.
void LevelEditor::ShowImportDataMenu() {
  if (currentEditMode != EditModes::Main) return;
  eng::SetActive(importDataMenu, true);
  if (eng::HudTextInput* input = importDataText.Get()) {
    input->SetValue("");
    input->SetSelected(true);
  }
}

void LevelEditor::HideImportDataMenu() { eng::SetActive(importDataMenu, false); }

void LevelEditor::StartImportData(std::string theData) {
  if (currentEditMode != EditModes::Main) return;
  if (!ReplaceLevel(theData)) return;  // the menu stays open for another try
  // Written only after ReplaceLevel has accepted the text, so a refused text does not become the
  // working copy. The order matters for accepted texts too: a change of environment on the way in
  // empties this key.
  Store().SetString(kEditorLevelData, theData);
  HideImportDataMenu();
}

void LevelEditor::GetPastedText(std::string newText) {
  if (currentEditMode != EditModes::Main) return;
  if (ReplaceLevel(newText)) Store().SetString(kEditorLevelData, newText);
}

void LevelEditor::ImportClipboardData() {
  if (currentEditMode != EditModes::Main) return;
  ReplaceLevel(eng::SystemServices::Current().ClipboardText());
}

void LevelEditor::ToggleSound() {
  if (Store().GetString(kEditorSound, "on") == "on") {
    if (eng::Camera* c = cameraWithSound.Get()) c->SetEnabled(true);
    if (eng::Camera* c = cameraWithOutSound.Get()) c->SetEnabled(false);
    SetText(soundButtontext, "Sound Off");
    if (eng::AudioListener* l = myListener.Get()) l->SetEnabled(false);
    Store().SetString(kEditorSound, "off");
  } else {
    if (eng::AudioListener* l = myListener.Get()) l->SetEnabled(true);
    SetText(soundButtontext, "Sound On");
    Store().SetString(kEditorSound, "on");
  }
}

// ---- level mail ---------------------------------------------------------------------------

void LevelEditor::ShowExportLevelMenu() {
  if (currentEditMode != EditModes::Main) return;
  // Only a level with a slot can be mailed, since the mail takes its text from there. Without one,
  // a message shows for 2 seconds and the mode stays Main, so editing goes on.
  if (Store().GetInt(kCurrentlyEditedLevel, kNoRecord) == kNoRecord) {
    static const eng::Name kHideEmailErrorMessage("HideEmailErrorMessage");
    eng::SetActive(emailErrorMessage, true);
    Invoke(kHideEmailErrorMessage, kEmailErrorSeconds);
    return;
  }
  previousMode = currentEditMode;
  currentEditMode = EditModes::ExportLevel;
  eng::SetActive(exportLevelMenu, true);
  if (eng::HudTextInput* email = exportLevelEmail.Get()) {
    // The address is remembered from the last mail, while the notes start empty each time because
    // they belong to a single mail.
    email->SetValue(Store().GetString(kUserEmail, ""));
    email->SetSelected(true);
  }
  if (eng::HudTextInput* notes = exportLevelNotes.Get()) notes->SetValue("");
}

// Checks the input, puts what the mail needs into the store and starts it. An empty address only
// logs and a malformed one shows a message; in both cases the menu stays open for a correction and
// nothing has been stored.
void LevelEditor::ExportLevelRequest() {
  const eng::HudTextInput* emailInput = exportLevelEmail.Get();
  const eng::HudTextInput* notesInput = exportLevelNotes.Get();
  const std::string email = emailInput ? emailInput->value : std::string();
  if (email.empty()) {
    eng::Log::Info("No email yet!");
    return;
  }
  if (!eng::IsMailAddress(email)) {
    // The address goes into the mail's headers: nothing is stored or sent until it is one.
    eng::Log::Info("Level mail: the address is not a mail address");
    ExportFailed("the address is not a mail address");
    return;
  }
  const int slot = Store().GetInt(kCurrentlyEditedLevel, kNoRecord);
  if (slot == kNoRecord) {
    eng::Log::Warning("Level editor: no save slot is being edited, so there is nothing to mail");
    return;
  }
  eng::SetActive(exportLevelMenu, false);
  // Address and notes have to be in the store before ExportData is called, because the mail's form
  // is built from there and not from the input boxes.
  Store().SetString(kUserEmail, email);
  // Cut to at most 2000 bytes before storing. The form applies the same cut again, which changes
  // nothing on text that is already short enough.
  Store().SetString(kUserNotes, Emailer::CappedNotes(notesInput ? notesInput->value : std::string()));
  // No "saved" message here: this call writes no slot, and the outcome of the mail arrives later.
  ExportData(false, slot, true);
}

void LevelEditor::HideExportLevelMenu() {
  // previousMode is shared by several menus. Without this test, a close request arriving when the
  // export menu is not open would set the mode to whatever an earlier menu had left there.
  if (currentEditMode != EditModes::ExportLevel) return;
  currentEditMode = previousMode;
  eng::SetActive(exportLevelMenu, false);
}

void LevelEditor::HideEmailErrorMessage() { eng::SetActive(emailErrorMessage, false); }

// Shows the text and has FinishExportData hide it after the given time. There is only one message
// box, so a new text replaces the one still on view.
void LevelEditor::ShowDataMessage(const std::string& text, float seconds) {
  static const eng::Name kFinishExportData("FinishExportData");
  eng::SetActive(dataMessageObject, true);
  SetText(dataMessageText, text);
  Invoke(kFinishExportData, seconds);
}

// Called by the mail routine once the server has answered, which can be many frames after the
// export menu was closed.
void LevelEditor::ExportSucceeded() { ShowDataMessage("Success! You'll get a response by email.", kSavedMessageSeconds); }

// Serves two callers: the mail routine, which passes its text already escaped, and
// ExportLevelRequest, which reports a malformed address before anything is sent. It changes
// neither the mode nor the menu.
void LevelEditor::ExportFailed(std::string errorMsg) {
  ShowDataMessage("Export failed. Error: " + errorMsg, kFailedMessageSeconds);
}

}  // namespace fk
