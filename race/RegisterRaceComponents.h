#pragma once
#include "engine/core/ComponentRegistry.h"

// Vexa_GameplayManager, Vexa_PlayerManager, Vexa_NoDriftZone, Vexa_CheckOutOfBounds and
// HeadlessRaceReport under their class names.
void registerRaceComponents(eng::ComponentRegistry& registry);
