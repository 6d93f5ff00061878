/*
 * Ties each physics component type to the string name it is registered under in the
 * ComponentRegistry passed in; a new physics component needs its own line in this list.
 */
#include "engine/physics/RegisterPhysicsComponents.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace eng {

void registerPhysicsComponents(ComponentRegistry& registry) {
  registry.add<RigidBody>("RigidBody");
  registry.add<BoxCollider>("BoxCollider");
  registry.add<SphereCollider>("SphereCollider");
  registry.add<PlaneCollider>("PlaneCollider");
  registry.add<MeshCollider>("MeshCollider");
}

}  // namespace eng
