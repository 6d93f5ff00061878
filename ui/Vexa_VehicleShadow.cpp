#include "ui/Vexa_VehicleShadow.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/QualitySettings.h"
#include "vehicle/VehicleController.h"
#include "vehicle/WheelCollider.h"

#include <cmath>

void Vexa_VehicleShadow::describeFields(eng::FieldList<Vexa_VehicleShadow>& f) {
  f.add("extraDrop", &Vexa_VehicleShadow::extraDrop);
}

void Vexa_VehicleShadow::onStart() {
  vehicleController.reset(gameObject().getComponentInParent<veh::VehicleController>(true));
  meshRenderer.reset(gameObject().getComponent<eng::MeshRenderer>());
  for (eng::Light* light : scene().findAllActive<eng::Light>())
    if (light->lightType == eng::LightType::Directional && light->castShadows) sun_.reset(light);
}

float Vexa_VehicleShadow::headingDegrees(const glm::quat& carRotation) {
  glm::vec3 forward = carRotation * glm::vec3(0, 0, 1);
  return glm::degrees(std::atan2(forward.x, forward.z));
}

// The tilt is read with the heading taken out first. Read straight off the world rotation the
// same components mix roll with heading, so a car heading sideways on two wheels would keep
// its shadow while one heading along the world z axis would lose it.
bool Vexa_VehicleShadow::isUpright(const glm::quat& carRotation) {
  return isUprightOnceUnturned(carRotation, glm::conjugate(headingTurn(headingDegrees(carRotation))));
}

glm::quat Vexa_VehicleShadow::headingTurn(float heading) {
  return glm::angleAxis(glm::radians(heading), glm::vec3(0, 1, 0));
}

bool Vexa_VehicleShadow::isUprightOnceUnturned(const glm::quat& carRotation, const glm::quat& unturn) {
  glm::quat tilt = glm::normalize(unturn * carRotation);
  return std::abs(tilt.z) <= kMaxRollComponent && std::abs(tilt.x) <= kMaxPitchComponent;
}

bool Vexa_VehicleShadow::castsSunShadows(const eng::Light* light) {
  return light && light->isActiveAndEnabled() && light->lightType == eng::LightType::Directional && light->castShadows &&
         eng::QualitySettings::current().shadowMapSize > 0;
}

void Vexa_VehicleShadow::onUpdate() {
  veh::VehicleController* car = vehicleController.get();
  if (!car || !meshRenderer || !car->rearLeftWheel) {
    if (!warnedMissing_)
      eng::log::errorf("Vexa_VehicleShadow on \"{}\": needs a MeshRenderer on its object and a VehicleController "
                       "with a rear-left wheel above it",
                       gameObject().path());
    warnedMissing_ = true;
    return;
  }
  // The car's world rotation and heading cost a walk up its parents and an arc tangent: read
  // once, for the tilt and the placing alike.
  // The heading's turn is worked out once: undone for the tilt (its conjugate is the turn back,
  // bit for bit), and done for the placing.
  glm::quat carRotation = car->gameObject().rotation();
  const glm::quat turn = headingTurn(headingDegrees(carRotation));
  bool shown = isUprightOnceUnturned(carRotation, glm::conjugate(turn)) && !castsSunShadows(sun_.get());
  if (meshRenderer->enabled() != shown) meshRenderer->setEnabled(shown);
  placeUnder(*car, turn);
}

// Lying flat (a quarter turn about x, no roll) and turned to the heading: the product
// eulerDegrees({90, heading, 0}) makes, with the two fixed turns worked out once instead of
// three sines and cosines every frame.
glm::quat Vexa_VehicleShadow::lyingFlatTurnedTo(float heading) { return lyingFlatTurnedBy(headingTurn(heading)); }

glm::quat Vexa_VehicleShadow::lyingFlatTurnedBy(const glm::quat& turn) {
  static const glm::quat flat = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
  static const glm::quat noRoll = glm::angleAxis(glm::radians(0.0f), glm::vec3(0, 0, 1));
  return turn * flat * noRoll;
}

// Rebuilt from the wheel every frame, so the extra drop never adds up. Only the height of the
// wheel's lowest reach is kept, in the parent's frame, so it is written once, with the drop.
void Vexa_VehicleShadow::placeUnder(const veh::VehicleController& car, const glm::quat& turn) {
  const veh::WheelCollider& wheel = *car.rearLeftWheel;
  glm::vec3 up(0, 1, 0);
  eng::GameObject& self = gameObject();
  const glm::vec3 lowest = wheel.gameObject().position() - up * (2.0f * wheel.suspensionDistance);
  const glm::vec3 local = self.parent() ? self.parent()->inverseTransformPoint(lowest) : lowest;
  self.setRotation(lyingFlatTurnedBy(turn));
  self.setLocalPosition(glm::vec3(0.0f, local.y - extraDrop, 0.0f));
}
