/*
 * Every side of a filled cell that faces an empty one becomes a directed unit edge, and edges are
 * then chained end to start until the walk comes back to a used one. Walking is done in whole cell
 * corners, so ends match exactly; world units, the offset and the thinning of vertices come only
 * after straight runs are merged. Edges are sorted before the walk, so equal sets of cells give
 * loops in the same order.
 */
#include "platform/physics/tile_outline.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace eng {
namespace {

// The casts through uint32_t keep a negative y from spreading its sign bits over the x half: (0,
// -1) gives 0x00000000FFFFFFFF.
uint64_t Key(int x, int y) { return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y); }

struct Edge {
  int x0, y0, x1, y1;
  bool used = false;
  int Dx() const { return x1 - x0; }
  int Dy() const { return y1 - y0; }
};

}  // namespace

std::vector<std::vector<Vector2>> TraceCellOutlines(const std::vector<CellCoord>& cells, Vector2 cellSize,
                                                    Vector2 origin, float offsetDistance, float vertexDistance) {
  std::unordered_set<uint64_t> filled;
  filled.reserve(cells.size() * 2);
  // Cells listed twice collapse here; otherwise their edges would be doubled and the walk would
  // find false branches.
  for (const CellCoord& c : cells) filled.insert(Key(c.x, c.y));
  auto isFilled = [&](int x, int y) { return filled.count(Key(x, y)) != 0; };

  // Unit boundary edges with the filled cell on their left.
  std::vector<Edge> edges;
  for (uint64_t k : filled) {
    const int x = static_cast<int>(static_cast<uint32_t>(k >> 32));
    const int y = static_cast<int>(static_cast<uint32_t>(k & 0xffffffffu));
    if (!isFilled(x, y - 1)) edges.push_back({x, y, x + 1, y});
    if (!isFilled(x + 1, y)) edges.push_back({x + 1, y, x + 1, y + 1});
    if (!isFilled(x, y + 1)) edges.push_back({x + 1, y + 1, x, y + 1});
    if (!isFilled(x - 1, y)) edges.push_back({x, y + 1, x, y});
  }
  // Deterministic order whatever the hash set did: lowest start first.
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) {
    if (a.y0 != b.y0) return a.y0 < b.y0;
    if (a.x0 != b.x0) return a.x0 < b.x0;
    // Two edges can share a start, at a corner where cells touch diagonally; comparing the ends as
    // well leaves no ties.
    if (a.y1 != b.y1) return a.y1 < b.y1;
    return a.x1 < b.x1;
  });
  std::unordered_map<uint64_t, std::vector<size_t>> outgoing;
  outgoing.reserve(edges.size());
  for (size_t i = 0; i < edges.size(); ++i) outgoing[Key(edges[i].x0, edges[i].y0)].push_back(i);

  std::vector<std::vector<Vector2>> loops;
  for (size_t start = 0; start < edges.size(); ++start) {
    if (edges[start].used) continue;
    // Walk the loop as a list of corner points in cell units.
    std::vector<std::pair<int, int>> corners;
    size_t current = start;
    while (!edges[current].used) {
      Edge& e = edges[current];
      e.used = true;
      corners.push_back({e.x0, e.y0});
      const auto& next = outgoing[Key(e.x1, e.y1)];
      // At a corner shared by two diagonal cells, turn left so each cell's outline stays apart.
      size_t chosen = next.front();
      // Lower than the cross product of two unit edges can be, so the first eligible edge is taken
      // whatever its turn.
      int best = -2;
      for (size_t n : next) {
        // The starting edge stays eligible though used: choosing it again is what closes the loop
        // and ends the walk.
        if (edges[n].used && n != start) continue;
        const int cross = e.Dx() * edges[n].Dy() - e.Dy() * edges[n].Dx();  // +1 left, 0 straight, -1 right
        if (cross > best) {
          best = cross;
          chosen = n;
        }
      }
      current = chosen;
    }
    // Drop the points in the middle of straight runs.
    std::vector<std::pair<int, int>> kept;
    const size_t n = corners.size();
    for (size_t i = 0; i < n; ++i) {
      const auto& p = corners[(i + n - 1) % n];
      const auto& c = corners[i];
      const auto& q = corners[(i + 1) % n];
      const int cross = (c.first - p.first) * (q.second - c.second) - (c.second - p.second) * (q.first - c.first);
      // Indices wrap, so the walk's first corner is tested too. Two cells side by side give six
      // corners; (1, 0) and (1, 1) have cross 0 and go, leaving four.
      if (cross != 0) kept.push_back(c);
    }
    if (kept.size() < 3) continue;
    std::vector<Vector2> loop;
    const size_t m = kept.size();
    for (size_t i = 0; i < m; ++i) {
      const auto& p = kept[(i + m - 1) % m];
      const auto& c = kept[i];
      const auto& q = kept[(i + 1) % m];
      Vector2 v{origin.x + static_cast<float>(c.first) * cellSize.x, origin.y + static_cast<float>(c.second) * cellSize.y};
      if (offsetDistance != 0) {
        // Outward normals of the two edges (right-hand side, away from the solid).
        const Vector2 in = Vector2{static_cast<float>(c.first - p.first), static_cast<float>(c.second - p.second)}.Normalized();
        const Vector2 out = Vector2{static_cast<float>(q.first - c.first), static_cast<float>(q.second - c.second)}.Normalized();
        // Corners are right angles, so adding both normals shifts both edges by the full distance.
        // At the lower left corner of a lone cell they are (-1, 0) and (0, -1), and an offset of
        // 0.1 moves the point by (-0.1, -0.1).
        v += (Vector2{in.y, -in.x} + Vector2{out.y, -out.x}) * offsetDistance;
      }
      if (vertexDistance > 0 && !loop.empty() && Vector2::Distance(loop.back(), v) < vertexDistance) continue;
      loop.push_back(v);
    }
    // The closing gap from last point to first is not compared in the pass above.
    if (vertexDistance > 0 && loop.size() > 1 && Vector2::Distance(loop.back(), loop.front()) < vertexDistance) loop.pop_back();
    if (loop.size() >= 3) loops.push_back(std::move(loop));
  }
  return loops;
}

}  // namespace eng
