/*
 * Builds Box2D shapes from a collider's outlines and tests finished shapes for overlap.
 * ToBox2DShapes moves the points into the body's frame, tidies them with Clean, turns polygons
 * counter-clockwise, splits them through ConvexPieces and lets GoodPiece drop pieces that Box2D
 * would assert on. That order matters, because the splitting expects tidy, counter-clockwise
 * points. ApplyMass works separately, on a body that already has its fixtures, and ExactOverlap
 * compares two shapes through ExactProxy. Nothing is kept between calls.
 */
#include "platform/physics/shape_build.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr float kWeld = b2_linearSlop;             // points closer than this are one point
constexpr float kMinArea = b2_linearSlop * b2_linearSlop;
// Farther out than any level reaches; beyond it float products lose the shape.
constexpr float kFarthest = 1e6f;

// Positive when o, a, b turn left, negative when they turn right, zero when they lie on one line;
// the winding tests below all rest on this sign.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Twice the signed area, measured from the first point so that far-out shapes keep their digits.
float SignedArea2(const std::vector<Vector2>& p) {
  if (p.empty()) return 0;
  const Vector2 o = p[0];
  float a = 0;
  // A fan of triangles around p[0]: the unit square gives 1 + 1 = 2, and the same square listed
  // clockwise gives -2.
  for (size_t i = 1; i + 1 < p.size(); ++i) a += Cross(o, p[i], p[i + 1]);
  return a;
}

// Stricter than its name: a finite coordinate beyond kFarthest fails too.
bool Finite(Vector2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::fabs(v.x) <= kFarthest && std::fabs(v.y) <= kFarthest;
}

// Drops repeated points (the closing one included) and points in the middle of straight runs.
void Clean(std::vector<Vector2>& p, bool closed) {
  std::vector<Vector2> out;
  for (Vector2 v : p) {
    if (out.empty() || Vector2::Distance(out.back(), v) > kWeld) out.push_back(v);
  }
  if (closed) {
    while (out.size() > 1 && Vector2::Distance(out.back(), out.front()) <= kWeld) out.pop_back();
    bool changed = true;
    // After an erase the inner loop steps past the point that moved into slot i, so passes repeat
    // until one removes nothing.
    while (changed && out.size() >= 3) {
      changed = false;
      for (size_t i = 0; i < out.size() && out.size() >= 3; ++i) {
        const Vector2 a = out[(i + out.size() - 1) % out.size()], b = out[i], c = out[(i + 1) % out.size()];
        const float len = Vector2::Distance(a, c);
        // Cross divided by len is b's distance from the line a-c, so b goes when it lies within
        // kWeld of that line. With a slop of 0.005, (0,0), (1,0.004), (2,0) gives 0.008 <= 0.01
        // and the middle point is dropped. The dot test keeps the tip of a spike, where the
        // outline doubles back.
        if (std::fabs(Cross(a, b, c)) <= kWeld * std::max(len, 1e-6f) && Vector2::Dot(b - a, c - b) >= 0) {
          out.erase(out.begin() + static_cast<long>(i));
          changed = true;
        }
      }
    }
  }
  p = std::move(out);
}

bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
  const float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
  // Only a proper crossing counts: an end that touches the other segment, or an overlap along one
  // line, makes a product zero and returns false.
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool IsSimple(const std::vector<Vector2>& p) {
  const size_t n = p.size();
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = i + 1; j < n; ++j) {
      if (j == i + 1 || (i == 0 && j == n - 1)) continue;
      if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
    }
  }
  return true;
}

bool IsConvex(const std::vector<Vector2>& p) {
  for (size_t i = 0; i < p.size(); ++i) {
    if (Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) < 0) return false;
  }
  return true;
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  // Expects a, b, c counter-clockwise. Points on the border count as inside, so a vertex lying on
  // an ear's edge blocks that ear.
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Whether Box2D's own hull of these points (it welds close points, wraps them and measures
// the result in float) comes out as a polygon with area: otherwise it asserts.
bool Box2DTakesHull(const std::vector<Vector2>& piece) {
  b2Vec2 ps[b2_maxPolygonVertices];
  int n = 0;
  const float weld = 0.5f * b2_linearSlop;
  for (Vector2 p : piece) {
    const b2Vec2 v{p.x, p.y};
    bool unique = true;
    for (int j = 0; j < n && unique; ++j) unique = b2DistanceSquared(v, ps[j]) >= weld * weld;
    if (unique && n < b2_maxPolygonVertices) ps[n++] = v;
  }
  if (n < 3) return false;
  // The rightmost point, the lowest among equals, is certain to be a hull corner, so the wrap can
  // start and end there.
  int first = 0;
  for (int i = 1; i < n; ++i) {
    if (ps[i].x > ps[first].x || (ps[i].x == ps[first].x && ps[i].y < ps[first].y)) first = i;
  }
  int hull[b2_maxPolygonVertices];
  int m = 0, current = first;
  for (;;) {
    // Rounding could keep the wrap from returning to its first point; this stops it before hull
    // overflows.
    if (m >= b2_maxPolygonVertices) return false;
    hull[m] = current;
    int next = 0;
    for (int j = 1; j < n; ++j) {
      if (next == current) {
        next = j;
        continue;
      }
      const b2Vec2 r = ps[next] - ps[hull[m]];
      const b2Vec2 v = ps[j] - ps[hull[m]];
      const float c = b2Cross(r, v);
      // Takes the point furthest to the right of the current candidate, which wraps
      // counter-clockwise; among points in line the farthest wins, so those between are left out
      // of the hull.
      if (c < 0.0f || (c == 0.0f && v.LengthSquared() > r.LengthSquared())) next = j;
    }
    ++m;
    current = next;
    if (next == first) break;
  }
  if (m < 3) return false;
  float area = 0;
  for (int i = 0; i < m; ++i) {
    const b2Vec2 e = ps[hull[(i + 1) % m]] - ps[hull[i]];
    if (e.LengthSquared() <= b2_epsilon * b2_epsilon) return false;
    if (i >= 1 && i + 1 < m) area += b2Cross(ps[hull[i]] - ps[hull[0]], ps[hull[i + 1]] - ps[hull[0]]);
  }
  return 0.5f * area > b2_epsilon;
}

