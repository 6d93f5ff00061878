#pragma once
#include "engine/core/ComponentRegistry.h"

// The garage's components and the operations the main menu's controls call on them.
void registerGarageComponents(eng::ComponentRegistry& registry);
