/*
 * Turns the Transporter nodes of a scene group into a path graph, advances that graph once per
 * frame and switches links on and off. The graph is filled once at start and then handed to the
 * LevelManager above it. Later switching goes through the two Transporter nodes of a link, which
 * are looked up by id.
 */
#include "enemies/path_graph_component.h"

#include <algorithm>

#include "enemies/transporter.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "play/level_manager.h"

namespace fk {

void AddConnectionRecord(eng::PathGraph& graph, const PathConnectionRecord& record) {
  if (record.kind == 0 || record.kind == 1) {
    graph.AddConnection(record.nodeA, record.nodeB, record.disabled, record.speedWeight, record.points);
  }
  if (record.kind == 0 || record.kind == 2) {
    std::vector<eng::Vector3> reversed(record.points.rbegin(), record.points.rend());
    graph.AddConnection(record.nodeB, record.nodeA, record.disabled, record.speedWeight, std::move(reversed));
  }
  // An unknown kind, such as 3, has passed neither test above, so the record adds nothing but this
  // warning.
  if (record.kind < 0 || record.kind > 2) {
    eng::Log::Warning("path graph: connection " + std::to_string(record.nodeA) + "-" + std::to_string(record.nodeB) +
                      " has unknown kind " + std::to_string(record.kind) + "; not added");
  }
}

namespace {

// Takes at most one node per direct child; children without one are skipped.
std::vector<Transporter*> PathNodesUnder(const eng::SceneObject& group) {
  std::vector<Transporter*> nodes;
  for (int i = 0; i < group.ChildCount(); ++i) {
    if (Transporter* node = group.Child(i)->GetComponentInChildren<Transporter>(true)) nodes.push_back(node);
  }
  return nodes;
}

}  // namespace

void AddPathNodes(eng::PathGraph& graph, const eng::SceneObject& group) {
  const std::vector<Transporter*> nodes = PathNodesUnder(group);
  // All nodes go in before any connection, because a link may name a node that comes later in
  // child order and FindNode would not find it yet.
  for (Transporter* node : nodes) graph.AddNode(node->id, node->GetTransform().Position());
  for (Transporter* node : nodes) {
    for (int linked : {node->edgeAboveID, node->edgeBelowID, node->edgeLeftID, node->edgeRightID}) {
      if (linked == Transporter::kNoLink || linked == node->id) continue;
      if (graph.FindNode(linked) == nullptr) {
        eng::Log::Warning(group.GetName() + "/" + node->Object().GetName() + ": links to node " +
                          std::to_string(linked) + ", which the group does not hold");
        continue;
      }
      // Adds one direction only. A two-way path arises when both nodes name each other.
      graph.AddConnection(node->id, linked, false, 1.0f);
    }
  }
}

void PathGraphComponent::Describe(eng::ClassBuilder<PathGraphComponent>& c) {
  c.Field("nodeGroup", &PathGraphComponent::nodeGroup).Method("GatePathNodes", &PathGraphComponent::GatePathNodes);
}

void PathGraphComponent::OnStart() {
  // Filled before the hand-over; without a group the manager still receives a graph, but an empty
  // one.
  if (const eng::SceneObject* group = nodeGroup.Get()) AddPathNodes(*graph_.graph, *group);
  if (LevelManager* manager = Object().GetComponentInParent<LevelManager>()) manager->SetPathGraph(graph_.graph);
}

void PathGraphComponent::OnFrame() {
  // The graph may answer into a callback that destroys this object; keep it alive meanwhile.
  std::shared_ptr<eng::PathGraph> graph = graph_.graph;
  graph->Update(eng::Engine::Current().GameTime());
}

// Searches the group afresh on each call, and the first node in child order wins if two share an
// id.
Transporter* PathGraphComponent::PathNode(int nodeId) const {
  const eng::SceneObject* group = nodeGroup.Get();
  if (group == nullptr) return nullptr;
  for (Transporter* node : PathNodesUnder(*group)) {
    if (node->id == nodeId) return node;
  }
  return nullptr;
}

void PathGraphComponent::GatePathNodes(eng::Vector3 link) {
  // Packs a link into one vector for use as a message: (3, 7, 0) cuts the link between nodes 3 and
  // 7, and any other z turns it on.
  SetPathNodeLink(static_cast<int>(link.x), static_cast<int>(link.y), link.z != 0);
}

void PathGraphComponent::SetPathNodeLink(int nodeA, int nodeB, bool connectionOn) {
  if (nodeA == nodeB) return;
  auto gate = [connectionOn](Transporter* node, int other) {
    // A missing node is skipped, and the other end is still switched.
    if (node == nullptr) return;
    connectionOn ? node->EnableConnection(other) : node->DisableConnection(other);
  };
  gate(PathNode(nodeA), nodeB);
  gate(PathNode(nodeB), nodeA);
}

}  // namespace fk
