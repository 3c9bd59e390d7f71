#pragma once
// Turns a collider's local geometry into Box2D shapes in its body's frame, refusing what would
// trip Box2D's asserts: degenerate or self-intersecting polygons, points that are not numbers,
// segments and loops too short to keep.

#include <string>
#include <vector>

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include "platform/physics/affine2.h"
#include "platform/physics/collider.h"

namespace eng {

struct Box2DShapes {
  std::vector<b2PolygonShape> polygons;
  std::vector<b2CircleShape> circles;
  std::vector<b2EdgeShape> edges;
  std::vector<std::vector<b2Vec2>> loops;
  void Clear() {
    polygons.clear();
    circles.clear();
    edges.clear();
    loops.clear();
  }
  bool Empty() const { return polygons.empty() && circles.empty() && edges.empty() && loops.empty(); }
};

// An error text (empty on success) that says what was refused.
std::string ToBox2DShapes(const LocalShapes& in, const Affine2& toBody, Box2DShapes& out);

// Gives a dynamic body the mass of its fixtures (each at `density(fixture)`; the fixtures
// themselves carry density 0 so that Box2D never works it out alone). Box2D asserts on a
// rotational inertia that rounds to zero or less (a small shape far from the body's origin):
// such a body does not turn.
void ApplyMass(b2Body& body, float (*density)(const b2Fixture&));

// Convex pieces of a simple polygon (counter-clockwise, no repeated points): the polygon itself
// when convex with at most `maxVertices`, else triangles. Empty when it is not simple.
std::vector<std::vector<Vector2>> ConvexPieces(const std::vector<Vector2>& ccw, int maxVertices);

// A shape's distance proxy without Box2D's polygon skin, so that queries and trigger tests
// see the shapes at their true size (a circle's radius is its size and stays).
void ExactProxy(b2DistanceProxy& proxy, const b2Shape& shape, int32 child);

// Whether two shape children overlap or touch at their true size.
bool ExactOverlap(const b2Shape& a, int32 childA, const b2Transform& xfA, const b2Shape& b, int32 childB,
                  const b2Transform& xfB);

}  // namespace eng
