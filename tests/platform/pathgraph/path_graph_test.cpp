#include "platform/pathgraph/path_graph.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace eng {

// Found by argument lookup, so it lives beside Waypoint's namespace, not in the unnamed one.
void PrintTo(const Waypoint& w, std::ostream* os);
void PrintTo(const Waypoint& w, std::ostream* os) {
  *os << "(" << w.position.x << ", " << w.position.y << ", " << w.position.z << ") at " << w.speed;
}

namespace {

using Vec3 = PathGraph::Vec3;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr double kStep = 0.02;

struct ConnectionSpec {
  int from;
  int to;
  bool disabled = false;
  float weight = 1.0f;
  std::vector<Vec3> points = {};
};

struct NodeSpec {
  int id;
  Vec3 position;
};

void Build(PathGraph& graph, const std::vector<NodeSpec>& nodes,
           const std::vector<ConnectionSpec>& connections) {
  for (const NodeSpec& n : nodes) graph.AddNode(n.id, n.position);
  for (const ConnectionSpec& c : connections) {
    ASSERT_TRUE(graph.AddConnection(c.from, c.to, c.disabled, c.weight, c.points));
  }
}

// A one-way chain 0 -> 1 -> ... -> count-1 along x.
void BuildChain(PathGraph& graph, int count) {
  for (int i = 0; i < count; ++i) graph.AddNode(i, {float(i), 0.0f, 0.0f});
  for (int i = 0; i + 1 < count; ++i) graph.AddConnection(i, i + 1, false, 1.0f);
}

// The node ids the waypoints stand on; -1 for a waypoint on no node.
std::vector<int> IdsOf(const PathGraph& graph, const std::vector<Waypoint>& waypoints) {
  std::vector<int> ids;
  for (const Waypoint& w : waypoints) {
    int id = -1;
    for (const PathNode& n : graph.Nodes()) {
      if (n.position == w.position) {
        id = n.id;
        break;
      }
    }
    ids.push_back(id);
  }
  return ids;
}

// Drives a graph with a fixed clock of one frame per physics step, as the headless loop does.
class PathGraphTest : public ::testing::Test {
 protected:
  struct Answer {
    std::vector<Waypoint> waypoints;
    int frame = 0;
  };

  void Frame() {
    ++frame_;
    graph_.Update(frame_ * kStep);
  }

  // Frames run until `answer` is set, at most `limit`.
  void RunUntil(const std::optional<Answer>& answer, int limit = 1000) {
    for (int i = 0; i < limit && !answer; ++i) Frame();
  }

  PathGraph::Callback Into(std::optional<Answer>& slot) {
    return [this, &slot](std::vector<Waypoint> w) { slot = Answer{std::move(w), frame_}; };
  }

  void Request(const Vec3& origin, const Vec3& target, std::optional<Answer>& slot,
               bool debug = false) {
    graph_.RequestPath(origin, target, Into(slot), true, debug);
  }

