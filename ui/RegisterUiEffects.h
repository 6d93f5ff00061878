#pragma once
#include "engine/core/ComponentRegistry.h"

// Vexa_AnimateTextOnChange and Vexa_CountAnimation under their class names, with the
// operations scene controls may call.
void registerUiEffects(eng::ComponentRegistry& registry);
