#pragma once
// A path node: an edge marker at a platform's end or middle, or a SpaceCat transporter pad.
// Its id is its index among its group's children and equals its node id in the path graph;
// its four neighbour links are the graph's connections. Electricity cuts links through
// connectionDisabled, indexed by the other node's id.

#include <array>
#include <string>

#include "platform/core/component.h"
#include "platform/physics/collider.h"
#include "platform/render/text_mesh.h"

namespace fk {

class Transporter : public eng::Component {
  FK_COMPONENT(Transporter)
 public:
  static constexpr int kMaxNodes = 30;  // ids index connectionDisabled
  static constexpr int kNoLink = -1;

  // ---- fields as the scene sets them ----
  int id = 0;  // the marker's id in its level, >= 0; the links name it
  int edgeType = 0;  // -1 left end, 0 middle, 1 right end
  int climbSide = 1;  // -1 or 1: the side of a middle marker the older Ape climbs from
  eng::ObjectRef edgeAbove, edgeBelow, edgeLeft, edgeRight;
  eng::Ref<Transporter> edgeAboveScript, edgeBelowScript, edgeLeftScript, edgeRightScript;
  // Ids of the linked markers, or kNoLink; resolved into the refs above when the level is set up.
  int edgeAboveID = kNoLink, edgeBelowID = kNoLink, edgeLeftID = kNoLink, edgeRightID = kNoLink;
  eng::ObjectRef myController;
  eng::Ref<eng::Collider> myCollider;
  eng::ObjectRef transporterLight;
  eng::ObjectRef referenceGroup;
  eng::Ref<eng::TextMesh> mytext;
  eng::Ref<eng::TextMesh> textAbove, textBelow, textLeft, textRight;

  // ---- operations ----
  // Ids outside 0..29 have no flag: gating them is logged and ignored, and they read as open.
  void DisableConnection(int theConnection);
  void EnableConnection(int theConnection);
  bool ConnectionIsDisabled(int theConnection) const;
  void FlipEdge();

  // The level editor's operations.
  void SetID(int newID);
  void UpdateID(int idCheck);
  void SetMateAbove(eng::ObjectRef myMate);
  void SetMateBelow(eng::ObjectRef myMate);
  void SetMateLeft(eng::ObjectRef myMate);
  void SetMateRight(eng::ObjectRef myMate);
  void StartAboveSelect();
  void StartBelowSelect();
  void StartLeftSelect();
  void StartRightSelect();
  void SetEdgeToLeft();
  void SetEdgeToCenter();
  void SetEdgeToRight();
  void SetEdgeAboveID(int newID);
  void SetEdgeBelowID(int newID);
  void SetEdgeLeftID(int newID);
  void SetEdgeRightID(int newID);
  void EditorSetup(bool isPlatformEdge);
  void HideReferenceItems();
  void DisableSprites();
  void EnableSprites();
  void DisableColliders();
  void EnableColliders();

  // "Transporter" + id: the name of a node's object and of its controller object.
  static std::string NodeName(int nodeId) { return "Transporter" + std::to_string(nodeId); }

  void OnCreate() override;

 private:
  struct Link {
    eng::ObjectRef Transporter::*object;
    eng::Ref<Transporter> Transporter::*script;
    int Transporter::*linkId;
    eng::Ref<eng::TextMesh> Transporter::*label;
  };
  static const std::array<Link, 4>& Links();
  static const Link& Above() { return Links()[0]; }
  static const Link& Below() { return Links()[1]; }
  static const Link& Left() { return Links()[2]; }
  static const Link& Right() { return Links()[3]; }

  void ClearLink(const Link& link);  // no object, no component, id -1, label "-1"
  void SetMate(const Link& link, eng::ObjectRef myMate);
  void SetLinkID(const Link& link, int newID);
  void SetEdge(int type);
  void SetLabel(const eng::Ref<eng::TextMesh>& label, const std::string& text);
  void NameObjects();

  std::array<bool, kMaxNodes> connectionDisabled_{};
};

}  // namespace fk
