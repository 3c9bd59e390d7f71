/*
 * Links tunnel ends into pairs for the level editor and tells a worm where its tunnel leads. Each
 * end stores its partner twice, as an object and as an id, and an unpaired end names itself in
 * both. Pairing starts at one end with SetMate, which messages the old and the new partner so that
 * they update their own side. The editor and game preparations switch the markers, label and
 * collider between the two modes.
 */
#include "enemies/tunnel_controller.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace fk {

namespace {
constexpr std::string_view kTunnelGroup = "TunnelGroup";
constexpr float kEdgeMove = 1;
const eng::Name kTunnelMate("TunnelMate");
// These messages arrive at the methods registered under the same names in Describe, so the
// spellings must stay equal.
const eng::Name kMateLost("MateLost");
const eng::Name kNewMate("NewMate");
const eng::Name kUpdateMate("UpdateMate");

// Searches below the given object as well, so a linked object may carry its controller on a child.
// A null object gives null.
TunnelController* TunnelOf(eng::SceneObject* o) { return o ? o->GetComponentInChildren<TunnelController>(true) : nullptr; }
}  // namespace

void TunnelController::Describe(eng::ClassBuilder<TunnelController>& c) {
  c.Field("id", &TunnelController::id)
      .Field("mateID", &TunnelController::mateID)
      .Field("tunnelMate", &TunnelController::tunnelMate)
      .Field("edgeLeft", &TunnelController::edgeLeft)
      .Field("edgeRight", &TunnelController::edgeRight)
      .Field("edgeLeftSprite", &TunnelController::edgeLeftSprite)
      .Field("edgeRightSprite", &TunnelController::edgeRightSprite)
      .Field("tunnelSprites", &TunnelController::tunnelSprites)
      .Field("myCollider", &TunnelController::myCollider)
      .Field("mytext", &TunnelController::mytext)
      .Method("ReturnMate", &TunnelController::ReturnMate)
      .Method("FlipTunnel", &TunnelController::FlipTunnel)
      .Method("PrepTunnelForEditor", &TunnelController::PrepTunnelForEditor)
      .Method("PrepTunnelForGametime", &TunnelController::PrepTunnelForGametime)
      .Method("EditorSetup", &TunnelController::EditorSetup)
      .Method("SetMate", &TunnelController::SetMate)
      .Method("NewMate", &TunnelController::NewMate)
      .Method("MateLost", &TunnelController::MateLost)
      .Method("UpdateID", &TunnelController::UpdateID)
      .Method("StartMateSelect", &TunnelController::StartMateSelect)
      .Method("RefreshText", &TunnelController::RefreshText)
      .Method("MoveRightRangeRight", &TunnelController::MoveRightRangeRight)
      .Method("MoveRightRangeLeft", &TunnelController::MoveRightRangeLeft)
      .Method("MoveLeftRangeRight", &TunnelController::MoveLeftRangeRight)
      .Method("MoveLeftRangeLeft", &TunnelController::MoveLeftRangeLeft)
      .Method("HideTunnelSprites", &TunnelController::HideTunnelSprites)
      .Method("AssignMate", &TunnelController::AssignMate)
      .Method("UpdateMate", &TunnelController::UpdateMate);
}

// An unpaired end shows its own number twice: id 3 without a partner reads "ID: 3" and "Mate: 3".
std::string TunnelController::LabelText() const {
  return "ID: " + std::to_string(id) + "\nMate: " + std::to_string(mateID);
}

void TunnelController::RefreshText() {
  if (eng::TextMesh* label = mytext.Get()) label->text = LabelText();
}

// The worm receives this end's tunnelMate by message. For an unpaired end that is the end's own
// object.
void TunnelController::ReturnMate(eng::ObjectRef wormObject) {
  if (eng::SceneObject* worm = wormObject.Get()) {
    worm->SendMessage(kTunnelMate, tunnelMate, eng::SendOptions::RequireReceiver);
  }
}

void TunnelController::FlipTunnel() {
  eng::SceneObject* left = edgeLeft.Get();
  eng::SceneObject* right = edgeRight.Get();
  // A swap needs both edges, so with one missing nothing moves. Local positions -3 and 5 become 5
  // and -3.
  if (left == nullptr || right == nullptr) return;
  const eng::Vector3 l = left->GetTransform().LocalPosition();
  left->GetTransform().SetLocalPosition(right->GetTransform().LocalPosition());
  right->GetTransform().SetLocalPosition(l);
}

void TunnelController::PrepTunnelForEditor(int newID) {
  eng::SetActive(tunnelSprites, true);
  eng::SetActive(edgeLeftSprite, true);
  eng::SetActive(edgeRightSprite, true);
  if (eng::Collider* collider = myCollider.Get()) collider->SetEnabled(false);
  if (eng::TextMesh* label = mytext.Get()) label->Object().SetActive(true);
  // A new end starts unpaired, as its own mate. The label is refreshed last because its text is
  // built from these ids.
  id = mateID = newID;
  tunnelMate = &Object();
  RefreshText();
}

