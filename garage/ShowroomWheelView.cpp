#include "garage/ShowroomWheelView.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "garage/Vexa_MainMenuManager.h"
#include "garage/Vexa_ShowroomCamera.h"
#include "race/Vexa_PlayerManager.h"
#include "vehicle/VehicleController.h"
#include "vehicle/WheelCollider.h"

#include <cmath>

void ShowroomWheelView::describeFields(eng::FieldList<ShowroomWheelView>& f) {
  f.add("distance", &ShowroomWheelView::distance, eng::Range::above(0))
      .add("pitch", &ShowroomWheelView::pitch)
      .add("frontShare", &ShowroomWheelView::frontShare, eng::Range::between(0, 1));
}

Vexa_ShowroomCamera* ShowroomWheelView::camera() const {
  eng::Camera* main = eng::Camera::main();
  return main ? main->gameObject().getComponent<Vexa_ShowroomCamera>() : nullptr;
}

veh::WheelCollider* ShowroomWheelView::nearFrontWheel(const eng::GameObject& car, glm::vec3 cameraPosition) {
  const auto* controller = car.getComponent<veh::VehicleController>();
  if (!controller) return nullptr;
  veh::WheelCollider* left = controller->frontLeftWheel.get();
  veh::WheelCollider* right = controller->frontRightWheel.get();
  if (!left || !right) return left ? left : right;
  float leftDistance = glm::distance(left->wheelCenter(), cameraPosition);
  float rightDistance = glm::distance(right->wheelCenter(), cameraPosition);
  return rightDistance < leftDistance ? right : left;
}

// The camera found when the category opened, or the main one if that is gone.
Vexa_ShowroomCamera* ShowroomWheelView::heldCamera() {
  if (!heldCamera_) heldCamera_.reset(camera());
  return heldCamera_.get();
}

void ShowroomWheelView::onEnabled() {
  heldCamera_.reset(camera());
  Vexa_ShowroomCamera* view = heldCamera_.get();
  if (!view) return;
  holding_ = true;
  savedTarget_ = view->target;
  savedDistance_ = view->distance;
  savedOrbiting_ = view->orbitingNow;
  framedCar_ = nullptr;
  frameWheel(*view);
}

// The shown car can change under the open category (the car browser's arrows): the view
// moves on to the new car's wheel.
void ShowroomWheelView::onUpdate() {
  if (!holding_) return;
  if (Vexa_ShowroomCamera* view = heldCamera()) frameWheel(*view);
}

void ShowroomWheelView::frameWheel(Vexa_ShowroomCamera& view) {
  const Vexa_MainMenuManager* menu = Vexa_MainMenuManager::Instance();
  const eng::GameObject* car = menu && menu->currentCar ? &menu->currentCar->gameObject() : nullptr;
  if (car == framedCar_) return;
  framedCar_ = car;
  veh::WheelCollider* wheel = car ? nearFrontWheel(*car, view.gameObject().position()) : nullptr;
  if (!wheel) {
    view.target = savedTarget_;
    view.distance = savedDistance_;
    return;
  }
  eng::GameObject* well = wheel->model ? wheel->model.get() : &wheel->gameObject();
  // Out from the car's middle through the wheel, turned part of the way towards the nose.
  glm::vec3 side = wheel->wheelCenter() - car->position();
  glm::vec3 right = car->right();
  right.y = 0;
  glm::vec3 out = glm::normalize(right) * (glm::dot(side, right) < 0 ? -1.0f : 1.0f);
  glm::vec3 forward = car->forward();
  forward.y = 0;
  glm::vec3 from = glm::normalize(glm::mix(out, glm::normalize(forward), frontShare));
  // The camera sits at -distance along its own forward: it looks back along `from`.
  float yaw = glm::degrees(std::atan2(-from.x, -from.z));
  view.orbitX += std::remainder(yaw - view.orbitX, 360.0f);  // the short way round from where it is
  view.orbitY = pitch;
  view.orbitingNow = false;
  view.distance = distance;
  view.target = well;
}

void ShowroomWheelView::onDisabled() {
  if (!holding_) return;
  holding_ = false;
  if (Vexa_ShowroomCamera* view = heldCamera()) {
    view->target = savedTarget_;
    view->distance = savedDistance_;
    view->orbitingNow = savedOrbiting_;
  }
}
