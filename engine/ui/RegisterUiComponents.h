#pragma once
// Makes the UI toolkit's components available to scene files under their class names.
#include "engine/core/ComponentRegistry.h"

namespace eng {

void registerUiComponents(ComponentRegistry& registry);

}  // namespace eng
