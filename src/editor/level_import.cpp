// Reading the level text back into the editor scene: tiles, then every object from its
// template in edit state, in text order. A text read in part keeps what it built; pastes and
// loads are checked whole first, so that a text that is not a level changes nothing.

#include <cmath>

#include "editor/level_editor.h"
#include "enemies/ape.h"
#include "enemies/ape_edge_detector.h"
#include "enemies/glommer.h"
#include "enemies/sand_worm.h"
#include "enemies/space_cat.h"
#include "enemies/space_cat_parts.h"
#include "enemies/transporter.h"
#include "enemies/tunnel_controller.h"
#include "level_objects/electricity_controller.h"
#include "level_objects/lava_flow.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider.h"
#include "platform/store/store_module.h"

namespace fk {

namespace {

// Turns level text into objects in the editor scene, in two stages that pass errors along as
// strings, empty meaning success. ReplaceLevel has CheckLevelText judge the text without touching
// the scene, then clears the scene and calls ImportDataNow, which parses the text again and gives
// the records to Apply. Apply switches the environment before anything else in the scene, because
// the palette and the choice of later sections depend on it, then builds section by section. It
// stops at the first error or at a section the reader could not finish, and what stands by then
// stays.
constexpr const char* kCurrentlyEditedLevelName = "currentlyEditedLevelName";
// An upper bound, not a store size: it is combined by std::min with the size of the group at hand,
// so a shorter group lowers it.
constexpr size_t kSpawnSlots = 5;  // lava spouts, Glommers and sand worms

// Messages are matched by these strings rather than by a call, so a changed spelling still
// compiles and just stops reaching its handler.
const eng::Name kDisableColliders("DisableColliders");
const eng::Name kSetDirection("SetDirection");
const eng::Name kEditorSetup("EditorSetup");
const eng::Name kSetID("SetID");
const eng::Name kSetElectricityState("SetElectricityState");
const eng::Name kSetRightElectrode("SetRightElectrode");

// A missing label is passed over, so an import does not depend on the label being there.
void SetText(const eng::Ref<eng::HudLabel>& label, std::string text) {
  if (eng::HudLabel* l = label.Get()) l->text = std::move(text);
}

// The object's own component wins over one below it. The result is null when neither has one, and
// callers have to deal with that.
template <typename T>
T* OnOrBelow(eng::SceneObject& o) {
  if (T* c = o.GetComponent<T>()) return c;
  return o.GetComponentInChildren<T>(true);
}

// The whole position is read and written back so that y and z keep their values. An empty
// reference does nothing.
void SetLocalX(const eng::ObjectRef& ref, float x) {
  eng::SceneObject* o = ref.Get();
  if (!o) return;
  eng::Vector3 p = o->GetTransform().LocalPosition();
  p.x = x;
  o->GetTransform().SetLocalPosition(p);
}

// An object with no handler for the message is accepted here, unlike the direct SendMessage calls
// for food cans and barriers, which demand a receiver.
void Broadcast(eng::SceneObject& o, const eng::Name& message, const eng::Arg& arg = {}) {
  o.BroadcastMessage(message, arg, eng::SendOptions::DontRequireReceiver);
}

// The children are collected before the first message goes out, so a handler that adds or reorders
// children cannot shift the index in mid-loop.
void BroadcastOverChildren(const eng::ObjectRef& group, const eng::Name& message, const eng::Arg& arg) {
  eng::SceneObject* g = group.Get();
  if (!g) return;
  std::vector<eng::SceneObject*> children;
  for (int i = 0; i < g->ChildCount(); ++i) children.push_back(g->Child(i));
  for (eng::SceneObject* c : children) Broadcast(*c, message, arg);
}

bool PathNodeIdsFit(const level_text::Section<level_text::PathNodeRecord>& nodes) {
  // The range starts at kNoLink because a link may be absent. A node's own id may not be, hence
  // the extra test for a negative id below.
  auto fits = [](int id) { return id >= Transporter::kNoLink && id < Transporter::kMaxNodes; };
  for (const auto& n : nodes.records) {
    if (n.id < 0 || !fits(n.id) || !fits(n.edgeAboveID) || !fits(n.edgeBelowID) || !fits(n.edgeLeftID) ||
        !fits(n.edgeRightID)) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Drops commas and control bytes and cuts the name at kMaxNameLength characters, counted as UTF-8
// characters rather than bytes. Dropped bytes are skipped before the count, so they use up none of
// the limit.
std::string LevelEditor::CleanLevelName(std::string_view name) {
  std::string out;
  size_t characters = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    // Where char is signed, a byte above 0x7f would be negative, pass the test for below 0x20 and
    // be dropped, which would strip accented letters.
    const auto c = static_cast<unsigned char>(name[i]);
    if (c == ',' || c < 0x20 || c == 0x7f) continue;
    // UTF-8 continuation bytes have 10 as their top bits. An é is C3 A9: C3 masks to C0 and starts
    // a character, A9 masks to 80 and does not, so two bytes count as one.
    const bool startsCharacter = (c & 0xC0) != 0x80;
    // The cut waits for the start of the next character, so the last one kept still gets its
    // continuation bytes and is never split.
    if (startsCharacter && characters == kMaxNameLength) break;
    if (startsCharacter) ++characters;
    out.push_back(static_cast<char>(c));
  }
  return out;
}

// Returns the first reason to refuse the text, or an empty string. The limits here repeat those
// Apply enforces while building, so a change to one side needs the same change to the other.
std::string LevelEditor::CheckLevelText(std::string_view text) const {
  const level_text::ReadResult read = level_text::Read(text, currentEnvironment);
  if (read.error) return read.error->message;
  const level_text::LevelData& level = read.level;
  const std::optional<Environments> env = EnvironmentFromName(level.environmentToken.value_or(""));
  if (!env) return "the text names no environment";
  // Indexed by the enum value, so the order has to follow Environments. The palette is chosen by
  // the environment the text names, as the editor has not switched to it yet.
  const std::vector<std::string>* palettes[] = {&undergroundPlatformTiles, &canyonPlatformTiles, &junglePlatformTiles,
                                                &spaceshipPlatformTiles};
  const size_t platformSize = palettes[static_cast<int>(*env)]->size();
  for (const std::vector<int>* layer : {&level.platform, &level.cover}) {
    for (int v : *layer) {
      // Negative values pass, since painting treats them as empty cells. With a palette of 40
      // tiles, 39 is accepted and 40 refused. The cover layer uses the platform palette too.
      if (v >= static_cast<int>(platformSize)) return "a tile is beyond the environment's palette";
    }
  }
  for (const level_text::LavaCell& cell : level.lava) {
    if (cell.index >= static_cast<int>(lavaTiles.size())) return "a lava tile is beyond the lava palette";
  }
  struct Count {
    size_t count, limit;
    const char* what;
  };
  const size_t group = kGroupLimit;
  // Slot stores are limited by their own size, some by kSpawnSlots as well, while child groups
  // share kGroupLimit. The single ape matches the limit of 1 that Apply passes for it.
  const Count counts[] = {
      {level.lavaFlows.records.size(), std::min(kSpawnSlots, lavaFlowGroup.size()), "lava spouts"},
      {level.glommers.records.size(), std::min(kSpawnSlots, glommerGroup.size()), "Glommers"},
      {level.qtcs.records.size(), qtcGroup.size(), "food cans"},
      {level.portals.records.size(), portals.size(), "portals"},
      {level.sandworms.records.size(), std::min(kSpawnSlots, sandwormGroup.size()), "sand worms"},
      {level.tunnels.records.size(), group, "tunnel ends"},
      {level.apes.records.size(), 1, "apes"},
      {level.plantTraps.records.size(), group, "plant traps"},
      {level.vines.records.size(), group, "vines"},
      {level.edges.records.size(), group, "edge markers"},
      {level.cats.records.size(), group, "cats"},
      {level.electricity.records.size(), group, "barriers"},
      {level.switches.records.size(), group, "switches"},
      {level.computers.records.size(), group, "computers"},
      {level.transporters.records.size(), group, "transporter pads"},
  };
  for (const Count& c : counts) {
    if (c.count > c.limit) {
      return "more " + std::string(c.what) + " (" + std::to_string(c.count) + ") than a level holds (" +
             std::to_string(c.limit) + ")";
    }
  }
  if (!PathNodeIdsFit(level.edges) || !PathNodeIdsFit(level.transporters)) return "a path node id is out of range";
  // Tunnel ids count from 1 up to the number of ends in the text. With four ends, 1 to 4 are
  // accepted for an end and for its mate, while 0 or 5 is refused.
  for (const auto& t : level.tunnels.records) {
    const int n = static_cast<int>(level.tunnels.records.size());
    if (t.id < 1 || t.id > n || t.mateID < 1 || t.mateID > n) return "a tunnel id is out of range";
  }
  return {};
}

bool LevelEditor::ReplaceLevel(const std::string& text) {
  const std::string error = CheckLevelText(text);
  if (!error.empty()) {
    eng::Log::Warning("Level editor: the text is not a level and was not read: " + error);
    ShowDataMessage("THAT TEXT IS NOT A LEVEL", 2);
    return false;
  }
  // Clearing waits until the text has passed. Apply needs the emptied scene: children already in a
  // group count toward its limit, and worms go only into empty slots.
  ClearData(false);
  ImportDataNow(text);
  return true;
}

// Does no checking beforehand. A read error does not stop the build: the records read up to that
// point are applied and the error is logged afterwards. If Apply fails as well, its error is the
// one reported.
void LevelEditor::ImportDataNow(std::string allData) {
  const level_text::ReadResult read = level_text::Read(allData, currentEnvironment);
  std::string error = Apply(read.level);
  if (error.empty() && read.error) error = read.error->message + " (token " + std::to_string(read.error->token) + ")";
  if (!error.empty()) eng::Log::Warning("Level editor: the level text was read only in part: " + error);
}

// An empty result means no error in building, not that the whole text was used. A section cut
// short also returns empty, and ImportDataNow then reports the reader's own error.
std::string LevelEditor::Apply(const level_text::LevelData& level) {
  const std::string name = CleanLevelName(level.name);
  SetText(currentLevelName, "Level: " + name);
  eng::Prefs::Plain().SetString(kCurrentlyEditedLevelName, name);
  // With no environment in the text, just the name is taken over. Tiles and objects stay as they
  // are.
  if (!level.environmentToken) return {};
  SwitchEnvironments(*level.environmentToken);
  UpdateEnvironmentButtons();

  // Cells run column by column and the map starts at 1, 1. If kRows were 10, cell 23 would land at
  // x 3, y 4. Without a map the palette test still runs, so a bad entry is reported either way.
  auto paint = [&](const std::vector<int>& cells, const eng::Ref<eng::Tilemap>& map, const char* what) -> std::string {
    eng::Tilemap* m = map.Get();
    for (size_t i = 0; i < cells.size(); ++i) {
      const int v = cells[i];
      // A negative entry paints nothing and leaves the map cell as it was.
      if (v < 0) continue;
      if (v >= static_cast<int>(platformTiles.size())) {
        return std::string(what) + " cell " + std::to_string(i) + " names palette entry " + std::to_string(v) +
               ", beyond the palette";
      }
      if (m) m->SetTile({static_cast<int>(i) / level_text::kRows + 1, static_cast<int>(i) % level_text::kRows + 1, 0},
                        platformTiles[v]);
    }
    return {};
  };
  if (std::string e = paint(level.platform, platformTilemap, "platform"); !e.empty()) return e;
  eng::Tilemap* lavaMap = lavaTilemap.Get();
  for (size_t i = 0; i < level.lava.size(); ++i) {
    const level_text::LavaCell& cell = level.lava[i];
    if (cell.index < 0) continue;
    // Tested before the missing map is passed over, so a bad index is an error even when there is
    // nothing to paint on.
    if (cell.index >= static_cast<int>(lavaTiles.size())) {
      return "ground-lava cell " + std::to_string(i) + " names lava entry " + std::to_string(cell.index) +
             ", beyond the palette";
    }
    if (!lavaMap) continue;
    const int x = static_cast<int>(i) / level_text::kRows + 1, y = static_cast<int>(i) % level_text::kRows + 1;
    lavaMap->SetTile({x, y, 0}, lavaTiles[cell.index]);
    const int degrees = level_text::LavaRotationDegrees(cell.qz10, cell.qw10);
    // The turn goes on after SetTile has placed the tile. Zero is not written, which leaves the
    // cell as SetTile made it.
    if (degrees != 0) auto_tiling::SetLavaRotation(*lavaMap, x, y, degrees);
  }

  eng::Engine& engine = eng::Engine::Current();
  // A new object of a slot store, with no parent; an error text when it cannot be made.
  auto slotObject = [&](std::vector<eng::ObjectRef>& slots, size_t j, size_t limit, const eng::ObjectRef& prefab,
                        eng::Vector3 at, const char* what) -> std::string {
    // The smaller of the two bounds counts. With a limit of 5 and a store of 3, index 3 is refused
    // and the message names 3 slots.
    if (j >= std::min(limit, slots.size())) {
      return std::string("more ") + what + " than the editor's " + std::to_string(std::min(limit, slots.size())) +
             " slots";
    }
    eng::SceneObject* source = prefab.Get();
    if (!source) return std::string("no template for ") + what;
    eng::SceneObject* o = engine.Instantiate(source, at);
    // Makes the copy active whatever state its template is in.
    o->SetActive(true);
    o->GetTransform().SetLocalPosition(at);
    slots[j] = o;
    return {};
  };
  // A new child of an object group, within the group limit.
  std::string childError;
  // On failure the result is null and the reason is in childError. Success does not clear that
  // string, so it should be read only right after a null result.
  auto child = [&](const eng::ObjectRef& prefab, const eng::ObjectRef& group, eng::Vector3 at, size_t limit,
                   const char* what) -> eng::SceneObject* {
    eng::SceneObject* source = prefab.Get();
    eng::SceneObject* parent = group.Get();
    if (!source || !parent) {
      childError = std::string("no template or group for ") + what;
      return nullptr;
    }
    // Counts the children already in the group, not just those of this import. With a limit of 1,
    // an ape already there refuses the next.
    if (static_cast<size_t>(parent->ChildCount()) >= limit) {
      childError = std::string("more ") + what + " than a level holds (" + std::to_string(limit) + ")";
      return nullptr;
    }
    eng::SceneObject* o = engine.Instantiate(source, parent);
    o->SetActive(true);
    o->GetTransform().SetLocalPosition(at);
    return o;
  };

  // The script store runs parallel to the group, one index for both, and is written by index
  // below. It is grown when shorter and never shrunk.
  if (lavaFlowScript.size() < lavaFlowGroup.size()) lavaFlowScript.resize(lavaFlowGroup.size());
  for (size_t j = 0; j < level.lavaFlows.records.size(); ++j) {
    const auto& r = level.lavaFlows.records[j];
    // Every environment other than Underground takes the canyon template.
    const eng::ObjectRef& prefab = currentEnvironment == Environments::Underground ? lavaSpoutPrefab : lavaSpoutPrefabCanyon;
    if (std::string e = slotObject(lavaFlowGroup, j, kSpawnSlots, prefab, {r.x, r.y, 0}, "lava spouts"); !e.empty()) {
      return e;
    }
    eng::SceneObject* o = lavaFlowGroup[j].Get();
    LavaFlow* flow = OnOrBelow<LavaFlow>(*o);
    if (!flow) return "the lava spout template has no LavaFlow";
    lavaFlowScript[j] = flow;
    flow->editorMode = true;
    flow->flowDelay = r.flowDelay;
    flow->timeBetweenFlows = r.timeBetweenFlows;
    flow->flowDuration = r.flowDuration;
    flow->flowLength = r.flowLength;
    // The turn with its mouth offset, as the panel left it: the angle alone would move the mouth.
    flow->SetRotation(static_cast<int>(std::lround(r.rotation)));
    // Restarted last, once the timings, length and turn of the record are in place.
    flow->RestartLavaFlow();
  }
  // An unfinished section ends the build here: its records are already placed, and whatever
  // follows in the text was not reached by the reader.
  if (!level.lavaFlows.complete) return {};

  if (glommerScript.size() < glommerGroup.size()) glommerScript.resize(glommerGroup.size());
  for (size_t j = 0; j < level.glommers.records.size(); ++j) {
    const auto& r = level.glommers.records[j];
    if (std::string e = slotObject(glommerGroup, j, kSpawnSlots, glommerPrefab, {r.x, r.y, 0}, "Glommers"); !e.empty()) {
      return e;
    }
    fk::Glommer* g = glommerGroup[j].Get()->GetComponent<fk::Glommer>();
    if (!g) return "the Glommer template has no Glommer";
    glommerScript[j] = g;
    g->walkSpeed = r.walkSpeed;
    g->initialDirection = r.initialDirection;
    SetLocalX(g->rangeLeft, r.rangeLeft);
    SetLocalX(g->rangeRight, r.rangeRight);
    // UpdateGlommerCollider takes no argument, so the selection is moved to the new Glommer before
    // that call. The last one read stays selected.
    selectedGlommer = static_cast<int>(j);
    if (eng::BoxCollider* c = g->myBodyCollider.Get()) c->SetEnabled(false);
    if (eng::BoxCollider* c = g->myTriggerCollider.Get()) c->SetEnabled(false);
    UpdateGlommerCollider();
    // Comes after speed, direction and both range ends are set, so that initialization finds the
    // record's values.
    g->InitializeGlommer();
  }
  if (!level.glommers.complete) return {};

  for (size_t j = 0; j < level.qtcs.records.size(); ++j) {
    const auto& r = level.qtcs.records[j];
    if (std::string e = slotObject(qtcGroup, j, qtcGroup.size(), qtcPrefab, {r.x, r.y, 0}, "food cans"); !e.empty()) {
      return e;
    }
    qtcGroup[j].Get()->SendMessage(kDisableColliders, {}, eng::SendOptions::RequireReceiver);
  }
  if (!level.qtcs.complete) return {};
  // The cover comes after the food cans because sections are applied in text order. A text that
  // breaks off among the cans leaves the cover unpainted.
  if (std::string e = paint(level.cover, coverTilemap, "cover"); !e.empty()) return e;
  if (!level.coverComplete) return {};
  for (size_t j = 0; j < level.portals.records.size(); ++j) {
    const auto& r = level.portals.records[j];
    if (std::string e = slotObject(portals, j, portals.size(), portalPrefab, {r.x, r.y, 0}, "portals"); !e.empty()) {
      return e;
    }
    // Undoes the activation in slotObject: an imported portal keeps its slot and place but stays
    // inactive.
    portals[j].Get()->SetActive(false);
  }
  if (!level.portals.complete) return {};

  const size_t group = kGroupLimit;
  // Edge markers and transporter pads: ids, edge type and links as messages, then each node
  // resolves its links by id.
  auto pathNodes = [&](const level_text::Section<level_text::PathNodeRecord>& section, const eng::ObjectRef& prefab,
                       const eng::ObjectRef& parent, bool edges, const char* what) -> std::string {
    static const eng::Name kEdgeTo[] = {eng::Name("SetEdgeToLeft"), eng::Name("SetEdgeToCenter"), eng::Name("SetEdgeToRight")};
    // Matched by position with the links array below, so both have to keep the order above, below,
    // left, right.
    static const eng::Name kLinks[] = {eng::Name("SetEdgeAboveID"), eng::Name("SetEdgeBelowID"),
                                       eng::Name("SetEdgeLeftID"), eng::Name("SetEdgeRightID")};
    for (const auto& r : section.records) {
      eng::SceneObject* o = child(prefab, parent, r.position, group, what);
      if (!o) return childError;
      // Has to precede the link messages, because a link that is not sent relies on the state
      // SetID leaves behind.
      Broadcast(*o, kSetID, r.id);
      Broadcast(*o, kDisableColliders, r.edgeType);
      // The type is shifted by one to index the names: -1 gives SetEdgeToLeft, 0 SetEdgeToCenter,
      // 1 SetEdgeToRight. Other values send no edge message.
      if (r.edgeType >= -1 && r.edgeType <= 1) Broadcast(*o, kEdgeTo[r.edgeType + 1]);
      const int links[] = {r.edgeAboveID, r.edgeBelowID, r.edgeLeftID, r.edgeRightID};
      // A link to the node itself is "no link" as SetID left it: sent, it would come back as
      // -1 and the text would change in a round trip.
      for (int k = 0; k < 4; ++k) {
        if (links[k] != r.id) Broadcast(*o, kLinks[k], links[k]);
      }
    }
    // Setup waits until all nodes exist, since a link may name a node that comes later in the
    // text. It is skipped for an unfinished section, whose links could point to nodes never built.
    // The flag is true for edge markers and false for pads.
    if (section.complete) BroadcastOverChildren(parent, kEditorSetup, edges);
    return {};
  };

  switch (currentEnvironment) {
    case Environments::Underground:
      break;
    case Environments::Canyon: {
      if (sandwormScript.size() < sandwormGroup.size()) sandwormScript.resize(sandwormGroup.size());
      for (const auto& r : level.sandworms.records) {
        // Worms take the first empty slot instead of the record's index. With slots 0 and 1 taken,
        // the next worm goes into slot 2.
        size_t slot = 0;
        const size_t slots = std::min(kSpawnSlots, sandwormGroup.size());
        while (slot < slots && sandwormGroup[slot].Get()) ++slot;
        if (slot == slots) continue;  // every slot holds a worm: this record is passed over
        if (std::string e = slotObject(sandwormGroup, slot, kSpawnSlots, sandwormPrefab, r.position, "sand worms");
            !e.empty()) {
          return e;
        }
        selectedSandworm = static_cast<int>(slot);
        SandWorm* worm = OnOrBelow<SandWorm>(*sandwormGroup[slot].Get());
        if (!worm) return "the sand worm template has no SandWorm";
        sandwormScript[slot] = worm;
        worm->GoIdle();
        // The casts drop the fraction toward zero, so 3.7 becomes 3 and -3.7 becomes -3.
        worm->EditorSetup(static_cast<int>(r.walkRangeLeft), static_cast<int>(r.walkRangeRight));
        // Set again after GoIdle and EditorSetup, so the recorded place holds even if either of
        // them moves the worm.
        sandwormGroup[slot].Get()->GetTransform().SetLocalPosition(r.position);
      }
      if (!level.sandworms.complete) return {};
      for (const auto& r : level.tunnels.records) {
        eng::SceneObject* o = child(tunnelPrefab, tunnelGroup, r.position, group, "tunnel ends");
        if (!o) return childError;
        TunnelController* t = OnOrBelow<TunnelController>(*o);
        if (!t) return "the tunnel template has no TunnelController";
        t->id = r.id;
        t->mateID = r.mateID;
        SetLocalX(t->edgeRight, r.edgeRight);
        SetLocalX(t->edgeLeft, r.edgeLeft);
      }
      // Sent after the last end is built, because an end names its mate by id and the mate may
      // come later. An unfinished section gets no setup.
      if (level.tunnels.complete) BroadcastOverChildren(tunnelGroup, kEditorSetup, {});
      break;
    }
    case Environments::Jungle: {
      for (const auto& r : level.apes.records) {
        eng::SceneObject* o = child(apePrefab, apeGroup, r.position, 1, "apes");
        if (!o) return childError;
        Broadcast(*o, kDisableColliders, r.direction);
        Broadcast(*o, kSetDirection, r.direction);
        currentApe = o;
        currentApeScript = OnOrBelow<Ape>(*o);
        // The wake-up object is switched on and given the ape just built, so it does not keep a
        // reference to an earlier one.
        if (WakeUpApe* wake = wakeUpApeScript.Get()) {
          wake->Object().SetActive(true);
          wake->ape = currentApeScript;
        }
      }
      if (!level.apes.complete) return {};
      for (const auto& r : level.plantTraps.records) {
        if (!child(plantTrapPrefab, plantTrapGroup, r.position, group, "plant traps")) return childError;
      }
      if (!level.plantTraps.complete) return {};
      for (const auto& r : level.vines.records) {
        // Ordered by the digit in the name: for vine_3, '3' - '1' is 2, which picks vine3Prefab.
        const eng::ObjectRef* prefabs[] = {&vine1Prefab, &vine2Prefab, &vine3Prefab, &vine4Prefab};
        const int which = r.shortName.back() - '1';  // the reader took only vine_1 .. vine_4
        eng::SceneObject* o = child(*prefabs[which], vinesGroup, r.position, group, "vines");
        if (!o) return childError;
        o->GetTransform().SetLocalEulerAngles({0, 0, r.rotation});
      }
      if (!level.vines.complete) return {};
      if (std::string e = pathNodes(level.edges, platformEdgePrefab, platformEdgeGroup, true, "edge markers"); !e.empty()) {
        return e;
      }
      break;
    }
    case Environments::Spaceship: {
      for (const auto& r : level.cats.records) {
        eng::SceneObject* o = child(spaceCatPrefab, spaceCatGroup, r.position, group, "cats");
        if (!o) return childError;
        Broadcast(*o, kDisableColliders, r.direction);
        Broadcast(*o, kSetDirection, r.direction);
        currentSpaceCat = o;
        eng::Log::Info("Finding cat script now");
        currentSpaceCatScript = OnOrBelow<SpaceCat>(*o);
        // The cat answers no direction message: the stored facing is set here, or a save
        // after a load would lose it.
        if (SpaceCat* cat = currentSpaceCatScript.Get()) cat->initialDirection = r.direction;
      }
      // Done once after the loop, so the wake-up script gets the last cat read. It stands before
      // the completeness test, so a section cut short still hands over its cat.
      if (currentSpaceCatScript.Get()) {
        if (WakeUpCat* wake = wakeUpCatScript.Get()) wake->cat = currentSpaceCatScript;
      }
      if (!level.cats.complete) return {};
      for (const auto& r : level.electricity.records) {
        eng::SceneObject* o = child(electricityPrefab, electricityGroup, r.position, group, "barriers");
        if (!o) return childError;
        ElectricityController* e = o->GetComponent<ElectricityController>();
        // The loop below writes links 0 to 3 by index, so a shorter list is refused before
        // anything is stored. A template without the controller gives the same error.
        if (!e || e->electTranspMatches.size() < 4) return "the barrier template has fewer than four links";
        // The state travels as text. The record's own wording is sent when it has one, otherwise
        // "True" or "False" is made from the flag.
        o->SendMessage(kSetElectricityState, r.startOnText.empty() ? std::string(r.startOn ? "True" : "False") : r.startOnText,
                       eng::SendOptions::RequireReceiver);
        o->GetTransform().SetLocalEulerAngles({0, 0, r.rotation});
        o->SendMessage(kSetRightElectrode, static_cast<int>(r.rightElectrode), eng::SendOptions::RequireReceiver);
        // Placed again after the turn and the two messages, so the recorded position is what
        // remains.
        o->GetTransform().SetLocalPosition(r.position);
        for (size_t i = 0; i < 4; ++i) e->electTranspMatches[i] = r.links[i];
      }
      if (!level.electricity.complete) return {};
      // Both sections have the same record type and share one loop, with the address telling them
      // apart. If the switches are unfinished, the return below comes before any computer is
      // built.
      for (const auto* section : {&level.switches, &level.computers}) {
        const bool switches = section == &level.switches;
        for (const auto& r : section->records) {
          eng::SceneObject* o = switches ? child(switchPrefab, switchGroup, r.position, group, "switches")
                                         : child(computerPrefab, computerGroup, r.position, group, "computers");
          if (!o) return childError;
          Broadcast(*o, kDisableColliders);
        }
        if (!section->complete) return {};
      }
      // The last section of this environment, so no completeness test follows. For unfinished
      // pads, pathNodes itself leaves out the setup.
      if (std::string e = pathNodes(level.transporters, transporterPrefab, transporterGroup, false, "transporter pads");
          !e.empty()) {
        return e;
      }
      break;
    }
  }
  return {};
}

}  // namespace fk
