#pragma once
#include "engine/core/ComponentRegistry.h"

namespace eng {

// RigidBody, BoxCollider, SphereCollider, PlaneCollider, MeshCollider under their class names.
void registerPhysicsComponents(ComponentRegistry& registry);

}  // namespace eng
