#pragma once
// The scene's path graph: the component on a segment's (or the editor's) "pathGraph" object.
// It owns an eng::PathGraph, runs its searches once per frame on the game clock, and when it
// starts builds the graph from the path nodes under nodeGroup (one node per path node at its
// world position at that moment, so after the segment has been mirrored; one enabled
// connection of weight 1 per set neighbour link) and hands it to its segment's LevelManager.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/pathgraph/path_graph.h"

namespace fk {

class Transporter;

// A stored connection: kind 0 adds A->B and B->A, kind 1 only A->B, kind 2 only B->A. The
// B->A connection takes the intermediate points in reverse order.
struct PathConnectionRecord {
  int nodeA = 0;
  int nodeB = 0;
  int kind = 0;
  bool disabled = false;
  float speedWeight = 1;
  std::vector<eng::Vector3> points;
};
void AddConnectionRecord(eng::PathGraph& graph, const PathConnectionRecord& record);

// Adds the path nodes under `group` (in child order, each found on the child or its children)
// and one connection per set link; a link to a node the group lacks is logged.
void AddPathNodes(eng::PathGraph& graph, const eng::SceneObject& group);

// A template copy gets a graph of its own.
struct OwnedPathGraph {
  std::shared_ptr<eng::PathGraph> graph = std::make_shared<eng::PathGraph>();
  OwnedPathGraph() = default;
  OwnedPathGraph(const OwnedPathGraph&) {}
  OwnedPathGraph& operator=(const OwnedPathGraph&) { return *this; }
};

class PathGraphComponent : public eng::Component {
  FK_COMPONENT(PathGraphComponent)
 public:
  // ---- fields as the scene sets them ----
  eng::ObjectRef nodeGroup;  // "platformEdgeGroup" or "transporterGroup" of the segment; none: empty graph

  // ---- operations ----
  const std::shared_ptr<eng::PathGraph>& Graph() const { return graph_.graph; }
  // Path nodes under nodeGroup by id, null when missing.
  Transporter* PathNode(int nodeId) const;
  // Electricity on a link (A, B): node A's flag for B and node B's flag for A follow.
  void GatePathNodes(eng::Vector3 link);  // (A, B, 1 = connection on / 0 = cut)
  void SetPathNodeLink(int nodeA, int nodeB, bool connectionOn);

  void OnStart() override;
  void OnFrame() override;

 private:
  OwnedPathGraph graph_;
};

}  // namespace fk
