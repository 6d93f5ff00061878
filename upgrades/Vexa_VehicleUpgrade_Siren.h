#pragma once
// Marks one siren of a car: the object the siren manager switches on and off, holding its
// lamps, their lights and what makes them flash or turn.
#include "engine/core/Component.h"

class Vexa_VehicleUpgrade_Siren : public eng::Component {};
