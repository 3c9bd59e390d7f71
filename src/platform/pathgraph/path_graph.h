#pragma once
// The path graph the enemies navigate by: nodes keyed by id, directed connections with a
// speed weight, and path requests queued first in, first out and searched one at a time by
// A*, spread over frames and answered through a callback from Update(), never from inside
// RequestPath().

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"

namespace eng {

using PathGraphVec3 = Vector3;

// One step of an answer: a position and the speed weight of the connection that leads to it
// (1 for the start node).
struct Waypoint {
  PathGraphVec3 position;
  float speed = 1.0f;
  friend bool operator==(const Waypoint&, const Waypoint&) = default;
};

struct PathConnection {
  int targetId = 0;
  bool disabled = false;
  float speedWeight = 1.0f;              // cost = length / weight; 0 or less: never travelled
  std::vector<PathGraphVec3> points;     // intermediate points, in travel order

 private:
  friend class PathGraph;
  std::size_t targetIndex_ = 0;          // index of the target in the graph's node order
};

struct PathNode {
  int id = 0;
  PathGraphVec3 position;
  std::vector<PathConnection> connections;  // in order of adding
};

class PathGraph {
 public:
  using Vec3 = PathGraphVec3;
  using Callback = std::function<void(std::vector<Waypoint> waypoints)>;
  // Whether the requester still exists; an empty check counts as always alive.
  using OwnerAlive = std::function<bool()>;

  static constexpr int kExpansionsPerFrame = 100;
  static constexpr double kDebugExpansionPause = 0.25;  // game seconds after each expanded node
  static constexpr double kDebugAnswerPause = 1.0;      // game seconds before a debug answer

  PathGraph() = default;
  PathGraph(const PathGraph&) = delete;
  PathGraph& operator=(const PathGraph&) = delete;

  // --- Nodes -------------------------------------------------------------------------------
  // Adds a node at the end of the node order. An id already present keeps its place and its
  // connections and moves to the new position (logged), so building the graph twice is harmless.
  void AddNode(int id, const Vec3& position);
  // Removes the node, its connections and every connection that leads to it. False (and
  // nothing changes) when no node has this id.
  bool RemoveNode(int id);
  const PathNode* FindNode(int id) const;
  int NodeCount() const { return static_cast<int>(nodes_.size()); }
  const std::vector<PathNode>& Nodes() const { return nodes_; }

  // --- Connections -------------------------------------------------------------------------
  // Creates the directed connection from -> to, or replaces the flag, weight and points of the
  // one that exists (keeping its place in the order). False, logged, when either node is missing.
  bool AddConnection(int fromId, int toId, bool disabled, float speedWeight,
                     std::vector<Vec3> points = {});
  // Set the disabled flag; false and no effect when the connection does not exist.
  bool EnableConnection(int fromId, int toId);
  bool DisableConnection(int fromId, int toId);
  const PathConnection* FindConnection(int fromId, int toId) const;

  // --- Requests ----------------------------------------------------------------------------
  // Queues a search from the node nearest `origin` to the node nearest `target`. The callback
  // runs in a later Update() with the waypoints, or an empty list when there is no path; it is
  // dropped when `ownerAlive` reports the requester gone. With `clampToEndNode` the last
  // waypoint is the end node; without it the target position itself is appended.
  void RequestPath(const Vec3& origin, const Vec3& target, Callback callback,
                   bool clampToEndNode, bool debug, OwnerAlive ownerAlive = {});

  // Once per frame, with the game clock in seconds. Starts at most one search per call, runs up
  // to kExpansionsPerFrame expansions of it, and answers it when done.
  void Update(double now);

  // Requests waiting or being searched.
  int PendingRequestCount() const { return static_cast<int>(queue_.size()); }
  bool SearchRunning() const { return search_.phase != Phase::Idle; }

 private:
  struct Request {
    Vec3 origin;
    Vec3 target;
    Callback callback;
    bool clampToEndNode = true;
    bool debug = false;
    OwnerAlive ownerAlive;
  };

  enum class Phase { Idle, Expanding, Answering };
  enum class Mark : uint8_t { Unseen, Open, Closed };

  struct OpenEntry {
    double sum;     // cost + estimate when pushed
    uint32_t order; // position in the open list: earlier wins a tie
    uint32_t node;
  };

  struct Search {
    Phase phase = Phase::Idle;
    std::size_t startNode = 0;
    std::size_t endNode = 0;
    double resumeAt = 0.0;
    uint32_t nextOrder = 0;
    std::vector<Waypoint> answer;
  };

  std::size_t NearestNode(const Vec3& p) const;
  PathConnection* FindConnectionMutable(int fromId, int toId);
  void ReindexNodes();
  void BeginSearch(const Request& request, double now);
  void Expand(const Request& request, double now);
  void Finish(const Request& request, bool found, double now);

  std::vector<PathNode> nodes_;
  std::unordered_map<int, std::size_t> indexOfId_;
  std::deque<Request> queue_;  // front() is the one being searched

  // Per-node search state, reused between searches.
  Search search_;
  bool searchInvalid_ = false;  // nodes were added or removed under a running search
  std::vector<Mark> mark_;
  std::vector<double> cost_;
  std::vector<double> sum_;
  std::vector<uint32_t> order_;
  std::vector<std::size_t> parent_;          // node the best way came from
  std::vector<std::size_t> parentConnection_;  // index of that connection in the parent
  std::vector<OpenEntry> open_;                // binary heap, stale entries skipped on pop
};

}  // namespace eng
