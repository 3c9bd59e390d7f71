/*
 * Holds one path node's four neighbour links, its editor labels and the flags that gate
 * connections. The link operations work on a Link, a row of member pointers from Links(), so one
 * routine serves all four directions. In the editor, SetMate fills a link from a picked object,
 * while SetLinkID stores just a number that EditorSetup later resolves to an object and component.
 * UpdateID renumbers the node and its links after a deletion. The gating flags are separate from
 * the links: they are indexed by the other node's id, and cutting a connection leaves the link
 * data alone.
 */
#include "enemies/transporter.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace fk {

namespace {

// The trigger's x offset matches the edge type: left end, middle, right end.
constexpr float kEdgeOffsetX = 0.5f;
constexpr const char* kSelectMateText = "SelectMate";
constexpr std::string_view kPlatformEdgeGroup = "platformEdgeGroup";
constexpr std::string_view kTransporterGroup = "transporterGroup";

}  // namespace

void Transporter::Describe(eng::ClassBuilder<Transporter>& c) {
  c.Field("id", &Transporter::id)
      .Field("edgeType", &Transporter::edgeType)
      .Field("climbSide", &Transporter::climbSide)
      .Field("edgeAbove", &Transporter::edgeAbove)
      .Field("edgeBelow", &Transporter::edgeBelow)
      .Field("edgeLeft", &Transporter::edgeLeft)
      .Field("edgeRight", &Transporter::edgeRight)
      .Field("edgeAboveScript", &Transporter::edgeAboveScript)
      .Field("edgeBelowScript", &Transporter::edgeBelowScript)
      .Field("edgeLeftScript", &Transporter::edgeLeftScript)
      .Field("edgeRightScript", &Transporter::edgeRightScript)
      .Field("edgeAboveID", &Transporter::edgeAboveID)
      .Field("edgeBelowID", &Transporter::edgeBelowID)
      .Field("edgeLeftID", &Transporter::edgeLeftID)
      .Field("edgeRightID", &Transporter::edgeRightID)
      .Field("myController", &Transporter::myController)
      .Field("myCollider", &Transporter::myCollider)
      .Field("transporterLight", &Transporter::transporterLight)
      .Field("referenceGroup", &Transporter::referenceGroup)
      .Field("mytext", &Transporter::mytext)
      .Field("textAbove", &Transporter::textAbove)
      .Field("textBelow", &Transporter::textBelow)
      .Field("textLeft", &Transporter::textLeft)
      .Field("textRight", &Transporter::textRight)
      .Method("DisableConnection", &Transporter::DisableConnection)
      .Method("EnableConnection", &Transporter::EnableConnection)
      .Method("FlipEdge", &Transporter::FlipEdge)
      .Method("SetID", &Transporter::SetID)
      .Method("UpdateID", &Transporter::UpdateID)
      .Method("SetMateAbove", &Transporter::SetMateAbove)
      .Method("SetMateBelow", &Transporter::SetMateBelow)
      .Method("SetMateLeft", &Transporter::SetMateLeft)
      .Method("SetMateRight", &Transporter::SetMateRight)
      .Method("StartAboveSelect", &Transporter::StartAboveSelect)
      .Method("StartBelowSelect", &Transporter::StartBelowSelect)
      .Method("StartLeftSelect", &Transporter::StartLeftSelect)
      .Method("StartRightSelect", &Transporter::StartRightSelect)
      .Method("SetEdgeToLeft", &Transporter::SetEdgeToLeft)
      .Method("SetEdgeToCenter", &Transporter::SetEdgeToCenter)
      .Method("SetEdgeToRight", &Transporter::SetEdgeToRight)
      .Method("SetEdgeAboveID", &Transporter::SetEdgeAboveID)
      .Method("SetEdgeBelowID", &Transporter::SetEdgeBelowID)
      .Method("SetEdgeLeftID", &Transporter::SetEdgeLeftID)
      .Method("SetEdgeRightID", &Transporter::SetEdgeRightID)
      .Method("EditorSetup", &Transporter::EditorSetup)
      .Method("HideReferenceItems", &Transporter::HideReferenceItems)
      .Method("DisableSprites", &Transporter::DisableSprites)
      .Method("EnableSprites", &Transporter::EnableSprites)
      .Method("DisableColliders", &Transporter::DisableColliders)
      .Method("EnableColliders", &Transporter::EnableColliders);
}