  PathGraph graph_;
  int frame_ = 0;
};

// --- Searches ------------------------------------------------------------------------------

struct SearchCase {
  std::string name;
  std::vector<NodeSpec> nodes;
  std::vector<ConnectionSpec> connections;
  Vec3 origin;
  Vec3 target;
  std::vector<int> expected;  // node ids of the answer; empty: no path
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class PathGraphSearchTest : public PathGraphTest,
                            public ::testing::WithParamInterface<SearchCase> {};

TEST_P(PathGraphSearchTest, AnswersWithTheExpectedNodes) {
  const SearchCase& c = GetParam();
  Build(graph_, c.nodes, c.connections);
  std::optional<Answer> answer;
  Request(c.origin, c.target, answer);
  RunUntil(answer);
  ASSERT_TRUE(answer);
  EXPECT_EQ(IdsOf(graph_, answer->waypoints), c.expected);
}

// A diamond S(0) -> A(1), B(2) -> G(3) whose two halves cost exactly the same.
const std::vector<NodeSpec> kDiamond = {
    {0, {0, 0, 0}}, {1, {1, 1, 0}}, {2, {1, -1, 0}}, {3, {2, 0, 0}}};

INSTANTIATE_TEST_SUITE_P(
    Cases, PathGraphSearchTest,
    ::testing::Values(
        SearchCase{"Chain", {{0, {0, 0, 0}}, {1, {1, 0, 0}}, {2, {2, 0, 0}}},
                   {{0, 1}, {1, 2}}, {0.1f, 0.2f, 0}, {2.3f, 0, 0}, {0, 1, 2}},
        // The earlier-opened of two equal open nodes is expanded first, and the later one's
        // equal offer does not replace the goal's parent: the path goes through A.
        SearchCase{"EqualSumsKeepTheEarlierOpenedNode", kDiamond,
                   {{0, 1}, {0, 2}, {1, 3}, {2, 3}}, {0, 0, 0}, {2, 0, 0}, {0, 1, 3}},
        // Connections are visited in order of adding: S -> B first opens B first.
        SearchCase{"ConnectionOrderDecidesAnExactTie", kDiamond,
                   {{0, 2}, {0, 1}, {1, 3}, {2, 3}}, {0, 0, 0}, {2, 0, 0}, {0, 2, 3}},
        // The ends are the nearest nodes; on an exact tie the first in node order, not the
        // lowest id. Node 7 (added first) and node 4 are both 1 from the origin.
        SearchCase{"NearestStartTieGoesToTheFirstAddedNode",
                   {{7, {-1, 0, 0}}, {4, {1, 0, 0}}, {9, {0, 5, 0}}},
                   {{7, 9}, {4, 9}}, {0, 0, 0}, {0, 5, 0}, {7, 9}},
        SearchCase{"NearestEndTieGoesToTheFirstAddedNode",
                   {{0, {0, 0, 0}}, {8, {5, 1, 0}}, {2, {5, -1, 0}}},
                   {{0, 2}, {0, 8}}, {0, 0, 0}, {5, 0, 0}, {0, 8}},
        SearchCase{"StartIsTheEndNode", {{0, {0, 0, 0}}, {1, {10, 0, 0}}}, {{0, 1}},
                   {0.2f, 0, 0}, {-3, 0, 0}, {0}},
        // Cost is length / speed weight: the long way at speed 4 beats the short way at 1.
        SearchCase{"SpeedWeightDividesTheLength",
                   {{0, {0, 0, 0}}, {1, {2, 0, 0}}, {2, {1.5f, 1, 0}}},
                   {{0, 1, false, 1.0f}, {0, 2, false, 4.0f}, {2, 1, false, 4.0f}},
                   {0, 0, 0}, {2, 0, 0}, {0, 2, 1}},
        // The estimate is the plain straight distance, not divided by any weight: here the
        // direct node's sum (2) is lower than the fast detour's (0.45 + 1.80), so the end node
        // is taken through the direct connection although the detour would cost less.
        SearchCase{"EstimateIgnoresSpeedWeights",
                   {{0, {0, 0, 0}}, {1, {2, 0, 0}}, {2, {1, 1.5f, 0}}},
                   {{0, 1, false, 1.0f}, {0, 2, false, 4.0f}, {2, 1, false, 4.0f}},
                   {0, 0, 0}, {2, 0, 0}, {0, 1}},
        SearchCase{"DisabledShortcutIsSkipped",
                   {{0, {0, 0, 0}}, {1, {1, 0, 0}}, {2, {0.5f, 3, 0}}},
                   {{0, 1, true}, {0, 2}, {2, 1}}, {0, 0, 0}, {1, 0, 0}, {0, 2, 1}},
        SearchCase{"DisabledOnlyWayGivesNothing", {{0, {0, 0, 0}}, {1, {1, 0, 0}}},
                   {{0, 1, true}}, {0, 0, 0}, {1, 0, 0}, {}},
        SearchCase{"OneWayConnectionAgainstItsDirection", {{0, {0, 0, 0}}, {1, {1, 0, 0}}},
                   {{0, 1}}, {1, 0, 0}, {0, 0, 0}, {}},
        SearchCase{"UnconnectedTarget", {{0, {0, 0, 0}}, {1, {1, 0, 0}}, {2, {3, 0, 0}}},
                   {{0, 1}, {1, 0}}, {0, 0, 0}, {3, 0, 0}, {}},
        // A weight of 0 or less is no way through; the search takes the other way or none.
        SearchCase{"ZeroWeightIsNeverTravelled",
                   {{0, {0, 0, 0}}, {1, {1, 0, 0}}, {2, {0.5f, 2, 0}}},
                   {{0, 1, false, 0.0f}, {0, 2}, {2, 1}}, {0, 0, 0}, {1, 0, 0}, {0, 2, 1}},
        SearchCase{"NegativeWeightOnlyWayGivesNothing", {{0, {0, 0, 0}}, {1, {1, 0, 0}}},
                   {{0, 1, false, -2.0f}}, {0, 0, 0}, {1, 0, 0}, {}},
        // Intermediate points count in the length: the direct connection detours far out.
        SearchCase{"IntermediatePointsLengthenAConnection",
                   {{0, {0, 0, 0}}, {1, {4, 0, 0}}, {2, {2, 1, 0}}},
                   {{0, 1, false, 1.0f, {{0, 3, 0}, {4, 3, 0}}}, {0, 2}, {2, 1}},
                   {0, 0, 0}, {4, 0, 0}, {0, 2, 1}},
        // A* must not stop at the first way it finds to the goal: the goal is opened early
        // through an expensive connection and then improved.
        SearchCase{"CheaperWayFoundLaterReplacesTheParent",
                   {{0, {0, 0, 0}}, {1, {1, 0, 0}}, {2, {0.5f, 0.5f, 0}}},
                   {{0, 1, false, 0.1f}, {0, 2}, {2, 1}}, {0, 0, 0}, {1, 0, 0}, {0, 2, 1}},
        SearchCase{"EmptyGraph", {}, {}, {0, 0, 0}, {1, 0, 0}, {}}),
    [](const ::testing::TestParamInfo<SearchCase>& param) { return param.param.name; });

TEST_F(PathGraphTest, WaypointsCarryPointsAndTheConnectionsWeight) {
  Build(graph_, {{0, {0, 0, 0}}, {1, {4, 0, 0}}, {2, {4, 3, 0}}},
        {{0, 1, false, 2.0f, {{1, 1, 0}, {3, 1, 0}}}, {1, 2, false, 0.5f}});
  std::optional<Answer> answer;
  Request({0, 0, 0}, {4, 3, 0}, answer);
  RunUntil(answer);
  ASSERT_TRUE(answer);
  EXPECT_THAT(answer->waypoints, ElementsAre(Waypoint{{0, 0, 0}, 1.0f}, Waypoint{{1, 1, 0}, 2.0f},
                                             Waypoint{{3, 1, 0}, 2.0f}, Waypoint{{4, 0, 0}, 2.0f},
                                             Waypoint{{4, 3, 0}, 0.5f}));
}

TEST_F(PathGraphTest, WithoutClampingTheTargetItselfEndsTheAnswer) {
  Build(graph_, {{0, {0, 0, 0}}, {1, {4, 0, 0}}}, {{0, 1, false, 3.0f}});
  std::optional<Answer> clamped;
  std::optional<Answer> unclamped;
  graph_.RequestPath({0, 0, 0}, {4.5f, 0.5f, 0}, Into(clamped), true, false);
  graph_.RequestPath({0, 0, 0}, {4.5f, 0.5f, 0}, Into(unclamped), false, false);
  RunUntil(unclamped);
  ASSERT_TRUE(clamped && unclamped);
  EXPECT_THAT(clamped->waypoints,
              ElementsAre(Waypoint{{0, 0, 0}, 1.0f}, Waypoint{{4, 0, 0}, 3.0f}));
  EXPECT_THAT(unclamped->waypoints,
              ElementsAre(Waypoint{{0, 0, 0}, 1.0f}, Waypoint{{4, 0, 0}, 3.0f},
                          Waypoint{{4.5f, 0.5f, 0}, 3.0f}));
}

TEST_F(PathGraphTest, AnEnabledConnectionIsUsedAgain) {
  Build(graph_, {{0, {0, 0, 0}}, {1, {1, 0, 0}}}, {{0, 1}});
  std::optional<Answer> cut;
  std::optional<Answer> restored;
  ASSERT_TRUE(graph_.DisableConnection(0, 1));
  Request({0, 0, 0}, {1, 0, 0}, cut);
  RunUntil(cut);
  ASSERT_TRUE(graph_.EnableConnection(0, 1));
  Request({0, 0, 0}, {1, 0, 0}, restored);
  RunUntil(restored);
  ASSERT_TRUE(cut && restored);
  EXPECT_THAT(cut->waypoints, IsEmpty());
  EXPECT_EQ(IdsOf(graph_, restored->waypoints), (std::vector<int>{0, 1}));
}

// --- Queue and callbacks -------------------------------------------------------------------

TEST_F(PathGraphTest, CallbackNeverRunsInsideTheRequestCall) {
  Build(graph_, {{0, {0, 0, 0}}}, {});
  std::optional<Answer> answer;
  Request({0, 0, 0}, {0, 0, 0}, answer);
  EXPECT_FALSE(answer);
  EXPECT_EQ(graph_.PendingRequestCount(), 1);
  Frame();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->frame, 1);
  EXPECT_EQ(IdsOf(graph_, answer->waypoints), (std::vector<int>{0}));
  EXPECT_EQ(graph_.PendingRequestCount(), 0);
}

TEST_F(PathGraphTest, RequestsAreAnsweredFirstInFirstOutOnePerFrame) {
  BuildChain(graph_, 250);  // the first search needs three frames
  std::vector<std::string> order;
  std::vector<int> frames;
  auto record = [&](std::string name) {
    return [&, name](std::vector<Waypoint>) {
      order.push_back(name);
      frames.push_back(frame_);
    };
  };
  graph_.RequestPath({0, 0, 0}, {249, 0, 0}, record("long"), true, false);
  graph_.RequestPath({3, 0, 0}, {3, 0, 0}, record("short"), true, false);
  // A request made from a callback goes to the back of the queue.
  graph_.RequestPath({5, 0, 0}, {6, 0, 0},
                     [&](std::vector<Waypoint>) {
                       order.push_back("third");
                       frames.push_back(frame_);
                       graph_.RequestPath({7, 0, 0}, {7, 0, 0}, record("from callback"), true,
                                          false);
                     },
                     true, false);
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_THAT(order, ElementsAre("long", "short", "third", "from callback"));
  EXPECT_THAT(frames, ElementsAre(3, 4, 5, 6));
}

TEST_F(PathGraphTest, ARequestWhoseOwnerIsGoneIsAnsweredIntoNothing) {
  BuildChain(graph_, 150);  // two frames per search
  bool firstAlive = true;
  bool secondAlive = false;
  int firstCalls = 0;
  std::optional<Answer> second;
  std::optional<Answer> third;
  graph_.RequestPath({0, 0, 0}, {149, 0, 0}, [&](std::vector<Waypoint>) { ++firstCalls; }, true,
                     false, [&] { return firstAlive; });
  graph_.RequestPath({0, 0, 0}, {1, 0, 0}, Into(second), true, false, [&] { return secondAlive; });
  graph_.RequestPath({0, 0, 0}, {1, 0, 0}, Into(third), true, false);
  Frame();
  EXPECT_TRUE(graph_.SearchRunning());
  firstAlive = false;  // gone in the middle of its search
  Frame();
  // Both dead requests leave the queue without a call and the live one is searched at once.
  EXPECT_EQ(firstCalls, 0);
  EXPECT_FALSE(second);
  ASSERT_TRUE(third);
  EXPECT_EQ(third->frame, 2);
  EXPECT_EQ(graph_.PendingRequestCount(), 0);
}

TEST_F(PathGraphTest, OwnerGoneWhileADebugAnswerWaitsDropsIt) {
  Build(graph_, {{0, {0, 0, 0}}}, {});
  bool alive = true;
  int calls = 0;
  graph_.RequestPath({0, 0, 0}, {0, 0, 0}, [&](std::vector<Waypoint>) { ++calls; }, true, true,
                     [&] { return alive; });
  Frame();  // found at once; the answer waits a second
  alive = false;
  for (int i = 0; i < 100; ++i) Frame();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(graph_.PendingRequestCount(), 0);
}

// --- Pacing --------------------------------------------------------------------------------

struct PacingCase {
  int chainLength;  // the search expands every node of the chain
  bool reachable;   // false: the target is an unconnected node, known once the chain runs out
  int answerFrame;
};

void PrintTo(const PacingCase& c, std::ostream* os) {
  *os << c.chainLength << " nodes, " << (c.reachable ? "reachable" : "unreachable")
      << ", answer in frame " << c.answerFrame;
}

class PathGraphPacingTest : public PathGraphTest,
                            public ::testing::WithParamInterface<PacingCase> {};

TEST_P(PathGraphPacingTest, AHundredExpansionsPerFrame) {
  const PacingCase& c = GetParam();
  BuildChain(graph_, c.chainLength);
  Vec3 target{float(c.chainLength - 1), 0, 0};
  if (!c.reachable) {
    target = {-50, 0, 0};
    graph_.AddNode(999, target);
  }
  std::optional<Answer> answer;
  Request({0, 0, 0}, target, answer);
  RunUntil(answer);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->frame, c.answerFrame);
  EXPECT_EQ(answer->waypoints.size(), c.reachable ? std::size_t(c.chainLength) : 0u);
}

