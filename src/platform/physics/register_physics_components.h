#pragma once
// Makes the physics components known to scene data.

namespace eng {

void RegisterPhysicsComponents();

}  // namespace eng
