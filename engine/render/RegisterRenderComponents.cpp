/*
 * Binds the rendering component classes to the names a ComponentRegistry knows them by; scene
 * files refer to these strings, so renaming one here breaks the scenes that use it.
 */
#include "engine/render/RegisterRenderComponents.h"

#include "engine/render/Camera.h"
#include "engine/render/DecalStrips.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"

namespace eng {

void registerRenderComponents(ComponentRegistry& registry) {
  registry.add<Camera>("Camera");
  registry.add<MeshRenderer>("MeshRenderer");
  registry.add<Light>("Light");
  registry.add<RenderSettings>("RenderSettings");
  registry.add<ParticleSystem>("ParticleSystem");
  registry.add<DecalStrips>("DecalStrips");
}

}  // namespace eng