// A search that is done when its budget runs out answers in that frame, found or not.
INSTANTIATE_TEST_SUITE_P(Cases, PathGraphPacingTest,
                         ::testing::Values(PacingCase{1, true, 1}, PacingCase{100, true, 1},
                                           PacingCase{101, true, 2}, PacingCase{200, true, 2},
                                           PacingCase{201, true, 3}, PacingCase{250, true, 3},
                                           PacingCase{99, false, 1}, PacingCase{100, false, 1},
                                           PacingCase{101, false, 2}, PacingCase{150, false, 2}),
                         [](const ::testing::TestParamInfo<PacingCase>& param) {
                           return "Chain" + std::to_string(param.param.chainLength) +
                                  (param.param.reachable ? "" : "Unreachable");
                         });

TEST_F(PathGraphTest, DebugSearchPausesAfterEachExpansionAndBeforeAnswering) {
  BuildChain(graph_, 3);
  std::vector<double> answeredAt;
  graph_.RequestPath({0, 0, 0}, {2, 0, 0}, [&](std::vector<Waypoint> w) {
    EXPECT_EQ(w.size(), 3u);
    answeredAt.push_back(frame_ * kStep);
  }, true, true);
  // Each wait ends at the first frame after it has passed: expansions at 0.02, 0.28 and 0.54
  // (the end node), the answer at 1.54.
  for (int i = 0; i < 200 && answeredAt.empty(); ++i) Frame();
  ASSERT_EQ(answeredAt.size(), 1u);
  EXPECT_NEAR(answeredAt[0], 1.54, 1e-9);
}

