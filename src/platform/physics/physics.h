#pragma once
// Queries against the current engine's physics world, for game code:
//
//   RaycastHit hit = Physics::Raycast(origin, Vector2{0, -1}, 5.0f, 1u << 8);
//   if (hit && hit.Object()->CompareTag("Lava")) ...
//
// Queries see colliders as they were synced at the last physics step (or by
// Physics::SyncTransforms); colliders enabled since then are synced before each query, so a
// collider made in code and sized at once is found at once. Without a physics world every
// query finds nothing.

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/layer_table.h"

namespace eng {

class Collider;
class PhysicsWorld;
class Rigidbody;
class SceneObject;
class Transform;

inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

struct QueryFilter {
  uint32_t layerMask = kAllLayers;
  const Collider* ignore = nullptr;  // one collider the query passes through
  bool hitTriggers = true;
};

struct RaycastHit {
  Collider* collider = nullptr;
  Vector2 point;      // world space
  Vector2 normal;     // surface normal at the point; the reverse direction when it started inside
  float distance = 0; // along the ray or the cast
  float fraction = 0; // distance / the query's length (0 for an unlimited query's start)

  explicit operator bool() const { return collider != nullptr; }
  SceneObject* Object() const;
  Transform* GetTransform() const;
  Rigidbody* GetRigidbody() const;
};

class Physics {
 public:
  static PhysicsWorld* World();

  // The first hit along the ray (direction need not be unit length); a ray that starts
  // inside a collider hits it at distance 0.
  static RaycastHit Raycast(Vector2 origin, Vector2 direction, float distance = kInfiniteDistance,
                            uint32_t layerMask = kAllLayers, const Collider* ignore = nullptr);
  static RaycastHit Raycast(Vector2 origin, Vector2 direction, float distance, const QueryFilter& filter);
  // Every hit, nearest first. Returns the count; `hits` is replaced.
  static int RaycastAll(Vector2 origin, Vector2 direction, float distance, const QueryFilter& filter,
                        std::vector<RaycastHit>& hits);
  static std::vector<RaycastHit> RaycastAll(Vector2 origin, Vector2 direction, float distance = kInfiniteDistance,
                                            uint32_t layerMask = kAllLayers);

  static Collider* OverlapPoint(Vector2 point, uint32_t layerMask = kAllLayers);
  static Collider* OverlapBox(Vector2 center, Vector2 size, float angleDegrees = 0, uint32_t layerMask = kAllLayers);
  static Collider* OverlapCircle(Vector2 center, float radius, uint32_t layerMask = kAllLayers);
  static int OverlapPointAll(Vector2 point, const QueryFilter& filter, std::vector<Collider*>& out);
  static int OverlapBoxAll(Vector2 center, Vector2 size, float angleDegrees, const QueryFilter& filter,
                           std::vector<Collider*>& out);
  static int OverlapCircleAll(Vector2 center, float radius, const QueryFilter& filter, std::vector<Collider*>& out);

  // A box or circle moved along direction × distance: the first collider it meets.
  static RaycastHit BoxCast(Vector2 center, Vector2 size, float angleDegrees, Vector2 direction,
                            float distance = kInfiniteDistance, uint32_t layerMask = kAllLayers);
  static RaycastHit CircleCast(Vector2 center, float radius, Vector2 direction, float distance = kInfiniteDistance,
                               uint32_t layerMask = kAllLayers);
  static int BoxCastAll(Vector2 center, Vector2 size, float angleDegrees, Vector2 direction, float distance,
                        const QueryFilter& filter, std::vector<RaycastHit>& hits);
  static int CircleCastAll(Vector2 center, float radius, Vector2 direction, float distance, const QueryFilter& filter,
                           std::vector<RaycastHit>& hits);

  // Layers (the project's layer table).
  static int NameToLayer(std::string_view name);
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  // The layers that `layer` meets: the mask a body's own casts use.
  static uint32_t GetLayerCollisionMask(int layer);
  static bool GetIgnoreLayerCollision(int a, int b);

  // Brings moved transforms into the world now, for queries between steps.
  static void SyncTransforms();
};

}  // namespace eng
