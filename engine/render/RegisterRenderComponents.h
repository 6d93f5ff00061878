#pragma once
#include "engine/core/ComponentRegistry.h"

namespace eng {

// Adds the rendering components (Camera, MeshRenderer, Light, RenderSettings) under their
// class names, so that scene files can use them.
void registerRenderComponents(ComponentRegistry& registry);

}  // namespace eng