void TunnelController::PrepTunnelForGametime() {
  eng::SetActive(edgeLeftSprite, false);
  eng::SetActive(edgeRightSprite, false);
  if (eng::TextMesh* label = mytext.Get()) label->Object().SetActive(false);
  if (eng::Collider* collider = myCollider.Get()) collider->SetEnabled(true);
}

// Rebuilds the object link from the stored mateID by searching the tunnel group. Without a match,
// or without the group, tunnelMate keeps its value.
void TunnelController::EditorSetup() {
  if (eng::Collider* collider = myCollider.Get()) collider->SetEnabled(false);
  if (eng::TextMesh* label = mytext.Get()) label->Object().SetActive(true);
  RefreshText();
  eng::SceneObject* group = eng::Find(kTunnelGroup);
  if (group == nullptr) return;
  for (int i = 0; i < group->ChildCount(); ++i) {
    eng::SceneObject* child = group->Child(i);
    if (TunnelController* end = TunnelOf(child); end != nullptr && end->id == mateID) tunnelMate = child;
  }
}

// Pairs this end with another and keeps three parties in step. If end 1 is paired with 2 and now
// takes 3, end 2 hears MateLost and becomes its own mate, end 3 hears NewMate and stores 1, and
// this end stores 3.
void TunnelController::SetMate(eng::ObjectRef newMate) {
  if (Paired()) {
    // The old partner must be told before the new one. When the same mate is picked again, the
    // reverse order would pair it and then unpair it.
    if (eng::SceneObject* old = tunnelMate.Get()) old->BroadcastMessage(kMateLost);
  }
  tunnelMate = newMate;
  eng::SceneObject* mate = newMate.Get();
  if (mate != nullptr) mate->BroadcastMessage(kNewMate, eng::ObjectRef(&Object()));
  if (TunnelController* end = TunnelOf(mate)) mateID = end->id;
  RefreshText();
}

// The receiving side of SetMate. It sends nothing back to the new mate, which keeps the two ends
// from messaging each other in a circle.
void TunnelController::NewMate(eng::ObjectRef newMate) {
  if (Paired()) {
    // A former partner that is also the new mate must not be told it was lost, or it would drop
    // the pair being made.
    if (eng::SceneObject* old = tunnelMate.Get(); old != nullptr && old != newMate.Get()) old->BroadcastMessage(kMateLost);
  }
  tunnelMate = newMate;
  if (TunnelController* end = TunnelOf(newMate.Get())) mateID = end->id;
  RefreshText();
}

void TunnelController::Unpair() {
  tunnelMate = &Object();
  mateID = id;
}

void TunnelController::MateLost() {
  Unpair();
  RefreshText();
}

// Closes the gap in the numbering left by idCheck. For idCheck 2, an end with id 4 and mate 3
// becomes 3 and 2, while an end with id 4 and mate 2 loses its partner and becomes 3 and 3.
void TunnelController::UpdateID(int idCheck) {
  // Judged before anything moves: an end whose mate id drops onto its own id is still paired.
  const bool keepsMate = Paired() && mateID != idCheck;
  if (id >= idCheck) --id;
  if (keepsMate) {
    if (mateID > idCheck) --mateID;
  } else {
    // Has to follow the change of id above, because Unpair copies id into mateID.
    Unpair();
  }
  RefreshText();
}

void TunnelController::StartMateSelect() {
  // Only the text changes; the prompt stays until the next RefreshText puts the ids back.
  if (eng::TextMesh* label = mytext.Get()) label->text = "Select\nmate";
}

void TunnelController::MoveEdge(const eng::ObjectRef& edge, float dx) {
  eng::SceneObject* e = edge.Get();
  if (e == nullptr) return;
  // Works on the world position, so a step of 1 is one world unit whatever the parent's scale or
  // mirroring.
  eng::Vector3 p = e->GetTransform().Position();
  p.x += dx;
  e->GetTransform().SetPosition(p);
}

void TunnelController::MoveRightRangeRight() { MoveEdge(edgeRight, kEdgeMove); }
void TunnelController::MoveRightRangeLeft() { MoveEdge(edgeRight, -kEdgeMove); }
void TunnelController::MoveLeftRangeRight() { MoveEdge(edgeLeft, kEdgeMove); }
void TunnelController::MoveLeftRangeLeft() { MoveEdge(edgeLeft, -kEdgeMove); }

void TunnelController::HideTunnelSprites() { eng::SetActive(tunnelSprites, false); }

// Sets the object link on both ends, here directly and on the mate through UpdateMate. Unlike
// SetMate, it leaves mateID and the label alone and sends no message to a former partner.
void TunnelController::AssignMate(eng::ObjectRef myMate) {
  if (eng::SceneObject* mate = myMate.Get()) {
    mate->SendMessage(kUpdateMate, eng::ObjectRef(&Object()), eng::SendOptions::RequireReceiver);
  }
  tunnelMate = myMate;
}

void TunnelController::UpdateMate(eng::ObjectRef myMate) { tunnelMate = myMate; }

}  // namespace fk