// The row order is fixed by Above(), Below(), Left() and Right(), which read indexes 0 to 3;
// moving a row would redirect them. The rows hold member pointers rather than addresses, so one
// static table serves all nodes, each applying it with this->*.
const std::array<Transporter::Link, 4>& Transporter::Links() {
  static const std::array<Link, 4> links{{
      {&Transporter::edgeAbove, &Transporter::edgeAboveScript, &Transporter::edgeAboveID, &Transporter::textAbove},
      {&Transporter::edgeBelow, &Transporter::edgeBelowScript, &Transporter::edgeBelowID, &Transporter::textBelow},
      {&Transporter::edgeLeft, &Transporter::edgeLeftScript, &Transporter::edgeLeftID, &Transporter::textLeft},
      {&Transporter::edgeRight, &Transporter::edgeRightScript, &Transporter::edgeRightID, &Transporter::textRight},
  }};
  return links;
}

void Transporter::OnCreate() { connectionDisabled_.fill(false); }

// ---- electricity gating ----------------------------------------------------------------------

void Transporter::DisableConnection(int theConnection) {
  // The check must come before the cast: -1 turned into size_t would be a huge index. The message
  // spells out 0 to 29, so it has to change along with kMaxNodes.
  if (theConnection < 0 || theConnection >= kMaxNodes) {
    eng::Log::Warning(Object().GetName() + ": cannot gate the link to node " + std::to_string(theConnection) +
                      " (path node ids run from 0 to 29)");
    return;
  }
  // Only this node's flag changes. The neighbour has its own array, so cutting both directions
  // takes a call on each node.
  connectionDisabled_[static_cast<size_t>(theConnection)] = true;
}

void Transporter::EnableConnection(int theConnection) {
  if (theConnection < 0 || theConnection >= kMaxNodes) {
    eng::Log::Warning(Object().GetName() + ": cannot gate the link to node " + std::to_string(theConnection) +
                      " (path node ids run from 0 to 29)");
    return;
  }
  connectionDisabled_[static_cast<size_t>(theConnection)] = false;
}

bool Transporter::ConnectionIsDisabled(int theConnection) const {
  // kNoLink (-1) also ends here and reads as open, so a false result does not prove that a link
  // exists.
  if (theConnection < 0 || theConnection >= kMaxNodes) return false;
  return connectionDisabled_[static_cast<size_t>(theConnection)];
}

// ---- mirroring ---------------------------------------------------------------------------------

void Transporter::FlipEdge() {
  // Object, component and id are swapped together so that each side still describes a single
  // neighbour. Negating the type turns a left end (-1) into a right end (1) and leaves a middle
  // (0) as it is; a second call restores everything.
  std::swap(edgeLeft, edgeRight);
  std::swap(edgeLeftScript, edgeRightScript);
  std::swap(edgeLeftID, edgeRightID);
  edgeType = -edgeType;
}

// ---- editor operations -------------------------------------------------------------------------

void Transporter::SetLabel(const eng::Ref<eng::TextMesh>& label, const std::string& text) {
  if (eng::TextMesh* mesh = label.Get()) mesh->text = text;
}

// The name is built from id, so this has to run after id changes. The node and its controller get
// the same name.
void Transporter::NameObjects() {
  const std::string name = NodeName(id);
  if (eng::SceneObject* controller = myController.Get()) controller->SetName(name);
  Object().SetName(name);
}

void Transporter::SetID(int newID) {
  if (referenceGroup) referenceGroup->SetActive(true);
  // Assigned first because the label, the names and the link loop below all read the new id.
  id = newID;
  SetLabel(mytext, std::to_string(id));
  NameObjects();
  // A link to the node itself is the editor's "no link".
  for (const Link& link : Links()) this->*link.linkId = id;
}

// Closes the gap left by deleting node idCheck. With idCheck 4, links to 2, 4, 7 and -1 become 2,
// -1, 6 and -1, and a node with id 9 becomes 8 and is renamed. The ids agree again only once every
// remaining node has had the same call.
void Transporter::UpdateID(int idCheck) {
  for (const Link& link : Links()) {
    int& linked = this->*link.linkId;
    if (linked == idCheck) {
      ClearLink(link);  // the deleted node: nothing may point at it any more
    } else if (linked > idCheck) {
      // Only the number shifts; the object and component references still point at the same
      // neighbour.
      --linked;
      SetLabel(this->*link.label, std::to_string(linked));
    }
  }
  if (id >= idCheck) {
    --id;
    SetLabel(mytext, std::to_string(id));
    NameObjects();
  }
}

void Transporter::ClearLink(const Link& link) {
  this->*link.object = nullptr;
  this->*link.script = nullptr;
  this->*link.linkId = kNoLink;
  SetLabel(this->*link.label, std::to_string(kNoLink));
}

