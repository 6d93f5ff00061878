#pragma once
#include "engine/core/ComponentRegistry.h"

// The sliding panels, small UI behaviours, car shadow and props under their class names, with
// the operations scene controls may call.
void registerUiBehaviours(eng::ComponentRegistry& registry);