TEST_F(PathGraphTest, DebugSearchWaitsOnTheClockNotOnFrames) {
  BuildChain(graph_, 2);
  std::optional<Answer> answer;
  Request({0, 0, 0}, {1, 0, 0}, answer, true);
  graph_.Update(10.0);   // expands node 0
  graph_.Update(10.1);
  graph_.Update(10.2);
  graph_.Update(10.25);  // expands node 1, the end node
  graph_.Update(11.2);
  EXPECT_FALSE(answer);
  graph_.Update(11.25);
  ASSERT_TRUE(answer);
  EXPECT_EQ(IdsOf(graph_, answer->waypoints), (std::vector<int>{0, 1}));
}

// --- Building the graph --------------------------------------------------------------------

TEST_F(PathGraphTest, NodesAndConnectionsKeepTheirOrderOfAdding) {
  Build(graph_, {{5, {0, 0, 0}}, {2, {1, 0, 0}}, {9, {2, 0, 0}}}, {{5, 9}, {5, 2}});
  // Replacing a connection keeps its place and takes the new flag, weight and points.
  ASSERT_TRUE(graph_.AddConnection(5, 9, true, 0.5f, {{3, 3, 0}}));
  std::vector<int> ids;
  for (const PathNode& n : graph_.Nodes()) ids.push_back(n.id);
  EXPECT_THAT(ids, ElementsAre(5, 2, 9));
  const PathNode* node = graph_.FindNode(5);
  ASSERT_NE(node, nullptr);
  ASSERT_EQ(node->connections.size(), 2u);
  EXPECT_EQ(node->connections[0].targetId, 9);
  EXPECT_TRUE(node->connections[0].disabled);
  EXPECT_EQ(node->connections[0].speedWeight, 0.5f);
  EXPECT_THAT(node->connections[0].points, ElementsAre(Vec3{3, 3, 0}));
  EXPECT_EQ(node->connections[1].targetId, 2);
}

