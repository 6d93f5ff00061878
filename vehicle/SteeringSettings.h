#pragma once
// How far and how fast the front wheels steer, as content sets it per car.
#include "engine/core/Fields.h"

namespace veh {

struct SteeringSettings {
  float maxSteerAngle = 36.0f;        // degrees of lock at low speed
  float highSpeedSteerAngle = 16.0f;  // degrees of lock at highSpeedSteerAt and above, unless counter-steering
  float highSpeedSteerAt = 160.0f;    // km/h
  float steerSpeed = 5.0f;            // full lock to straight in 1/steerSpeed seconds

  static void describeFields(eng::FieldList<SteeringSettings>& f) {
    f.add("maxSteerAngle", &SteeringSettings::maxSteerAngle);
    f.add("highSpeedSteerAngle", &SteeringSettings::highSpeedSteerAngle);
    f.add("highSpeedSteerAt", &SteeringSettings::highSpeedSteerAt);
    f.add("steerSpeed", &SteeringSettings::steerSpeed);
  }
};

}  // namespace veh
