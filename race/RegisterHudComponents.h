#pragma once
#include "engine/core/ComponentRegistry.h"

// Vexa_UICanvasManager, Vexa_UISpeedLimitDisplayer, Vexa_InfoDisplayer and RaceControls under
// their class names, with the operations their controls call.
void registerHudComponents(eng::ComponentRegistry& registry);