bool GoodPiece(const std::vector<Vector2>& piece) {
  if (piece.size() < 3 || piece.size() > static_cast<size_t>(b2_maxPolygonVertices)) return false;
  for (size_t i = 0; i < piece.size(); ++i) {
    if (Vector2::Distance(piece[i], piece[(i + 1) % piece.size()]) <= kWeld) return false;
  }
  return SignedArea2(piece) * 0.5f > kMinArea && Box2DTakesHull(piece);
}

}  // namespace

std::vector<std::vector<Vector2>> ConvexPieces(const std::vector<Vector2>& ccw, int maxVertices) {
  std::vector<std::vector<Vector2>> pieces;
  if (ccw.size() < 3) return pieces;
  if (IsConvex(ccw) && static_cast<int>(ccw.size()) <= maxVertices) {
    pieces.push_back(ccw);
    return pieces;
  }
  if (!IsSimple(ccw)) return pieces;
  // Ear clipping.
  std::vector<Vector2> rest = ccw;
  size_t guard = 0;
  // Each pass clips one ear and removes one vertex, so an L of six points takes three clips and
  // leaves a last triangle, four pieces in all. The guard only bounds the loop.
  while (rest.size() > 3 && guard++ < ccw.size() * ccw.size()) {
    bool clipped = false;
    const size_t n = rest.size();
    for (size_t i = 0; i < n; ++i) {
      const Vector2 a = rest[(i + n - 1) % n], b = rest[i], c = rest[(i + 1) % n];
      if (Cross(a, b, c) <= 0) continue;
      bool empty = true;
      for (size_t k = 0; k < n && empty; ++k) {
        // The ear's own corners lie on its border and would always count as inside.
        if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
        if (InTriangle(rest[k], a, b, c)) empty = false;
      }
      if (!empty) continue;
      pieces.push_back({a, b, c});
      rest.erase(rest.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    // With no ear left the pieces so far cover only part of the shape, so they are thrown away and
    // the caller sees an empty result.
    if (!clipped) return {};
  }
  if (rest.size() == 3) pieces.push_back(rest);
  return pieces;
}

void ApplyMass(b2Body& body, float (*density)(const b2Fixture&)) {
  if (body.GetType() != b2_dynamicBody) return;
  double mass = 0, cx = 0, cy = 0, inertia = 0;  // inertia about the body's origin
  for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
    const float d = density(*f);
    // Written as a negation so that a NaN density is skipped along with zero and negative ones.
    if (!(d > 0)) continue;
    b2MassData md;
    f->GetShape()->ComputeMass(&md, d);
    mass += md.mass;
    cx += md.mass * md.center.x;
    cy += md.mass * md.center.y;
    inertia += md.I;
  }
  b2MassData out;
  out.mass = 0;
  out.center.SetZero();
  out.I = 0;
  if (mass > 0) {
    cx /= mass;
    cy /= mass;
    out.mass = static_cast<float>(mass);
    out.center = {static_cast<float>(cx), static_cast<float>(cy)};
    out.I = static_cast<float>(inertia);
    // What Box2D will take away in float; a body whose inertia does not survive it keeps still.
    const float about = out.I - out.mass * b2Dot(out.center, out.center);
    // SetMassData shifts the inertia from the origin to the centre of mass by this same
    // subtraction. A disc of mass 1 and radius 0.1 centred 1000 away has 1000000.005, which float
    // stores as 1000000, so nothing is left after the shift.
    if (!(about > 0) || !std::isfinite(about)) out.I = 0;
  }
  body.SetMassData(&out);
}

std::string ToBox2DShapes(const LocalShapes& in, const Affine2& toBody, Box2DShapes& out) {
  out.Clear();
  if (!toBody.IsFinite()) return "its transform is not a number";
  if (std::fabs(toBody.tx) > kFarthest || std::fabs(toBody.ty) > kFarthest) return "it lies too far out";
  // Only loops need this. Polygons are turned by the sign of their area, but a loop's winding
  // carries meaning, as a hole runs clockwise.
  const bool mirrored = toBody.Determinant() < 0;
  auto place = [&](const std::vector<Vector2>& src, std::vector<Vector2>& dst) {
    dst.clear();
    for (Vector2 p : src) {
      const Vector2 q = toBody.Apply(p);
      if (!Finite(q)) return false;  // not a number, or too far out
      dst.push_back(q);
    }
    return true;
  };
  std::vector<Vector2> pts;
  for (const auto& poly : in.polygons) {
    if (!place(poly, pts)) return "a polygon point is not a number";
    Clean(pts, true);
    // Checked after Clean, which can leave fewer than three points when a small scale welds them
    // together.
    if (pts.size() < 3 || std::fabs(SignedArea2(pts)) * 0.5f <= kMinArea) {
      return "degenerate polygon (no area at its size and scale)";
    }
    if (SignedArea2(pts) < 0) std::reverse(pts.begin(), pts.end());
    auto pieces = ConvexPieces(pts, b2_maxPolygonVertices);
    if (pieces.empty()) return "self-intersecting polygon";
    for (const auto& piece : pieces) {
      if (!GoodPiece(piece)) continue;  // a sliver of the triangulation
      // GoodPiece has already limited the piece to b2_maxPolygonVertices, so this buffer cannot
      // overflow.
      b2Vec2 v[b2_maxPolygonVertices];
      for (size_t i = 0; i < piece.size(); ++i) v[i] = {piece[i].x, piece[i].y};
      b2PolygonShape shape;
      shape.Set(v, static_cast<int32>(piece.size()));
      out.polygons.push_back(shape);
    }
    if (out.polygons.empty()) return "degenerate polygon (no area at its size and scale)";
  }
  for (const auto& circle : in.circles) {
    const Vector2 c = toBody.Apply(circle.center);
    const float r = circle.radius * toBody.MaxAxisScale();
    if (!Finite(c) || !std::isfinite(r) || r > kFarthest) return "a circle is not a number or too large";
    // Also refuses zero and negative radii.
    if (r <= kWeld) return "circle too small at its scale (radius " + std::to_string(r) + ")";
    b2CircleShape shape;
    shape.m_p = {c.x, c.y};
    shape.m_radius = r;
    out.circles.push_back(shape);
  }
  for (const auto& line : in.polylines) {
    if (!place(line, pts)) return "an edge point is not a number";
    Clean(pts, false);
    if (pts.size() < 2) return "degenerate edge (no length at its size and scale)";
    // An open line: n points give n - 1 separate edges, and the last point is not joined to the
    // first.
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      b2EdgeShape edge;
      edge.SetTwoSided({pts[i].x, pts[i].y}, {pts[i + 1].x, pts[i + 1].y});
      out.edges.push_back(edge);
    }
  }
  for (const auto& loop : in.loops) {
    if (!place(loop, pts)) return "an outline point is not a number";
    // A mirror turns the winding over; the solid side must stay on the left.
    if (mirrored) std::reverse(pts.begin(), pts.end());
    Clean(pts, true);
    // The absolute value lets clockwise holes through with their winding unchanged.
    if (pts.size() < 3 || std::fabs(SignedArea2(pts)) * 0.5f <= kMinArea) {
      return "degenerate outline (no area at its size and scale)";
    }
    std::vector<b2Vec2> v;
    v.reserve(pts.size());
    for (Vector2 p : pts) v.push_back({p.x, p.y});
    out.loops.push_back(std::move(v));
  }
  // A refusal returns early and leaves in out whatever was added before it, so the text must be
  // checked before the shapes are used.
  return {};
}

void ExactProxy(b2DistanceProxy& proxy, const b2Shape& shape, int32 child) {
  // For polygons the proxy points at the shape's own vertices, so the shape must outlive it.
  proxy.Set(&shape, child);
  if (shape.GetType() != b2Shape::e_circle) proxy.m_radius = 0;
}

bool ExactOverlap(const b2Shape& a, int32 childA, const b2Transform& xfA, const b2Shape& b, int32 childB,
                  const b2Transform& xfB) {
  b2DistanceInput input;
  ExactProxy(input.proxyA, a, childA);
  ExactProxy(input.proxyB, b, childB);
  input.transformA = xfA;
  input.transformB = xfB;
  input.useRadii = true;
  b2SimplexCache cache;
  // b2Distance reads the cache as a starting guess; a zero count tells it there is none.
  cache.count = 0;
  b2DistanceOutput output;
  b2Distance(&output, &cache, &input);
  // Overlapping shapes report distance zero; the small margin lets shapes that just touch pass
  // despite rounding.
  return output.distance < 10.0f * b2_epsilon;
}

}  // namespace eng