TEST_F(PathGraphTest, MissingNodesAndConnectionsAreRefusedOrIgnored) {
  LogCapture log;
  Build(graph_, {{0, {0, 0, 0}}, {1, {1, 0, 0}}}, {});
  EXPECT_FALSE(graph_.AddConnection(0, 7, false, 1.0f));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no node 7")) << log.All();
  EXPECT_FALSE(graph_.AddConnection(8, 1, false, 1.0f));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no node 8")) << log.All();
  EXPECT_EQ(graph_.FindNode(0)->connections.size(), 0u);

  EXPECT_FALSE(graph_.DisableConnection(0, 1));
  EXPECT_FALSE(graph_.EnableConnection(1, 0));
  EXPECT_FALSE(graph_.DisableConnection(42, 0));
  EXPECT_EQ(graph_.FindConnection(0, 1), nullptr);
  EXPECT_FALSE(graph_.RemoveNode(42));
  EXPECT_EQ(graph_.NodeCount(), 2);
}

TEST_F(PathGraphTest, AddingANodeTwiceMovesItAndKeepsItsConnections) {
  LogCapture log;
  Build(graph_, {{0, {0, 0, 0}}, {1, {1, 0, 0}}}, {{0, 1}});
  graph_.AddNode(0, {-2, 0, 0});
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "node 0 added again")) << log.All();
  EXPECT_EQ(graph_.NodeCount(), 2);
  EXPECT_EQ(graph_.FindNode(0)->position, (Vec3{-2, 0, 0}));
  EXPECT_NE(graph_.FindConnection(0, 1), nullptr);
}

