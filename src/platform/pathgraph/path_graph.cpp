#include "platform/pathgraph/path_graph.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "platform/core/log.h"

namespace eng {
namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

// A clock value counts as reached when it is within this of the wanted time, so that pauses
// measured in steps of 0.02 s do not slip a frame on rounding.
constexpr double kClockSlack = 1e-9;

// Products of floats are exact in double, so equal squared distances compare as exact ties.
double SquaredDistance(const PathGraphVec3& a, const PathGraphVec3& b) {
  const double dx = double(a.x) - double(b.x);
  const double dy = double(a.y) - double(b.y);
  const double dz = double(a.z) - double(b.z);
  return dx * dx + dy * dy + dz * dz;
}

double Distance(const PathGraphVec3& a, const PathGraphVec3& b) {
  return std::sqrt(SquaredDistance(a, b));
}

bool Reached(double now, double wanted) { return now + kClockSlack >= wanted; }

std::string ConnectionName(int fromId, int toId) {
  return std::to_string(fromId) + " -> " + std::to_string(toId);
}

}  // namespace

// --- Nodes ---------------------------------------------------------------------------------

void PathGraph::AddNode(int id, const Vec3& position) {
  if (auto it = indexOfId_.find(id); it != indexOfId_.end()) {
    Log::Warning("path graph: node " + std::to_string(id) +
                 " added again; it keeps its connections and takes the new position");
    nodes_[it->second].position = position;
    return;
  }
  nodes_.push_back(PathNode{id, position, {}});
  indexOfId_.emplace(id, nodes_.size() - 1);
  if (search_.phase == Phase::Expanding) searchInvalid_ = true;
}

bool PathGraph::RemoveNode(int id) {
  auto it = indexOfId_.find(id);
  if (it == indexOfId_.end()) return false;
  nodes_.erase(nodes_.begin() + static_cast<std::ptrdiff_t>(it->second));
  // A connection into a removed node would lead nowhere, and would come back to life if
  // the id were added again.
  for (PathNode& node : nodes_) {
    std::erase_if(node.connections, [id](const PathConnection& c) { return c.targetId == id; });
  }
  ReindexNodes();
  if (search_.phase == Phase::Expanding) searchInvalid_ = true;
  return true;
}

const PathNode* PathGraph::FindNode(int id) const {
  auto it = indexOfId_.find(id);
  return it == indexOfId_.end() ? nullptr : &nodes_[it->second];
}

void PathGraph::ReindexNodes() {
  indexOfId_.clear();
  for (std::size_t i = 0; i < nodes_.size(); ++i) indexOfId_.emplace(nodes_[i].id, i);
  for (PathNode& node : nodes_) {
    for (PathConnection& c : node.connections) c.targetIndex_ = indexOfId_.at(c.targetId);
  }
}

// --- Connections ---------------------------------------------------------------------------

bool PathGraph::AddConnection(int fromId, int toId, bool disabled, float speedWeight,
                              std::vector<Vec3> points) {
  auto from = indexOfId_.find(fromId);
  auto to = indexOfId_.find(toId);
  if (from == indexOfId_.end() || to == indexOfId_.end()) {
    const int missing = from == indexOfId_.end() ? fromId : toId;
    Log::Error("path graph: connection " + ConnectionName(fromId, toId) + " not added: no node " +
               std::to_string(missing));
    return false;
  }
  if (!(speedWeight > 0.0f)) {
    Log::Warning("path graph: connection " + ConnectionName(fromId, toId) + " has speed weight " +
                 std::to_string(speedWeight) + "; searches never travel it");
  }
  PathNode& node = nodes_[from->second];
  auto existing = std::find_if(node.connections.begin(), node.connections.end(),
                               [toId](const PathConnection& c) { return c.targetId == toId; });
  PathConnection& c = existing != node.connections.end() ? *existing
                                                         : node.connections.emplace_back();
  c.targetId = toId;
  c.targetIndex_ = to->second;
  c.disabled = disabled;
  c.speedWeight = speedWeight;
  c.points = std::move(points);
  return true;
}

PathConnection* PathGraph::FindConnectionMutable(int fromId, int toId) {
  auto from = indexOfId_.find(fromId);
  if (from == indexOfId_.end()) return nullptr;
  for (PathConnection& c : nodes_[from->second].connections) {
    if (c.targetId == toId) return &c;
  }
  return nullptr;
}

const PathConnection* PathGraph::FindConnection(int fromId, int toId) const {
  return const_cast<PathGraph*>(this)->FindConnectionMutable(fromId, toId);
}

bool PathGraph::EnableConnection(int fromId, int toId) {
  PathConnection* c = FindConnectionMutable(fromId, toId);
  if (c != nullptr) c->disabled = false;
  return c != nullptr;
}

bool PathGraph::DisableConnection(int fromId, int toId) {
  PathConnection* c = FindConnectionMutable(fromId, toId);
  if (c != nullptr) c->disabled = true;
  return c != nullptr;
}

// --- Requests ------------------------------------------------------------------------------

void PathGraph::RequestPath(const Vec3& origin, const Vec3& target, Callback callback,
                            bool clampToEndNode, bool debug, OwnerAlive ownerAlive) {
  queue_.push_back(
      Request{origin, target, std::move(callback), clampToEndNode, debug, std::move(ownerAlive)});
}

