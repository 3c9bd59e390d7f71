// Arbitrary polygons, circles, edges and outlines under arbitrary transforms: whatever is not
// refused must go into Box2D without tripping it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <box2d/box2d.h>

#include "platform/physics/shape_build.h"

namespace {
// Copies four bytes into a float in the machine's byte order and moves p on, so NaN and infinity
// can come out. With fewer than four bytes left it returns 0 and jumps to the end, which also
// stops the point loop.
float Take(const uint8_t*& p, const uint8_t* end) {
  float v = 0;
  if (end - p >= 4) {
    std::memcpy(&v, p, 4);
    p += 4;
  } else {
    p = end;
  }
  return v;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t kind = data[0] % 4;
  const size_t count = data[1] % 24;
  const uint8_t* p = data + 2;
  const uint8_t* end = data + size;
  // Braces evaluate their elements left to right, so the six values leave the input in a fixed
  // order; plain function arguments would not promise that.
  eng::Affine2 xf{Take(p, end), Take(p, end), Take(p, end), Take(p, end), Take(p, end), Take(p, end)};
  std::vector<eng::Vector2> points;
  // The input length can end the loop before count does: 34 bytes are 2 for the header, 24 for the
  // transform and 8 for a single point.
  for (size_t i = 0; i < count && p < end; ++i) points.push_back({Take(p, end), Take(p, end)});
  eng::LocalShapes local;
  switch (kind) {
    case 0: local.polygons.push_back(points); break;
    case 1: local.polylines.push_back(points); break;
    case 2: local.loops.push_back(points); break;
    default:
      // A circle uses the first point and, as its size, the x of the second, or 0.5 when there is
      // only one point.
      if (!points.empty()) local.circles.push_back({points[0], points.size() > 1 ? points[1].x : 0.5f});
      break;
  }
  eng::Box2DShapes shapes;
  if (!eng::ToBox2DShapes(local, xf, shapes).empty()) return 0;
  b2World world(b2Vec2(0, -10));
  b2BodyDef def;
  def.type = b2_dynamicBody;
  b2Body* body = world.CreateBody(&def);
  // As the physics world builds a body: fixtures without density, then the mass.
  for (const auto& s : shapes.polygons) body->CreateFixture(&s, 0);
  for (const auto& s : shapes.circles) body->CreateFixture(&s, 0);
  for (const auto& s : shapes.edges) body->CreateFixture(&s, 0);
  for (const auto& loop : shapes.loops) {
    b2ChainShape chain;
    // Box2D copies the vertices here and clones the shape in CreateFixture, so the local chain may
    // go out of scope after each turn.
    chain.CreateLoop(loop.data(), static_cast<int32>(loop.size()));
    body->CreateFixture(&chain, 0);
  }
  eng::ApplyMass(*body, [](const b2Fixture&) { return 1.0f; });
  world.Step(0.02f, 8, 3);
  return 0;
}