TEST_F(PathGraphTest, WeightOfZeroIsLoggedWhenAdded) {
  LogCapture log;
  Build(graph_, {{0, {0, 0, 0}}, {1, {1, 0, 0}}}, {});
  EXPECT_TRUE(graph_.AddConnection(0, 1, false, 0.0f));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "0 -> 1")) << log.All();
}

TEST_F(PathGraphTest, RemovingANodeRemovesTheConnectionsIntoIt) {
  Build(graph_, {{0, {0, 0, 0}}, {1, {1, 0, 0}}, {2, {2, 0, 0}}, {3, {0, 1, 0}}},
        {{0, 1}, {1, 2}, {0, 3}, {3, 2}});
  ASSERT_TRUE(graph_.RemoveNode(1));
  EXPECT_EQ(graph_.FindNode(1), nullptr);
  EXPECT_EQ(graph_.FindConnection(0, 1), nullptr);
  // Adding the id again does not bring the old connections back.
  graph_.AddNode(1, {1, 0, 0});
  EXPECT_EQ(graph_.FindConnection(0, 1), nullptr);
  std::vector<int> ids;
  for (const PathNode& n : graph_.Nodes()) ids.push_back(n.id);
  EXPECT_THAT(ids, ElementsAre(0, 2, 3, 1));

  std::optional<Answer> answer;
  Request({0, 0, 0}, {2, 0, 0}, answer);
  RunUntil(answer);
  ASSERT_TRUE(answer);
  EXPECT_EQ(IdsOf(graph_, answer->waypoints), (std::vector<int>{0, 3, 2}));
}

TEST_F(PathGraphTest, RemovingEveryNodeLeavesAnEmptyGraph) {
  BuildChain(graph_, 5);
  const int count = graph_.NodeCount();
  for (int id = 0; id < count; ++id) EXPECT_TRUE(graph_.RemoveNode(id));
  EXPECT_EQ(graph_.NodeCount(), 0);
  std::optional<Answer> answer;
  Request({0, 0, 0}, {4, 0, 0}, answer);
  Frame();
  ASSERT_TRUE(answer);
  EXPECT_THAT(answer->waypoints, IsEmpty());
}

TEST_F(PathGraphTest, ChangingNodesUnderARunningSearchStartsItAgain) {
  // The search pauses after 100 of 150 nodes; then the chain is cut and a bypass added.
  BuildChain(graph_, 150);
  std::optional<Answer> answer;
  Request({0, 0, 0}, {149, 0, 0}, answer);
  Frame();
  ASSERT_TRUE(graph_.SearchRunning());
  ASSERT_TRUE(graph_.RemoveNode(120));
  graph_.AddNode(500, {120, 5, 0});
  ASSERT_TRUE(graph_.AddConnection(119, 500, false, 1.0f));
  ASSERT_TRUE(graph_.AddConnection(500, 121, false, 1.0f));
  RunUntil(answer);
  ASSERT_TRUE(answer);
  std::vector<int> expected;
  for (int i = 0; i < 150; ++i) expected.push_back(i == 120 ? 500 : i);
  EXPECT_THAT(IdsOf(graph_, answer->waypoints), ElementsAreArray(expected));
  EXPECT_EQ(answer->frame, 3);  // started over in frame 2
}

TEST_F(PathGraphTest, CallbackMayDestroyTheGraph) {
  auto graph = std::make_unique<PathGraph>();
  graph->AddNode(0, {0, 0, 0});
  bool called = false;
  graph->RequestPath({0, 0, 0}, {0, 0, 0}, [&](std::vector<Waypoint> w) {
    called = true;
    graph.reset();
    EXPECT_EQ(w.size(), 1u);
  }, true, false);
  graph->RequestPath({0, 0, 0}, {0, 0, 0}, [](std::vector<Waypoint>) {}, true, false);
  graph->Update(0.02);
  EXPECT_TRUE(called);
  EXPECT_EQ(graph, nullptr);
}

}  // namespace
}  // namespace eng
