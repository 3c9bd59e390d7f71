// The object tools: a press on a cell selects the object of the tool's kind standing there and
// opens its panel, places a new one where none stands, or deletes it with Shift held.

#include <cmath>

#include "editor/level_editor.h"
#include "enemies/ape.h"
#include "enemies/ape_edge_detector.h"
#include "enemies/glommer.h"
#include "enemies/sand_worm.h"
#include "enemies/transporter.h"
#include "enemies/tunnel_controller.h"
#include "level_objects/electricity_controller.h"
#include "level_objects/lava_flow.h"
#include "level_objects/plant_trap.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"

namespace fk {
namespace {

// These names are sent as messages to placed objects, so the text has to match the method names
// that the receiving components register.
const eng::Name kDisableColliders("DisableColliders");
const eng::Name kSetID("SetID");
const eng::Name kUpdateID("UpdateID");
const eng::Name kPrepTunnelForEditor("PrepTunnelForEditor");

// A missing panel counts as closed, so the tools guarded by this check still work in a scene
// without that panel.
bool Active(const eng::ObjectRef& o) {
  const eng::SceneObject* s = o.Get();
  return s && s->ActiveSelf();
}

void Activate(const eng::ObjectRef& o) {
  if (eng::SceneObject* s = o.Get()) s->SetActive(true);
}

// Copies the children into a list of its own. The tools depend on this: deleting a tunnel end
// takes it out of the group in the middle of the loop, which would shift the indices of a direct
// walk. A missing group gives an empty list.
std::vector<eng::SceneObject*> ChildrenOf(const eng::ObjectRef& group) {
  std::vector<eng::SceneObject*> out;
  if (eng::SceneObject* g = group.Get()) {
    for (int i = 0; i < g->ChildCount(); ++i) out.push_back(g->Child(i));
  }
  return out;
}

// Compares the squared distance with 1e-10, so two points match when they are less than about
// 0.00001 apart. Objects kept in slots are found this way: only a press on the very cell they were
// placed from hits them.
bool Exact(const eng::Vector3& p, const eng::Vector3& a) {
  const float dx = p.x - a.x, dy = p.y - a.y, dz = p.z - a.z;
  return dx * dx + dy * dy + dz * dz < 1e-10f;
}

// ox - w <= A.x <= ox + w and oy + b <= A.y <= oy + t
bool Boxed(const eng::Vector3& o, const eng::Vector3& a, float w, float b, float t) {
  // The first point is the standing object and the second the pressed point; swapping them turns
  // the vertical range upside down. Points on the border count as hits.
  return o.x - w <= a.x && a.x <= o.x + w && o.y + b <= a.y && a.y <= o.y + t;
}

// Cells are two units wide and two high. X gives the middle of the column and Y the bottom of the
// row, so cell (3, 2) becomes (7, 4). Each tool then adds its own height offset.
float X(eng::Vector2 cell) { return 2 * std::round(cell.x) + 1; }
float Y(eng::Vector2 cell) { return 2 * std::round(cell.y); }

// Copies a template into the group, or to the top level when the group reference is empty. Returns
// null after a log line when the template is missing, so callers must test the result before
// storing it.
eng::SceneObject* Make(const eng::ObjectRef& prefab, eng::Vector3 at, const eng::ObjectRef& group, const char* what) {
  eng::SceneObject* source = prefab.Get();
  if (!source) {
    eng::Log::Error(std::string("Level editor: no template for ") + what);
    return nullptr;
  }
  eng::SceneObject* o = eng::Engine::Current().Instantiate(source, at, group.Get());
  // The copy is switched on in case the template is kept inactive. The position is then set once
  // more as a local one, so that under a group it is measured from the group's origin, as the
  // lookups by local position expect.
  o->SetActive(true);
  o->GetTransform().SetLocalPosition(at);
  return o;
}

// A group without a store limit still stops at the editor's group limit.
bool Full(const eng::ObjectRef& group) {
  // A missing group counts as full. Callers that got past this check can therefore use the group
  // without testing it again.
  const eng::SceneObject* g = group.Get();
  return !g || g->ChildCount() >= LevelEditor::kGroupLimit;
}

template <typename T>
T* OnOrBelow(eng::SceneObject& o) {
  // The object's own component wins over one further down, so templates may carry the script on
  // the root or on a child.
  if (T* c = o.GetComponent<T>()) return c;
  return o.GetComponentInChildren<T>(true);
}

}  // namespace

// Shared by the tools that keep their objects in a fixed list of slots: lava spouts, Glommers and
// sand worms. The slot number links three things, the object, its script in the parallel list and
// the selected index, so they must be changed together.
void LevelEditor::SelectSlot(std::vector<eng::ObjectRef>& slots, int& selected, const eng::ObjectRef& panel,
                             eng::Vector3 at, TileTypes kind) {
  // While the panel is open, presses are ignored, so the selection cannot change under the values
  // being edited.
  if (Active(panel)) return;
  const bool shift = Shift();
  bool matched = false;
  // At most the first five slots are used, even if the scene supplies a longer list. With fewer
  // slots the list's own size is the limit.
  const size_t count = std::min<size_t>(slots.size(), 5);
  for (size_t k = 0; k < count; ++k) {
    eng::SceneObject* o = slots[k].Get();
    if (!o || !Exact(o->GetTransform().LocalPosition(), at)) continue;
    matched = true;
    if (shift) {
      eng::Destroy(o);
      // Emptying the slot makes it free for the next placement; the search for a free slot below
      // looks for exactly this.
      slots[k] = eng::ObjectRef();
    } else {
      selected = static_cast<int>(k);
      if (kind == TileTypes::LavaFlow) ShowLavaFlowEditPanel();
      else if (kind == TileTypes::Glommer) ShowGlommerEditPanel();
      else ShowSandwormEditPanel();
    }
  }
  // With Shift held nothing is placed, so a delete press on an empty cell has no effect.
  if (matched || shift) return;
  size_t k = 0;
  while (k < count && slots[k].Get()) ++k;
  if (k == count) return;  // the store is full
  // The index has to be set before the panel opens and before UpdateGlommerCollider runs, because
  // that method finds its Glommer through selectedGlommer.
  selected = static_cast<int>(k);
  eng::SceneObject* o = nullptr;
  if (kind == TileTypes::LavaFlow) {
    // Lava spouts have two templates, chosen by the level's environment: one for Underground and
    // one for everything else.
    o = Make(currentEnvironment == Environments::Underground ? lavaSpoutPrefab : lavaSpoutPrefabCanyon, at, {},
             "lava spouts");
  } else if (kind == TileTypes::Glommer) {
    o = Make(glommerPrefab, at, {}, "Glommers");
  } else {
    o = Make(sandwormPrefab, at, {}, "sand worms");
  }
  if (!o) return;
  slots[k] = o;
  if (kind == TileTypes::LavaFlow) {
    // The script list may start shorter than the slot list. It is grown to the same length so that
    // index k is valid in both.
    if (lavaFlowScript.size() < slots.size()) lavaFlowScript.resize(slots.size());
    lavaFlowScript[k] = OnOrBelow<LavaFlow>(*o);
  } else if (kind == TileTypes::SandWorm) {
    if (sandwormScript.size() < slots.size()) sandwormScript.resize(slots.size());
    sandwormScript[k] = OnOrBelow<SandWorm>(*o);
  }
  if (kind == TileTypes::Glommer) {
    if (glommerScript.size() < slots.size()) glommerScript.resize(slots.size());
    // Looked up on the root only, unlike the two scripts above. Without the component an error is
    // logged, but the object stays in its slot and the panel still opens.
    fk::Glommer* g = o->GetComponent<fk::Glommer>();
    if (!g) {
      eng::Log::Error("Level editor: the Glommer template has no Glommer");
    } else {
      glommerScript[k] = g;
      // Both colliders are switched off while the Glommer stands in the editor. The trigger's size
      // is still worked out here from the range markers.
      if (eng::BoxCollider* c = g->myBodyCollider.Get()) c->SetEnabled(false);
      if (eng::BoxCollider* c = g->myTriggerCollider.Get()) c->SetEnabled(false);
      UpdateGlommerCollider();
    }
    ShowGlommerEditPanel();
  } else if (kind == TileTypes::LavaFlow) {
    ShowLavaFlowEditPanel();
  } else {
    ShowSandwormEditPanel();
  }
}

void LevelEditor::SelectLavaFlow(eng::Vector2 p) {
  SelectSlot(lavaFlowGroup, selectedLavaFlow, lavaFlowPanel, {X(p), Y(p), 0}, TileTypes::LavaFlow);
}
// Glommers and sand worms stand two units above the bottom of the pressed row. The same point
// serves for searching and placing, which the exact match in SelectSlot needs: a press on cell (3,
// 2) looks for and creates at (7, 6).
void LevelEditor::SelectGlommer(eng::Vector2 p) {
  SelectSlot(glommerGroup, selectedGlommer, glommerPanel, {X(p), Y(p) + 2, 0}, TileTypes::Glommer);
}
void LevelEditor::SelectSandworm(eng::Vector2 p) {
  SelectSlot(sandwormGroup, selectedSandworm, sandwormPanel, {X(p), Y(p) + 2, 0}, TileTypes::SandWorm);
}

// Food cans have no panel and no selection, so this tool only places and deletes. The first pass
// looks for a can on the cell, the second for a free slot; both have to see the whole list, since
// a can may stand behind an empty slot.
void LevelEditor::SelectQTC(eng::Vector2 p) {
  const eng::Vector3 at(X(p), Y(p) + 1, 0);
  const bool shift = Shift();
  for (eng::ObjectRef& slot : qtcGroup) {
    eng::SceneObject* o = slot.Get();
    if (!o || !Exact(o->GetTransform().LocalPosition(), at)) continue;
    if (shift) {
      eng::Destroy(o);
      slot = eng::ObjectRef();
    }
    return;  // a press on a can without Shift does nothing
  }
  if (shift) return;
  for (eng::ObjectRef& slot : qtcGroup) {
    // The first free slot is taken. When all of them are filled the loop ends and the press does
    // nothing.
    if (slot.Get()) continue;
    eng::SceneObject* o = Make(qtcPrefab, at, {}, "food cans");
    if (!o) return;
    slot = o;
    if (eng::BoxCollider* c = o->GetComponent<eng::BoxCollider>()) c->SetEnabled(false);
    return;
  }
}

void LevelEditor::AddPortal(eng::Vector2 p) {
  const eng::Vector3 at(X(p), Y(p) + 1, 0);
  // Deleting goes through all slots without stopping at the first hit, so several portals on one
  // spot would go together.
  if (Shift()) {
    for (eng::ObjectRef& slot : portals) {
      eng::SceneObject* o = slot.Get();
      if (o && Exact(o->GetTransform().Position(), at)) {
        eng::Destroy(o);
        slot = eng::ObjectRef();
      }
    }
    return;
  }
  // The list size stands for "no free slot". The scan runs to the end even after a free slot turns
  // up, because a later slot may already hold a portal on this cell. With slots empty, filled,
  // empty the new portal goes into the last one.
  size_t lastEmpty = portals.size();
  for (size_t k = 0; k < portals.size(); ++k) {
    eng::SceneObject* o = portals[k].Get();
    if (!o) lastEmpty = k;
    else if (Exact(o->GetTransform().Position(), at)) return;
  }
  if (lastEmpty == portals.size()) return;
  if (eng::SceneObject* o = Make(portalPrefab, at, {}, "portals")) portals[lastEmpty] = o;
}

// A press means one of two things here: choosing the mate for the selected end, when
// StartConnectTunnelRequest has set the flag, or the usual select, place and delete.
void LevelEditor::SelectTunnel(eng::Vector2 p) {
  const eng::Vector3 at(X(p), Y(p) + 2, 0);
  if (selectingTunnelMate) {
    // Cleared before the search, so a press that hits no tunnel end also leaves mate selection.
    // The selected end then simply gets no new mate.
    selectingTunnelMate = false;
    for (eng::SceneObject* o : ChildrenOf(tunnelGroup)) {
      // An end is placed at the row's bottom plus 1 while the press is tested at plus 2. An end
      // made in row 2 stands at y 5 and accepts tested heights 5 to 9, so presses in rows 2 and 3
      // hit it, and so do the columns on either side.
      if (Boxed(o->GetTransform().Position(), at, 2, 0, 4)) {
        ConnectTunnelToMate(o);
        break;
      }
    }
    return;
  }
  if (Active(tunnelPanel)) return;
  const bool shift = Shift();
  bool matched = false;
  for (eng::SceneObject* o : ChildrenOf(tunnelGroup)) {
    if (!Boxed(o->GetTransform().Position(), at, 2, 0, 4)) continue;
    matched = true;
    if (shift) {
      TunnelController* t = OnOrBelow<TunnelController>(*o);
      // The id is read before the end is destroyed, since the remaining ends need it to renumber.
      // Without a controller there is no id and no message is sent.
      const int id = t ? t->id : -1;
      o->SetParent(nullptr, true);  // out of the group before the others renumber
      eng::Destroy(o);
      if (t) tunnelGroup.Get()->BroadcastMessage(kUpdateID, id, eng::SendOptions::DontRequireReceiver);
    } else {
      // The loop does not stop at the first hit. If two ends overlap under the press, the later
      // child in the group stays selected.
      selectedTunnel = o;
      ShowTunnelEditPanel();
    }
  }
  if (matched || shift || Full(tunnelGroup)) return;
  eng::SceneObject* o = Make(tunnelPrefab, {X(p), Y(p) + 1, 0}, tunnelGroup, "tunnel ends");
  if (!o) return;
  // The child count already includes the new end, so the first end placed in an empty group is
  // sent 1.
  o->BroadcastMessage(kPrepTunnelForEditor, tunnelGroup.Get()->ChildCount(), eng::SendOptions::DontRequireReceiver);
  selectedTunnel = o;
  ShowTunnelEditPanel();
}

void LevelEditor::SelectApe(eng::Vector2 p) {
  if (Active(apePanel)) return;
  eng::SceneObject* group = apeGroup.Get();
  if (!group) return;
  // The level holds one Ape at most: one is created only in an empty group, and later presses deal
  // with child 0 alone.
  if (group->ChildCount() == 0) {
    eng::SceneObject* o = Make(apePrefab, {X(p), Y(p), 0}, apeGroup, "apes");
    if (!o) return;
    currentApe = o;
    Ape* ape = OnOrBelow<Ape>(*o);
    currentApeScript = ape;
    if (!ape) {
      eng::Log::Error("Level editor: the ape template has no Ape");
      return;
    }
    ape->DisableColliders();
    // The wake-up object is switched on and pointed at the new Ape, since a reference to an
    // earlier, deleted one would no longer resolve.
    if (WakeUpApe* wake = wakeUpApeScript.Get()) {
      wake->Object().SetActive(true);
      wake->ape = ape;
    }
    ShowApeEditPanel();
    return;
  }
  eng::SceneObject* first = group->Child(0);
  // The Ape is placed at the row's bottom, while the press is tested two units higher against a
  // box five units tall. An Ape in row 2 stands at y 4 and accepts 4 to 9, so rows 1 to 3 hit it.
  // A press elsewhere does nothing.
  if (!Boxed(first->GetTransform().Position(), {X(p), Y(p) + 2, 0}, 2, 0, 5)) return;
  if (Shift()) {
    eng::Destroy(first);
    return;
  }
  currentApe = first;
  currentApeScript = OnOrBelow<Ape>(*first);
  ShowApeEditPanel();
}

void LevelEditor::SelectPlantTrap(eng::Vector2 p) { SelectGroupMember(TileTypes::PlantTrap, p); }
void LevelEditor::SelectVine(eng::Vector2 p) { SelectGroupMember(TileTypes::Vines, p); }
void LevelEditor::SelectSpaceCat(eng::Vector2 p) { SelectGroupMember(TileTypes::SpaceCat, p); }
void LevelEditor::SelectElectricity(eng::Vector2 p) { SelectGroupMember(TileTypes::Electricity, p); }
void LevelEditor::SelectSwitch(eng::Vector2 p) { SelectGroupMember(TileTypes::Switches, p); }
void LevelEditor::SelectComputer(eng::Vector2 p) { SelectGroupMember(TileTypes::Computers, p); }

// Shared by the six tools whose objects live as children of a group. The table below supplies what
// differs between them, and the rest follows one path: find, then delete, create or select, then
// open the panel.
void LevelEditor::SelectGroupMember(TileTypes kind, eng::Vector2 p) {
  struct Tool {
    eng::ObjectRef* panel;
    eng::ObjectRef* group;
    eng::ObjectRef* current;
    eng::ObjectRef* prefab;
    // dy lifts the tested point above the row's bottom; w, b and t are the half width, bottom and
    // top passed to Boxed; newDy is the height at which a new object is placed.
    float dy, w, b, t, newDy;
    const char* what;
  };
  Tool tool{};
  switch (kind) {
    case TileTypes::PlantTrap: tool = {&plantTrapPanel, &plantTrapGroup, &currentPlantTrap, &plantTrapPrefab, 2, 2, 0, 5, 0, "plant traps"}; break;
    case TileTypes::Vines: tool = {&vinePanel, &vinesGroup, &currentVine, &vine1Prefab, 0, 2, -2, 2, 0, "vines"}; break;
    case TileTypes::SpaceCat: tool = {&spaceCatPanel, &spaceCatGroup, &currentSpaceCat, &spaceCatPrefab, -1, 2, -2, 2, -1, "SpaceCats"}; break;
    case TileTypes::Electricity: tool = {&electricityPanel, &electricityGroup, &currentElectricity, &electricityPrefab, 1, 2, -2, 2, 1, "electricity barriers"}; break;
    // With a half width of 0.25 a switch is hit only from its own column, since the next one is
    // two units away. One placed in row 2 stands at y 3 and accepts 3 to 7.25, which covers rows 2
    // to 4. Computers use the same numbers.
    case TileTypes::Switches: tool = {&switchPanel, &switchGroup, &currentSwitch, &switchPrefab, -1, 0.25f, 0, 4.25f, -1, "switches"}; break;
    case TileTypes::Computers: tool = {&computerPanel, &computerGroup, &currentComputer, &computerPrefab, -1, 0.25f, 0, 4.25f, -1, "computers"}; break;
    default: return;
  }
  // The group is tested before anything changes, so a refused press leaves the current object as
  // it was. After this the current reference is emptied, and it stays empty when the press deletes
  // or places nothing.
  if (Active(*tool.panel) || !tool.group->Get()) return;
  *tool.current = eng::ObjectRef();
  const eng::Vector3 at(X(p), Y(p) + tool.dy, 0);
  eng::SceneObject* found = nullptr;
  for (eng::SceneObject* o : ChildrenOf(*tool.group)) {
    // The first hit in child order wins, so with overlapping objects a Shift press deletes one at
    // a time.
    if (Boxed(o->GetTransform().LocalPosition(), at, tool.w, tool.b, tool.t)) {
      found = o;
      break;
    }
  }
  const bool shift = Shift();
  if (found && shift) {
    eng::Destroy(found);
    return;
  }
  if (!found) {
    if (shift || Full(*tool.group)) return;
    found = Make(*tool.prefab, {X(p), Y(p) + tool.newDy, 0}, *tool.group, tool.what);
    if (!found) return;
    *tool.current = found;
    if (kind == TileTypes::Electricity) {
      // The list is rebuilt from the group, which also drops the entries of deleted barriers.
      // Taking the last entry as the new barrier relies on a new child being added at the end of
      // the group.
      electricityScripts.clear();
      for (eng::SceneObject* o : ChildrenOf(electricityGroup)) electricityScripts.push_back(o->GetComponent<ElectricityController>());
      currentElectricityScript = electricityScripts.back();
      if (ElectricityController* e = currentElectricityScript.Get()) e->DisableColliders();
      else eng::Log::Error("Level editor: the barrier template has no ElectricityController");
    } else if (kind != TileTypes::PlantTrap) {
      found->BroadcastMessage(kDisableColliders, {}, eng::SendOptions::DontRequireReceiver);
    }
  } else {
    *tool.current = found;
    // The script reference has to follow the object, or the barrier panel would go on editing the
    // one selected before.
    if (kind == TileTypes::Electricity) currentElectricityScript = found->GetComponent<ElectricityController>();
  }
  switch (kind) {
    case TileTypes::PlantTrap:
      currentPlantTrapScript = OnOrBelow<PlantTrap>(*found);
      if (PlantTrap* trap = currentPlantTrapScript.Get()) trap->DisableColliders();
      else eng::Log::Error("Level editor: the plant trap template has no PlantTrap");
      ShowPlantTrapEditPanel();
      break;
    case TileTypes::Vines: ShowVineEditPanel(); break;
    case TileTypes::SpaceCat: ShowSpaceCatEditPanel(); break;
    case TileTypes::Electricity: ShowElectricityPanel(); break;
    case TileTypes::Switches: ShowSwitchesPanel(); break;
    // Only Computers can get here, since the first switch has already returned for kinds outside
    // the table. A new tool needs an entry in both switches.
    default: ShowComputerPanel(); break;
  }
}

void LevelEditor::SelectPlatformEdge(eng::Vector2 p) { SelectPathNode(NodeKind::PlatformEdge, p); }
void LevelEditor::SelectTransporter(eng::Vector2 p) { SelectPathNode(NodeKind::Transporter, p); }

// Platform edges and transporters share this code; the references at the top pick the panel,
// group, current node and mate flag for the kind. As with tunnels, a press either chooses a mate
// or selects, places or deletes a node.
void LevelEditor::SelectPathNode(NodeKind kind, eng::Vector2 p) {
  const bool edges = kind == NodeKind::PlatformEdge;
  const eng::ObjectRef& panel = edges ? platformEdgePanel : transporterPanel;
  const eng::ObjectRef& group = edges ? platformEdgeGroup : transporterGroup;
  eng::ObjectRef& current = edges ? currentPlatformEdge : currentTransporter;
  bool& selecting = edges ? selectingPlatformEdgeMate : selectingTransporterMate;
  // This test comes before the mate branch, so a mate can be chosen only while the panel is
  // hidden. ChooseConnection hides it for that reason.
  if (Active(panel) || !group.Get()) return;
  const eng::Vector3 at(X(p), Y(p) - 1, 0);
  if (selecting) {
    selecting = false;
    for (eng::SceneObject* o : ChildrenOf(group)) {
      // The node being linked must stay in the current reference until this point, as
      // ConnectToMate reads it from there. That is why the reference is emptied only after this
      // branch.
      if (Boxed(o->GetTransform().Position(), at, 2, 0, 4)) {
        ConnectToMate(kind, o);
        break;
      }
    }
    return;
  }
  current = eng::ObjectRef();
  eng::SceneObject* found = nullptr;
  for (eng::SceneObject* o : ChildrenOf(group)) {
    const eng::Vector3 q = o->GetTransform().LocalPosition();
    // A node placed from a cell is hit from that cell and its direct neighbours, as these lie at
    // most two units away on each axis.
    if (std::fabs(q.x - at.x) <= 2 && std::fabs(q.y - at.y) <= 2) {
      found = o;
      break;
    }
  }
  const bool shift = Shift();
  if (!found) {
    if (shift || Full(group)) return;
    found = Make(edges ? platformEdgePrefab : transporterPrefab, at, group, edges ? "edge markers" : "transporter pads");
    if (!found) return;
    current = found;
    found->BroadcastMessage(kDisableColliders, {}, eng::SendOptions::DontRequireReceiver);
    // The new node is already counted, so subtracting one gives ids from 0: the third node in the
    // group is sent 2.
    found->BroadcastMessage(kSetID, group.Get()->ChildCount() - 1, eng::SendOptions::DontRequireReceiver);
  } else if (shift) {
    // The component is looked up while the node is still whole, because its id has to go to the
    // remaining nodes. Without one they are not told to renumber.
    Transporter* node = OnOrBelow<Transporter>(*found);
    found->SetParent(nullptr, true);  // out of the group before the others renumber
    eng::Destroy(found);
    if (node) group.Get()->BroadcastMessage(kUpdateID, node->id, eng::SendOptions::DontRequireReceiver);
    return;
  } else {
    current = found;
  }
  if (edges) ShowPlatformEdgeEditPanel();
  else ShowTransporterEditPanel();
}

// ---- mate selection ----------------------------------------------------------------------

void LevelEditor::ChooseConnection(NodeKind kind, const char* link) {
  // Starts choosing a mate in one direction. It records the link's name, hides the panel and
  // returns to the main mode, so that the next press with the node tool reaches the mate branch of
  // SelectPathNode. The order of the names must match kLinks, since one index serves both.
  static const eng::Name kStart[] = {eng::Name("StartAboveSelect"), eng::Name("StartBelowSelect"),
                                     eng::Name("StartLeftSelect"), eng::Name("StartRightSelect")};
  static const char* const kLinks[] = {"above", "below", "left", "right"};
  const bool edges = kind == NodeKind::PlatformEdge;
  eng::SceneObject* node = (edges ? currentPlatformEdge : currentTransporter).Get();
  if (!node) return;  // the node was deleted or the level rebuilt
  (edges ? selectingPlatformEdgeMate : selectingTransporterMate) = true;
  currentEditMode = EditModes::Main;
  (edges ? platformEdgeToMate : transporterToMate) = link;
  if (eng::SceneObject* panel = (edges ? platformEdgePanel : transporterPanel).Get()) panel->SetActive(false);
  for (int i = 0; i < 4; ++i) {
    // The string view makes this a comparison of text rather than of pointers. A name outside the
    // four sends no message.
    if (std::string_view(kLinks[i]) == link) node->SendMessage(kStart[i], {}, eng::SendOptions::DontRequireReceiver);
  }
}

void LevelEditor::ChoosePlatformEdgeConnectionAbove() { ChooseConnection(NodeKind::PlatformEdge, "above"); }
void LevelEditor::ChoosePlatformEdgeConnectionBelow() { ChooseConnection(NodeKind::PlatformEdge, "below"); }
void LevelEditor::ChoosePlatformEdgeConnectionLeft() { ChooseConnection(NodeKind::PlatformEdge, "left"); }
void LevelEditor::ChoosePlatformEdgeConnectionRight() { ChooseConnection(NodeKind::PlatformEdge, "right"); }
void LevelEditor::ChooseTransporterConnectionAbove() { ChooseConnection(NodeKind::Transporter, "above"); }
void LevelEditor::ChooseTransporterConnectionBelow() { ChooseConnection(NodeKind::Transporter, "below"); }
void LevelEditor::ChooseTransporterConnectionLeft() { ChooseConnection(NodeKind::Transporter, "left"); }
void LevelEditor::ChooseTransporterConnectionRight() { ChooseConnection(NodeKind::Transporter, "right"); }

void LevelEditor::ConnectToMate(NodeKind kind, const eng::ObjectRef& mate) {
  // Same order as kLinks again: index 2 is "left" in both lists, so it sends SetMateLeft. The link
  // name is the one left behind by ChooseConnection.
  static const eng::Name kSetMate[] = {eng::Name("SetMateAbove"), eng::Name("SetMateBelow"), eng::Name("SetMateLeft"),
                                       eng::Name("SetMateRight")};
  static const char* const kLinks[] = {"above", "below", "left", "right"};
  const bool edges = kind == NodeKind::PlatformEdge;
  eng::SceneObject* node = (edges ? currentPlatformEdge : currentTransporter).Get();
  // Either side may have gone since the link was started; then nothing is sent and the existing
  // links stay as they are.
  if (!node || !mate.Get()) return;
  const std::string& link = edges ? platformEdgeToMate : transporterToMate;
  for (int i = 0; i < 4; ++i) {
    if (link == kLinks[i]) node->SendMessage(kSetMate[i], mate, eng::SendOptions::DontRequireReceiver);
  }
}

void LevelEditor::ConnectPlatformEdgeToMate(eng::ObjectRef thePlatformEdge) {
  ConnectToMate(NodeKind::PlatformEdge, thePlatformEdge);
}
void LevelEditor::ConnectTransporterToMate(eng::ObjectRef theTransporter) {
  ConnectToMate(NodeKind::Transporter, theTransporter);
}

// Hides the panel as well as setting the flag. SelectTunnel handles the mate press first, and
// selectedTunnel has to keep naming the end that asked until ConnectTunnelToMate has run.
void LevelEditor::StartConnectTunnelRequest() {
  static const eng::Name kStartMateSelect("StartMateSelect");
  eng::SceneObject* end = selectedTunnel.Get();
  if (!end) return;
  selectingTunnelMate = true;
  if (eng::SceneObject* panel = tunnelPanel.Get()) panel->SetActive(false);
  currentEditMode = EditModes::Main;
  end->BroadcastMessage(kStartMateSelect, {}, eng::SendOptions::DontRequireReceiver);
}

void LevelEditor::ConnectTunnelToMate(eng::ObjectRef tunnelMate) {
  static const eng::Name kSetMate("SetMate");
  eng::SceneObject* end = selectedTunnel.Get();
  if (!end || !tunnelMate.Get()) return;
  eng::Log::Info("Connect to mate now");
  end->BroadcastMessage(kSetMate, tunnelMate, eng::SendOptions::DontRequireReceiver);
}

// ---- opening the panels -----------------------------------------------------------------

void LevelEditor::ShowTunnelEditPanel() {
  // The tunnel and Ape panels also change the edit mode when they open. The one-line methods below
  // only activate their panel and leave the mode alone.
  Activate(tunnelPanel);
  currentEditMode = EditModes::EditTunnel;
}
void LevelEditor::ShowApeEditPanel() {
  Activate(apePanel);
  currentEditMode = EditModes::EditApe;
}
void LevelEditor::ShowPlantTrapEditPanel() { Activate(plantTrapPanel); }
void LevelEditor::ShowVineEditPanel() { Activate(vinePanel); }
void LevelEditor::ShowSpaceCatEditPanel() { Activate(spaceCatPanel); }
void LevelEditor::ShowSwitchesPanel() { Activate(switchPanel); }
void LevelEditor::ShowComputerPanel() { Activate(computerPanel); }

// The mode returns to Main even when the panel is missing, so closing cannot leave the editor
// stuck in an edit mode.
void LevelEditor::HidePanel(const eng::ObjectRef& panel) {
  if (eng::SceneObject* p = panel.Get()) p->SetActive(false);
  currentEditMode = EditModes::Main;
}
void LevelEditor::HideLavaFlowEditPanel() {
  HidePanel(lavaFlowPanel);
  // A negative selection turns into a very large number in this cast, so the single comparison
  // below rejects it together with indices past the end.
  const auto k = static_cast<size_t>(selectedLavaFlow);
  if (k < lavaFlowScript.size()) {
    // Closing the panel also ends the flow of the selected spout; the other spouts are not
    // touched.
    if (LavaFlow* flow = lavaFlowScript[k].Get()) flow->EditorEndFlow();
  }
}
void LevelEditor::HideGlommerEditPanel() { HidePanel(glommerPanel); }
void LevelEditor::HideSandwormEditPanel() { HidePanel(sandwormPanel); }
void LevelEditor::HideTunnelEditPanel() { HidePanel(tunnelPanel); }
void LevelEditor::HideApeEditPanel() { HidePanel(apePanel); }
void LevelEditor::HidePlantTrapEditPanel() { HidePanel(plantTrapPanel); }
void LevelEditor::HideVineEditPanel() { HidePanel(vinePanel); }
void LevelEditor::HidePlatformEdgeEditPanel() { HidePanel(platformEdgePanel); }
void LevelEditor::HideSpaceCatEditPanel() { HidePanel(spaceCatPanel); }
void LevelEditor::HideElectricityPanel() { HidePanel(electricityPanel); }
void LevelEditor::HideSwitchesPanel() { HidePanel(switchPanel); }
void LevelEditor::HideComputerPanel() { HidePanel(computerPanel); }
void LevelEditor::HideTransporterEditPanel() { HidePanel(transporterPanel); }

// Fits the trigger of the selected Glommer to its range markers. It does nothing when the
// selection, a marker or the trigger is missing, so it can be called at any time.
void LevelEditor::UpdateGlommerCollider() {
  if (selectedGlommer < 0 || static_cast<size_t>(selectedGlommer) >= glommerScript.size()) return;
  fk::Glommer* g = glommerScript[static_cast<size_t>(selectedGlommer)].Get();
  if (!g) return;
  const eng::SceneObject* left = g->rangeLeft.Get();
  const eng::SceneObject* right = g->rangeRight.Get();
  eng::BoxCollider* trigger = g->myTriggerCollider.Get();
  if (!left || !right || !trigger) return;
  const float l = left->GetTransform().LocalPosition().x, r = right->GetTransform().LocalPosition().x;
  // Three units are added beyond each marker, and the box is centred between the two. Markers at
  // -2 and 6 give a width of 14 and an offset of 2, so the trigger reaches from -5 to 9.
  trigger->size.x = r - l + 6;
  trigger->offset.x = l + (r - l) * 0.5f;
}

}  // namespace fk
