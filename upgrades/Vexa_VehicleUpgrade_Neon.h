#pragma once
// Marks one neon under-glow light of a car: the object the neon manager switches on and off,
// holding its tubes and the lights that tint the ground under the car.
#include "engine/core/Component.h"

class Vexa_VehicleUpgrade_Neon : public eng::Component {};