void PathGraph::Update(double now) {
  auto alive = [](const Request& r) { return !r.ownerAlive || r.ownerAlive(); };
  while (!queue_.empty() && !alive(queue_.front())) {
    queue_.pop_front();
    search_.phase = Phase::Idle;
  }
  if (queue_.empty()) return;

  const Request& request = queue_.front();
  if (search_.phase == Phase::Expanding && searchInvalid_) search_.phase = Phase::Idle;
  if (search_.phase == Phase::Idle) BeginSearch(request, now);
  if (search_.phase == Phase::Expanding && Reached(now, search_.resumeAt)) Expand(request, now);
  if (search_.phase != Phase::Answering || !Reached(now, search_.resumeAt)) return;

  // The owner was checked at the top of this call. Leave the graph consistent before the
  // callback: it may queue requests, change the graph or even destroy it, so nothing below
  // touches the graph.
  Request done = std::move(queue_.front());
  queue_.pop_front();
  std::vector<Waypoint> answer = std::move(search_.answer);
  search_.answer = {};
  search_.phase = Phase::Idle;
  if (done.callback) done.callback(std::move(answer));
}

void PathGraph::BeginSearch(const Request& request, double now) {
  searchInvalid_ = false;
  search_.answer.clear();
  search_.phase = Phase::Expanding;
  search_.resumeAt = now;
  if (nodes_.empty()) {
    Finish(request, false, now);
    return;
  }
  const std::size_t n = nodes_.size();
  mark_.assign(n, Mark::Unseen);
  cost_.assign(n, 0.0);
  sum_.assign(n, 0.0);
  order_.assign(n, 0);
  parent_.assign(n, kNone);
  parentConnection_.assign(n, kNone);
  open_.clear();

  search_.startNode = NearestNode(request.origin);
  search_.endNode = NearestNode(request.target);
  mark_[search_.startNode] = Mark::Open;
  open_.push_back(OpenEntry{0.0, 0, static_cast<uint32_t>(search_.startNode)});
  search_.nextOrder = 1;
}

std::size_t PathGraph::NearestNode(const Vec3& p) const {
  std::size_t best = 0;
  double bestDistance = SquaredDistance(nodes_[0].position, p);
  for (std::size_t i = 1; i < nodes_.size(); ++i) {
    const double d = SquaredDistance(nodes_[i].position, p);
    if (d < bestDistance) {  // strict: the earlier node keeps an exact tie
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

void PathGraph::Expand(const Request& request, double now) {
  // The open list is a heap ordered by (sum, order): the lowest sum first and, among equal
  // sums, the node that entered the open list first. An update pushes a fresh entry with the
  // node's original order; the superseded entry is skipped when it surfaces.
  auto later = [](const OpenEntry& a, const OpenEntry& b) {
    return a.sum > b.sum || (a.sum == b.sum && a.order > b.order);
  };
  auto pruneStale = [&] {
    while (!open_.empty()) {
      const OpenEntry& top = open_.front();
      if (mark_[top.node] == Mark::Open && top.sum == sum_[top.node]) return true;
      std::pop_heap(open_.begin(), open_.end(), later);
      open_.pop_back();
    }
    return false;
  };

  const PathNode& endNode = nodes_[search_.endNode];
  int budget = request.debug ? 1 : kExpansionsPerFrame;
  while (budget > 0) {
    if (!pruneStale()) {
      Finish(request, false, now);
      return;
    }
    std::pop_heap(open_.begin(), open_.end(), later);
    const std::size_t current = open_.back().node;
    open_.pop_back();
    mark_[current] = Mark::Closed;
    --budget;
    if (current == search_.endNode) {
      Finish(request, true, now);
      return;
    }

    const PathNode& node = nodes_[current];
    for (std::size_t ci = 0; ci < node.connections.size(); ++ci) {
      const PathConnection& c = node.connections[ci];
      const std::size_t next = c.targetIndex_;
      if (c.disabled || mark_[next] == Mark::Closed) continue;
      if (!(c.speedWeight > 0.0f)) continue;  // a speed of nothing is no way through

      double length = 0.0;
      Vec3 from = node.position;
      for (const Vec3& p : c.points) {
        length += Distance(from, p);
        from = p;
      }
      length += Distance(from, nodes_[next].position);

      const double cost = cost_[current] + length / double(c.speedWeight);
      const double sum = cost + Distance(nodes_[next].position, endNode.position);
      if (mark_[next] == Mark::Open) {
        if (!(sum < sum_[next])) continue;
      } else {
        mark_[next] = Mark::Open;
        order_[next] = search_.nextOrder++;
      }
      cost_[next] = cost;
      sum_[next] = sum;
      parent_[next] = current;
      parentConnection_[next] = ci;
      open_.push_back(OpenEntry{sum, order_[next], static_cast<uint32_t>(next)});
      std::push_heap(open_.begin(), open_.end(), later);
    }
  }
  // Out of budget: pause, unless nothing is left to expand.
  if (!pruneStale()) {
    Finish(request, false, now);
    return;
  }
  search_.resumeAt = request.debug ? now + kDebugExpansionPause : now;
}

void PathGraph::Finish(const Request& request, bool found, double now) {
  std::vector<Waypoint>& answer = search_.answer;
  answer.clear();
  if (found) {
    // Walk back from the end node, writing each connection's points behind its target, then
    // turn the list around.
    for (std::size_t v = search_.endNode; v != search_.startNode; v = parent_[v]) {
      const PathConnection& c = nodes_[parent_[v]].connections[parentConnection_[v]];
      answer.push_back(Waypoint{nodes_[v].position, c.speedWeight});
      for (auto p = c.points.rbegin(); p != c.points.rend(); ++p) {
        answer.push_back(Waypoint{*p, c.speedWeight});
      }
    }
    answer.push_back(Waypoint{nodes_[search_.startNode].position, 1.0f});
    std::reverse(answer.begin(), answer.end());
    if (!request.clampToEndNode) answer.push_back(Waypoint{request.target, answer.back().speed});
  }
  search_.phase = Phase::Answering;
  search_.resumeAt = request.debug ? now + kDebugAnswerPause : now;
}

}  // namespace eng
