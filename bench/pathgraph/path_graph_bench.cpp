// One whole path request per iteration: queue it, then run frame updates until the callback.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/pathgraph/path_graph.h"

namespace {

using eng::PathGraph;
using eng::Waypoint;

void Link(PathGraph& graph, int a, int b) {
  graph.AddConnection(a, b, false, 1.0f);
  graph.AddConnection(b, a, false, 1.0f);
}

// A segment's edge markers: ten platforms in a zig-zag climb, each with a left end, a middle
// and a right end, linked along the platform and to the platforms above and beside it.
void BuildSegment(PathGraph& graph) {
  constexpr int kPlatforms = 10;
  for (int p = 0; p < kPlatforms; ++p) {
    const float left = (p % 2 == 0) ? 2.0f : 14.0f;
    const float y = -12.0f + 3.0f * float(p);
    for (int k = 0; k < 3; ++k) graph.AddNode(p * 3 + k, {left + 4.0f * float(k), y, 0.0f});
  }
  for (int p = 0; p < kPlatforms; ++p) {
    Link(graph, p * 3, p * 3 + 1);
    Link(graph, p * 3 + 1, p * 3 + 2);
    if (p + 1 < kPlatforms) {
      // The nearer ends of neighbouring platforms, and a jump from the middles.
      if (p % 2 == 0) Link(graph, p * 3 + 2, (p + 1) * 3);
      else Link(graph, p * 3, (p + 1) * 3 + 2);
      graph.AddConnection(p * 3 + 1, (p + 1) * 3 + 1, false, 1.0f, {{8.0f, 0.0f, 0.0f}});
    }
  }
  graph.DisableConnection(13, 16);  // an electricity barrier
}

// A 20 x 15 lattice, linked both ways to the right and up, with a wall of disabled
// connections the search has to go around.
void BuildLattice(PathGraph& graph) {
  constexpr int kWidth = 20;
  constexpr int kHeight = 15;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) graph.AddNode(y * kWidth + x, {2.0f * x, 2.0f * y, 0.0f});
  }
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int id = y * kWidth + x;
      if (x + 1 < kWidth) Link(graph, id, id + 1);
      if (y + 1 < kHeight) Link(graph, id, id + kWidth);
    }
  }
  for (int y = 0; y < kHeight - 2; ++y) {
    const int id = y * kWidth + 9;
    graph.DisableConnection(id, id + 1);
    graph.DisableConnection(id + 1, id);
  }
}

void RunSearches(benchmark::State& state, PathGraph& graph, PathGraph::Vec3 from,
                 PathGraph::Vec3 to) {
  std::size_t length = 0;
  double now = 0.0;
  for (auto _ : state) {
    bool done = false;
    graph.RequestPath(from, to, [&](std::vector<Waypoint> w) {
      length = w.size();
      done = true;
    }, true, false);
    while (!done) graph.Update(now += 0.02);
  }
  if (length == 0) state.SkipWithError("no path found");
  state.counters["waypoints"] = double(length);
}

void BM_SearchSegment30(benchmark::State& state) {
  PathGraph graph;
  BuildSegment(graph);
  RunSearches(state, graph, {2.0f, -12.0f, 0.0f}, {18.0f, 15.0f, 0.0f});
}
BENCHMARK(BM_SearchSegment30)->Unit(benchmark::kMicrosecond);

void BM_SearchLattice300(benchmark::State& state) {
  PathGraph graph;
  BuildLattice(graph);
  RunSearches(state, graph, {0.0f, 0.0f, 0.0f}, {38.0f, 0.0f, 0.0f});
}
BENCHMARK(BM_SearchLattice300)->Unit(benchmark::kMicrosecond);

}  // namespace
