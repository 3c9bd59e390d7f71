// Test play inside the editor scene: the level is written, every placed object armed, the
// sections, side walls and player shown, and in the Jungle and the Spaceship the path graph built
// from the placed path nodes. Ending it clears the level and reads it back from the copy written
// at the start, so whatever play changed is gone.

#include <string>
#include <vector>

#include "editor/level_editor.h"
#include "enemies/ape.h"
#include "enemies/glommer.h"
#include "enemies/path_graph_component.h"
#include "enemies/sand_worm.h"
#include "enemies/space_cat.h"
#include "enemies/space_cat_parts.h"
#include "enemies/transporter.h"
#include "level_objects/electricity_controller.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/store/store_module.h"

namespace fk {

namespace {

// TestLevel reads this key straight after ExportData, so the record that kTestRecord names has to
// end up here. A missing key reads as an empty text and goes through the same check.
constexpr const char* kTestCopy = "slot-100";
// Written only once the test copy has passed CheckLevelText, so a refused test play leaves the
// previous text under this key.
constexpr const char* kEditorLevelData = "editorLevelData";
constexpr const char* kEditorSound = "editorSound";
constexpr float kFailedMessageSeconds = 2;
constexpr float kLavaRisePerStep = 0.035f;
constexpr int kAutoToggleTimer = 99;  // a link x above this is a barrier timer, not a link
// The z of a barrier link. With 2 the way back is gated as well; any other value gates only x to
// y.
constexpr int kBothWays = 2;
constexpr int kTopRow = 14;
constexpr int kBottomRow = 1;
constexpr int kLastColumn = 22;

const eng::Vector3 kPlayerStart{24, -4, 0};
const eng::Vector3 kTestCamera{24, 14, -10};
const eng::Vector3 kEditCamera{18, 13, -10};
const eng::Vector3 kLavaHome{22, -15, 0};
const eng::Vector3 kSpaceDoorHome{2, 29, 0};
const eng::Vector3 kSpaceDoorLeft{20, 29, 0};
const eng::Vector3 kSpaceDoorRight{40, 29, 0};
const eng::Color kOpaque{1, 1, 1, 1};

// Receivers are matched by these texts at run time. A handler renamed elsewhere still compiles,
// and where the send does not require a receiver the message is simply lost.
const eng::Name kEnableColliders("EnableColliders");
const eng::Name kDisableColliders("DisableColliders");
const eng::Name kHideReferenceItems("HideReferenceItems");
const eng::Name kDisableSprites("DisableSprites");
const eng::Name kEnableSprites("EnableSprites");
const eng::Name kPrepForTesting("PrepForTesting");
const eng::Name kFindLaser("FindLaser");
const eng::Name kPrepForGameTime("PrepForGameTime");
const eng::Name kPrepTunnelForGametime("PrepTunnelForGametime");
const eng::Name kOpenDoor("OpenDoor");
const eng::Name kResetFur("ResetFur");

eng::PlainStore& Store() { return eng::Prefs::Plain(); }

void SetText(const eng::Ref<eng::HudLabel>& label, std::string text) {
  if (eng::HudLabel* l = label.Get()) l->text = std::move(text);
}

void Enable(const eng::Ref<eng::Collider>& collider, bool enabled) {
  if (eng::Collider* c = collider.Get()) c->SetEnabled(enabled);
}

// The direct children in child order, empty for an unset group. The list is taken before the
// caller acts on it, so a handler that adds or moves children does not shift the walk. The
// pointers are raw: use them at once and do not keep them.
std::vector<eng::SceneObject*> Children(const eng::ObjectRef& group) {
  std::vector<eng::SceneObject*> out;
  if (eng::SceneObject* g = group.Get()) {
    for (int i = 0; i < g->ChildCount(); ++i) out.push_back(g->Child(i));
  }
  return out;
}

// A message to each child of a group (and, broadcast, to the child's descendants).
void ToChildren(const eng::ObjectRef& group, const eng::Name& message, const eng::Arg& arg, bool broadcast,
                eng::SendOptions options = eng::SendOptions::DontRequireReceiver) {
  // The group object itself gets nothing; only what hangs below it does.
  for (eng::SceneObject* child : Children(group)) {
    if (broadcast) {
      child->BroadcastMessage(message, arg, options);
    } else {
      child->SendMessage(message, arg, options);
    }
  }
}

// The object's own component wins over one further down. The search below passes true to take in
// inactive objects, unlike the node search in AddWayPointNodes.
template <typename T>
T* OnOrBelow(eng::SceneObject& o) {
  if (T* c = o.GetComponent<T>()) return c;
  return o.GetComponentInChildren<T>(true);
}

bool Empty(const eng::Tilemap& map, int x, int y) { return map.GetTile({x, y, 0}) == nullptr; }

}  // namespace

// ---- starting ------------------------------------------------------------------------------

void LevelEditor::TestLevel() {
  // A second start would export the level as play has changed it over the good copy, and would
  // save the test tints and view size as if they were the editor's.
  if (currentEditMode == EditModes::Testing) return;
  // The copy that the end of test play rebuilds from: a level that cannot be written, or whose
  // text would not read back, is not played, as the end would lose it.
  if (!ExportData(false, kTestRecord, false)) {
    ShowDataMessage("THE LEVEL COULD NOT BE WRITTEN FOR TEST PLAY", kFailedMessageSeconds);
    return;
  }
  // Read back from the store rather than kept from the export, so that the text checked is the
  // text the store really holds.
  const std::string text = Store().GetString(kTestCopy, "");
  if (const std::string error = CheckLevelText(text); !error.empty()) {
    eng::Log::Error("Level editor: the test copy does not read back (" + error + "); test play not started");
    ShowDataMessage("THE LEVEL COULD NOT BE WRITTEN FOR TEST PLAY", kFailedMessageSeconds);
    return;
  }
  // From here on there is no early return: each missing object is skipped and the method runs
  // through to the Testing mode.
  Store().SetString(kEditorLevelData, text);
  // Boss levels have rising lava; OnPhysicsStep moves it for as long as this flag is set.
  if (bossLevels) {
    eng::SetActive(lava, true);
    rising = true;
  }

  eng::SetActive(exitLevelButton, true);
  eng::SetActive(testPlayControls, true);
  eng::SetActive(clickableGridGroup, false);
  eng::SetActive(soundButton, true);
  // A setting that was never stored counts as on; any stored text other than "on" is off.
  const bool sound = Store().GetString(kEditorSound, "on") == "on";
  if (eng::AudioListener* l = myListener.Get()) l->SetEnabled(sound);
  SetText(soundButtontext, sound ? "Sound On" : "Sound Off");

  // Breakable markers leave the cover layer for the breakable one.
  if (eng::Tilemap* cover = coverTilemap.Get(); cover && auto_tiling::kBreakableMarker < platformTiles.size()) {
    const std::string& marker = platformTiles[auto_tiling::kBreakableMarker];
    for (int x = 0; x <= kLastColumn; ++x) {
      for (int y = 0; y <= kTopRow; ++y) {
        // The pointer belongs to the tilemap, so the comparison is finished before SetTile changes
        // the cell.
        const std::string* tile = cover->GetTile({x, y, 0});
        if (tile == nullptr || *tile != marker) continue;
        cover->SetTile({x, y, 0}, "");
        if (eng::Tilemap* breakable = breakableTilemap.Get()) breakable->SetTile({x, y, 0}, marker);
      }
    }
  }

  eng::SetActive(editorButtonGroup, false);
  eng::SetActive(referenceTilemap, false);
  eng::SetActive(glommerPanel, false);
  if (eng::SceneObject* p = player.Get()) {
    // Placed before it is activated, so whatever runs on activation already finds the player at
    // the start.
    p->GetTransform().SetPosition(kPlayerStart);
    p->SetActive(true);
  }

  // Five slots each for glommers and sandworms. The size checks allow shorter lists, and an unset
  // slot is passed over. A glommer's script must sit on the slot object itself, while a sandworm's
  // may be on a descendant.
  for (size_t slot = 0; slot < 5; ++slot) {
    if (slot < glommerGroup.size()) {
      if (eng::SceneObject* o = glommerGroup[slot].Get()) {
        if (fk::Glommer* g = o->GetComponent<fk::Glommer>()) g->BeginTestPlay(player);
      }
    }
    if (slot < sandwormGroup.size()) {
      if (eng::SceneObject* o = sandwormGroup[slot].Get()) {
        if (SandWorm* w = OnOrBelow<SandWorm>(*o)) w->BeginTestPlay(player);
      }
    }
  }
  for (const eng::ObjectRef& slot : qtcGroup) {
    if (eng::SceneObject* can = slot.Get()) can->SendMessage(kEnableColliders, {}, eng::SendOptions::RequireReceiver);
  }

  if (Ape* ape = currentApeScript.Get()) {
    ape->EnableColliders();
    const std::vector<eng::SceneObject*> edges = Children(platformEdgeGroup);
    // One entry per child of the edge group, in child order. A child without a Transporter leaves
    // its entry unset instead of shortening the list, so positions still match the children.
    ape->edgeScripts.assign(edges.size(), eng::Ref<Transporter>());
    for (size_t i = 0; i < edges.size(); ++i) {
      ape->edgeScripts[i] = OnOrBelow<Transporter>(*edges[i]);
      ape->PrepForTesting();
    }
  }
  // Falls back to the last computer in the group: of three, the third. This has to come before the
  // cats are prepared, because kPrepForTesting hands them currentComputer.
  if (!currentComputer.Get()) {
    const std::vector<eng::SceneObject*> computers = Children(computerGroup);
    if (!computers.empty()) currentComputer = computers.back();
  }
  ToChildren(plantTrapGroup, kEnableColliders, {}, false, eng::SendOptions::RequireReceiver);
  ToChildren(vinesGroup, kEnableColliders, {}, true);
  ToChildren(spaceCatGroup, kPrepForTesting, currentComputer, true);
  ToChildren(spaceCatGroup, kFindLaser, lasergroup, true);
  for (const eng::ObjectRef* group : {&electricityGroup, &switchGroup, &computerGroup}) {
    ToChildren(*group, kEnableColliders, {}, true);
  }
  // Sent whatever the environment is.
  for (const eng::ObjectRef* group : {&platformEdgeGroup, &transporterGroup}) {
    for (eng::SceneObject* node : Children(*group)) {
      node->BroadcastMessage(kEnableColliders, {}, eng::SendOptions::DontRequireReceiver);
      node->BroadcastMessage(kHideReferenceItems, {}, eng::SendOptions::DontRequireReceiver);
    }
  }

  // startSections and endSections hold three entries per environment, in enum order: an opening
  // index of 0 to 2 plus 3 times the environment. A Jungle level open at columns 20 to 22 of the
  // bottom row gives 2 + 6, so startSections[8] is shown. An index past the end of a list shows
  // nothing.
  const int bottom = OpeningIndex(kBottomRow), top = OpeningIndex(kTopRow);
  auto show = [](const std::vector<eng::ObjectRef>& sections, int index) {
    if (index >= 0 && static_cast<size_t>(index) < sections.size()) eng::SetActive(sections[static_cast<size_t>(index)], true);
  };
  switch (currentEnvironment) {
    case Environments::Underground:
      if (!bossLevels) eng::SetActive(sidesLayerUnderground, true);
      show(startSections, bottom);
      if (!bossLevels) show(endSections, top);
      break;
    case Environments::Canyon:
      eng::SetActive(sidesLayerCanyon, true);
      show(startSections, bottom + 3);
      show(endSections, top + 3);
      break;
    case Environments::Jungle:
      eng::SetActive(sidesLayerJungle, true);
      show(startSections, bottom + 6);
      AddPlatformEdgeWayPointNodes();
      break;
    case Environments::Spaceship: {
      eng::SetActive(sidesLayerSpaceship, true);
      show(startSections, bottom + 9);
      // The graph has to exist before GateElectricityLinks runs further down, since SetConnection
      // ignores a connection it cannot find.
      AddTransporterWayPointNodes();
      // Stays empty when no cat is placed; the switches and computers are still prepared, with an
      // empty reference.
      const eng::ObjectRef cat = currentSpaceCatScript.Get() ? eng::ObjectRef(&currentSpaceCatScript.Get()->Object())
                                                             : eng::ObjectRef();
      ToChildren(switchGroup, kPrepForGameTime, cat, true);
      ToChildren(computerGroup, kPrepForGameTime, cat, false);
      ToChildren(transporterGroup, kDisableSprites, {}, true);
      if (eng::SceneObject* door = spaceDoor.Get()) {
        door->SetActive(true);
        if (const eng::Tilemap* map = platformTilemap.Get()) {
          // One cell stands for each opening: column 10 is tested first and wins when both are
          // empty. If neither is empty the door stays where it is, which after an earlier test
          // play is kSpaceDoorHome.
          if (Empty(*map, 10, kTopRow)) {
            door->GetTransform().SetLocalPosition(kSpaceDoorLeft);
          } else if (Empty(*map, 22, kTopRow)) {
            door->GetTransform().SetLocalPosition(kSpaceDoorRight);
          }
        }
      }
      if (WakeUpCat* wake = wakeUpCatScript.Get()) {
        wake->Object().SetActive(true);
        if (SpaceCat* placed = currentSpaceCatScript.Get()) {
          eng::Log::Info("attaching cat script to wakeUp object");
          wake->cat = placed;
        }
      }
      break;
    }
  }
  ToChildren(tunnelGroup, kPrepTunnelForGametime, {}, true);

  for (const auto* collider : {&platformCollider, &lavaCollider, &coverCollider, &breakableCollider}) Enable(*collider, true);
  // Both tints are saved before they are overwritten below; ExitTestLevel puts them back.
  testPlatformTint_ = platformTilemap.Get() ? platformTilemap.Get()->GetColor() : kOpaque;
  testCoverTint_ = coverTilemap.Get() ? coverTilemap.Get()->GetColor() : kOpaque;
  if (eng::Tilemap* m = platformTilemap.Get()) m->SetColor(kOpaque);
  if (eng::Tilemap* m = coverTilemap.Get()) m->SetColor(kOpaque);
  if (eng::SceneObject* camera = myCamera.Get()) {
    camera->GetTransform().SetPosition(kTestCamera);
    // editViewSize_ also serves as the mark that the view was changed: ExitTestLevel restores it
    // only when it is above 0. A testPlayViewSize of 0 or less leaves the view alone.
    if (eng::Camera* view = camera->GetComponent<eng::Camera>(); view && testPlayViewSize > 0) {
      editViewSize_ = view->orthographicSize;
      view->orthographicSize = testPlayViewSize;
    }
  }
  // Set this late, so the messages sent above still arrive in the earlier mode. ExitTestLevel does
  // nothing until this is set.
  currentEditMode = EditModes::Testing;

  electricityScripts.clear();
  // A child without the controller on itself adds an empty reference, which GateElectricityLinks
  // skips.
  for (eng::SceneObject* barrier : Children(electricityGroup)) {
    electricityScripts.emplace_back(barrier->GetComponent<ElectricityController>());
  }
  GateElectricityLinks();
  if (eng::SceneObject* door = eng::Find("door")) door->SendMessage(kOpenDoor, {}, eng::SendOptions::RequireReceiver);
}

// Finds which of three gaps, each three cells wide, is free in a row: columns 1 to 3 give 0, 10 to
// 12 give 1, 20 to 22 give 2. The leftmost free gap wins. With no free gap, or no tilemap, the
// answer is the middle one, so the result is valid as an offset in any case.
int LevelEditor::OpeningIndex(int row) const {
  const eng::Tilemap* map = platformTilemap.Get();
  if (map == nullptr) return 1;
  auto open = [&](int from) { return Empty(*map, from, row) && Empty(*map, from + 1, row) && Empty(*map, from + 2, row); };
  if (open(1)) return 0;
  if (open(10)) return 1;
  if (open(20)) return 2;
  return 1;
}

// ---- the path graph --------------------------------------------------------------------------

void LevelEditor::AddPlatformEdgeWayPointNodes() { AddWayPointNodes(platformEdgeGroup, platformEdges); }
// Edges and transporters have separate node lists but share one graph, and both number their nodes
// from 0. Only one of the two may therefore fill the graph in a test play, which the environment
// switch in TestLevel ensures.
void LevelEditor::AddTransporterWayPointNodes() { AddWayPointNodes(transporterGroup, transporterEdges); }
void LevelEditor::UpdatePlatformWayPointNode(int updateNode) { UpdateWayPointNode(platformEdges, updateNode); }
void LevelEditor::UpdateTransporterWayPointNode(int updateNode) { UpdateWayPointNode(transporterEdges, updateNode); }

// A node's id is its position in the list, and the x and y of barrier links are looked up as these
// ids, so the order of the search matters. The graph is not emptied here; ExitTestLevel does that.
void LevelEditor::AddWayPointNodes(const eng::ObjectRef& group, std::vector<eng::Ref<Transporter>>& nodes) {
  nodes.clear();
  PathGraphComponent* holder = pathGraphScript.Get();
  eng::SceneObject* g = group.Get();
  if (holder == nullptr || g == nullptr) return;
  for (Transporter* node : g->GetComponentsInChildren<Transporter>(false)) nodes.emplace_back(node);
  eng::PathGraph& graph = *holder->Graph();
  // Two passes, because a link may point to a node later in the list: all nodes must be in the
  // graph before the first connection is made.
  for (size_t i = 0; i < nodes.size(); ++i) graph.AddNode(static_cast<int>(i), nodes[i].Get()->GetTransform().Position());
  for (size_t i = 0; i < nodes.size(); ++i) UpdateWayPointNode(nodes, static_cast<int>(i));
}

// Handles only the four links stored on this node; its neighbours' links are added by their own
// calls. An index outside the list is ignored.
void LevelEditor::UpdateWayPointNode(const std::vector<eng::Ref<Transporter>>& nodes, int updateNode) {
  PathGraphComponent* holder = pathGraphScript.Get();
  if (holder == nullptr || updateNode < 0 || static_cast<size_t>(updateNode) >= nodes.size()) return;
  const Transporter* node = nodes[static_cast<size_t>(updateNode)].Get();
  if (node == nullptr) return;
  // Links are matched by name, so a link reaches every node of that name and a name that no
  // node bears adds nothing.
  for (const eng::ObjectRef* link : {&node->edgeAbove, &node->edgeBelow, &node->edgeLeft, &node->edgeRight}) {
    const eng::SceneObject* linked = link->Get();
    if (linked == nullptr) continue;
    for (size_t j = 0; j < nodes.size(); ++j) {
      const Transporter* other = nodes[j].Get();
      if (other != nullptr && other->Object().GetName() == linked->GetName()) {
        holder->Graph()->AddConnection(updateNode, static_cast<int>(j), false, 1.0f);
      }
    }
  }
}

void LevelEditor::SetConnection(int from, int to, bool connectionOn) {
  PathGraphComponent* holder = pathGraphScript.Get();
  if (holder == nullptr) return;
  eng::PathGraph& graph = *holder->Graph();
  // A link may name a node the level does not hold (the link fields take any number, and
  // deletes renumber the nodes): there is nothing to gate.
  if (graph.FindConnection(from, to) == nullptr) return;
  if (connectionOn) {
    graph.EnableConnection(from, to);
  } else {
    graph.DisableConnection(from, to);
  }
}

// Each entry is (from, to, kind), cut to whole numbers. (3, 5, 2) switches 3 to 5 and 5 to 3, (3,
// 5, 1) only 3 to 5. An entry with equal ends, such as an unfilled (0, 0, 0), is skipped.
void LevelEditor::UpdateTransporterConnection(const std::vector<eng::Vector3>& nodeInfo, bool connectionOn) {
  for (const eng::Vector3& link : nodeInfo) {
    const int a = static_cast<int>(link.x), b = static_cast<int>(link.y);
    if (a == b) continue;
    SetConnection(a, b, connectionOn);
    if (static_cast<int>(link.z) == kBothWays) SetConnection(b, a, connectionOn);
  }
}

// A visible beam closes its links and a hidden one opens them: with the beam showing, (3, 5, 2)
// disables the connection in both directions. It relies on electricityScripts and the graph both
// being filled already.
void LevelEditor::GateElectricityLinks() {
  for (const eng::Ref<ElectricityController>& ref : electricityScripts) {
    ElectricityController* barrier = ref.Get();
    if (barrier == nullptr) continue;
    const eng::SceneObject* beam = barrier->electricityScaler.Get();
    // The beam's own active flag, not that of its parents, decides. A barrier with no beam object
    // counts as off.
    const bool showing = beam != nullptr && beam->ActiveSelf();
    // Play starts from what the barrier shows, whatever its switch state was while editing.
    barrier->electricityIsOn = showing;
    // A copy: the timer's start may not touch the list being walked.
    const std::vector<eng::Vector3> links = barrier->electTranspMatches;
    for (const eng::Vector3& link : links) {
      // 99 is still a node number; 100 starts the timer, and that entry then gates nothing.
      if (link.x > kAutoToggleTimer) {
        barrier->SetUpAutoToggle();
      } else if (link.x != link.y) {
        UpdateTransporterConnection({link}, !showing);
      }
    }
  }
}

// ---- every physics step ------------------------------------------------------------------------

void LevelEditor::OnPhysicsStep() {
  if (!rising) return;
  if (eng::SceneObject* l = lava.Get()) l->GetTransform().SetLocalPosition(l->GetTransform().LocalPosition() + eng::Vector3(0, kLavaRisePerStep, 0));
}

// ---- ending ----------------------------------------------------------------------------------

void LevelEditor::ExitTestLevel() {
  // Without this guard a stray call while editing would clear the level and replace it with the
  // copy from an earlier test play.
  if (currentEditMode != EditModes::Testing) return;
  // Stopped before the lava is sent home, so that no later step lifts it again.
  rising = false;
  if (eng::SceneObject* l = lava.Get()) {
    l->SetActive(false);
    l->GetTransform().SetPosition(kLavaHome);
  }
  for (const auto* collider : {&platformCollider, &lavaCollider, &coverCollider, &breakableCollider}) Enable(*collider, false);
  // Back in Main before the level is cleared and read in, so both run in editing mode rather than
  // in Testing.
  currentEditMode = EditModes::Main;
  if (eng::SceneObject* p = player.Get()) {
    p->GetTransform().SetLocalPosition(kPlayerStart);
    p->SendMessage(kResetFur, {}, eng::SendOptions::RequireReceiver);
  }
  eng::SetActive(exitLevelButton, false);
  eng::SetActive(testPlayControls, false);
  eng::SetActive(clickableGridGroup, true);
  eng::SetActive(soundButton, false);
  if (eng::Camera* c = cameraWithSound.Get()) c->SetEnabled(false);
  if (eng::Camera* c = cameraWithOutSound.Get()) c->SetEnabled(true);
  eng::SetActive(coverTilemapObject, true);
  eng::SetActive(breakableTilemapObject, true);
  if (eng::SceneObject* b = breakableTilemapObject.Get()) b->GetTransform().SetLocalScale({1, 1, 1});
  // Hides the whole of both lists, as nothing records which sections TestLevel showed.
  for (const auto* sections : {&startSections, &endSections}) {
    for (const eng::ObjectRef& section : *sections) eng::SetActive(section, false);
  }

  // Cleared first, so that the objects read back do not join the ones play has left behind.
  ClearData(false);
  ImportData();
  if (PathGraphComponent* holder = pathGraphScript.Get()) {
    eng::PathGraph& graph = *holder->Graph();
    // The ids are collected first because removing a node while walking Nodes() would change the
    // list under the loop.
    std::vector<int> ids;
    for (const eng::PathNode& node : graph.Nodes()) ids.push_back(node.id);
    for (int id : ids) graph.RemoveNode(id);
  }
  // These lists are indexed by the ids of the nodes just removed and refer to objects from before
  // the rebuild.
  platformEdges.clear();
  transporterEdges.clear();
  electricityScripts.clear();
  // Sent after ImportData so that it reaches the rebuilt objects, which are the ones the editor
  // goes on with.
  ToChildren(transporterGroup, kEnableSprites, {}, true);
  ToChildren(computerGroup, kDisableColliders, {}, true);
  ToChildren(switchGroup, kDisableColliders, {}, true);

  eng::SetActive(editorButtonGroup, true);
  eng::SetActive(referenceTilemap, true);
  for (const eng::ObjectRef* sides : {&sidesLayerUnderground, &sidesLayerCanyon, &sidesLayerJungle, &sidesLayerSpaceship}) {
    eng::SetActive(*sides, false);
  }
  if (eng::Tilemap* m = platformTilemap.Get()) m->SetColor(testPlatformTint_);
  if (eng::Tilemap* m = coverTilemap.Get()) m->SetColor(testCoverTint_);
  if (eng::SceneObject* camera = myCamera.Get()) {
    camera->GetTransform().SetLocalPosition(kEditCamera);
    if (eng::Camera* view = camera->GetComponent<eng::Camera>(); view && editViewSize_ > 0) {
      view->orthographicSize = editViewSize_;
      // Reset so that a later test play that leaves the view alone does not bring back an old
      // size.
      editViewSize_ = 0;
    }
  }
  if (eng::SceneObject* door = spaceDoor.Get()) {
    // The next test play moves the door only if it finds an opening, so it has to start from home
    // again.
    door->GetTransform().SetLocalPosition(kSpaceDoorHome);
    door->SetActive(false);
  }
}

}  // namespace fk