void Transporter::SetMate(const Link& link, eng::ObjectRef myMate) {
  eng::SceneObject* mate = myMate.Get();
  // Picking the node's own controller is the way to remove a link. The null test comes first
  // because an unset controller would otherwise equal an empty pick and clear the link.
  if (mate != nullptr && mate == myController.Get()) {
    ClearLink(link);
    return;
  }
  // The pick is the neighbour's outer object, and the Transporter is searched for beneath it. An
  // empty pick and an object without a Transporter both give null and are refused below.
  Transporter* other = mate ? mate->GetComponentInChildren<Transporter>(true) : nullptr;
  if (other == nullptr) {
    eng::Log::Warning(Object().GetName() + ": the picked neighbour " + (mate ? mate->GetName() : std::string("(none)")) +
                      " is no path node; the link is left as it was");
    return;
  }
  this->*link.object = mate;
  this->*link.script = other;
  // The id is copied, so a later renumbering of the neighbour reaches this link only through
  // UpdateID.
  this->*link.linkId = other->id;
  SetLabel(this->*link.label, std::to_string(other->id));
}

void Transporter::SetMateAbove(eng::ObjectRef myMate) { SetMate(Above(), myMate); }
void Transporter::SetMateBelow(eng::ObjectRef myMate) { SetMate(Below(), myMate); }
void Transporter::SetMateLeft(eng::ObjectRef myMate) { SetMate(Left(), myMate); }
void Transporter::SetMateRight(eng::ObjectRef myMate) { SetMate(Right(), myMate); }

// These four change only the label, as a prompt; a successful SetMate call then replaces it with
// the neighbour's id.
void Transporter::StartAboveSelect() { SetLabel(textAbove, kSelectMateText); }
void Transporter::StartBelowSelect() { SetLabel(textBelow, kSelectMateText); }
void Transporter::StartLeftSelect() { SetLabel(textLeft, kSelectMateText); }
void Transporter::StartRightSelect() { SetLabel(textRight, kSelectMateText); }

void Transporter::SetEdge(int type) {
  edgeType = type;
  // Type -1 gives an x offset of -0.5, 0 gives 0 and 1 gives 0.5; y is untouched. The type is
  // stored even when there is no collider.
  if (eng::Collider* collider = myCollider.Get()) collider->offset.x = kEdgeOffsetX * static_cast<float>(type);
}

void Transporter::SetEdgeToLeft() { SetEdge(-1); }
void Transporter::SetEdgeToCenter() { SetEdge(0); }
void Transporter::SetEdgeToRight() { SetEdge(1); }

void Transporter::SetLinkID(const Link& link, int newID) {
  // A node's own id means "no link", as in SetID: giving node 5 the id 5 stores -1 and blanks the
  // label.
  if (newID == id) {
    SetLabel(this->*link.label, "");
    this->*link.linkId = kNoLink;
    this->*link.object = nullptr;
    return;
  }
  // Whether a node with this id exists is not checked. The object and component keep their old
  // values until EditorSetup finds the match.
  this->*link.linkId = newID;
  SetLabel(this->*link.label, std::to_string(newID));
}

void Transporter::SetEdgeAboveID(int newID) { SetLinkID(Above(), newID); }
void Transporter::SetEdgeBelowID(int newID) { SetLinkID(Below(), newID); }
void Transporter::SetEdgeLeftID(int newID) { SetLinkID(Left(), newID); }
void Transporter::SetEdgeRightID(int newID) { SetLinkID(Right(), newID); }

// Turns stored link ids into references by scanning the group's children. The reference items are
// shown and the collider is switched off even if the group is not found.
void Transporter::EditorSetup(bool isPlatformEdge) {
  if (referenceGroup) referenceGroup->SetActive(true);
  DisableColliders();
  eng::SceneObject* group = eng::Find(isPlatformEdge ? kPlatformEdgeGroup : kTransporterGroup);
  if (group == nullptr) return;
  for (int i = 0; i < group->ChildCount(); ++i) {
    eng::SceneObject* child = group->Child(i);
    Transporter* node = child->GetComponentInChildren<Transporter>(true);
    if (node == nullptr) continue;
    // All four links are compared without stopping at the first match, since several may name the
    // same node. A link whose id matches no child keeps its references.
    for (const Link& link : Links()) {
      if (this->*link.linkId == node->id) {
        // Stores the group's direct child, not the object holding the Transporter, in the same way
        // as SetMate keeps the picked outer object.
        this->*link.object = child;
        this->*link.script = node;
      }
    }
  }
}

void Transporter::HideReferenceItems() {
  if (referenceGroup) referenceGroup->SetActive(false);
}

void Transporter::DisableSprites() {
  // Only this one light object is switched; other renderers on the node are unaffected.
  if (transporterLight) transporterLight->SetActive(false);
}

void Transporter::EnableSprites() {
  if (transporterLight) transporterLight->SetActive(true);
}

void Transporter::DisableColliders() {
  if (eng::Collider* collider = myCollider.Get()) collider->SetEnabled(false);
}

void Transporter::EnableColliders() {
  if (eng::Collider* collider = myCollider.Get()) collider->SetEnabled(true);
}

}  // namespace fk
