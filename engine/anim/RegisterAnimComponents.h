#pragma once
// Makes the animation players available to scene files under their class names.
#include "engine/core/ComponentRegistry.h"

namespace eng {

void registerAnimComponents(ComponentRegistry& registry);

}  // namespace eng
