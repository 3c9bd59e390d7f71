#pragma once
// A tunnel end. It knows its mate (itself when unpaired) and answers a worm's "ReturnMate";
// the level editor numbers, pairs and renumbers the ends.

#include <string>

#include "platform/core/component.h"
#include "platform/physics/collider.h"
#include "platform/render/text_mesh.h"

namespace fk {

class TunnelController : public eng::Component {
  FK_COMPONENT(TunnelController)
 public:
  int id = -1;  // the tunnel end's id in its level, -1 before the level sets it
  int mateID = -1;  // equal to id when unpaired
  eng::ObjectRef tunnelMate;  // this object when unpaired
  eng::ObjectRef edgeLeft, edgeRight;
  eng::ObjectRef edgeLeftSprite, edgeRightSprite;
  eng::ObjectRef tunnelSprites;
  eng::Ref<eng::Collider> myCollider;
  eng::Ref<eng::TextMesh> mytext;

  void ReturnMate(eng::ObjectRef wormObject);
  void FlipTunnel();
  void PrepTunnelForEditor(int newID);
  void PrepTunnelForGametime();
  void EditorSetup();
  void SetMate(eng::ObjectRef newMate);
  void NewMate(eng::ObjectRef newMate);
  void MateLost();
  void UpdateID(int idCheck);
  void StartMateSelect();
  void RefreshText();
  void MoveRightRangeRight();
  void MoveRightRangeLeft();
  void MoveLeftRangeRight();
  void MoveLeftRangeLeft();
  void HideTunnelSprites();
  void AssignMate(eng::ObjectRef myMate);
  void UpdateMate(eng::ObjectRef myMate);

  bool Paired() const { return mateID != id; }
  // "ID: 3\nMate: 5".
  std::string LabelText() const;

 private:
  void Unpair();
  void MoveEdge(const eng::ObjectRef& edge, float dx);
};

}  // namespace fk
