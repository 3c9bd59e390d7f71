/*
 * Passes the collider types included here and the rigid body to RegisterComponent, one call per
 * type, so a further type needs a line of its own to be registered by this function.
 */
#include "platform/physics/register_physics_components.h"

#include "platform/physics/box_collider.h"
#include "platform/physics/chain_collider.h"
#include "platform/physics/circle_collider.h"
#include "platform/physics/composite_collider.h"
#include "platform/physics/edge_collider.h"
#include "platform/physics/polygon_collider.h"
#include "platform/physics/rigidbody.h"

namespace eng {

void RegisterPhysicsComponents() {
  RegisterComponent<BoxCollider>();
  RegisterComponent<CircleCollider>();
  RegisterComponent<PolygonCollider>();
  RegisterComponent<EdgeCollider>();
  RegisterComponent<ChainCollider>();
  RegisterComponent<CompositeCollider>();
  RegisterComponent<Rigidbody>();
}

}  // namespace eng
