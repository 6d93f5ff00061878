#pragma once
#include "engine/core/ComponentRegistry.h"

// Vexa_CreateAudioSource, Vexa_SoundtrackManager and Vexa_PlaySound under their class names.
void registerOptionsAudioComponents(eng::ComponentRegistry& registry);
