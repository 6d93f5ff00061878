#include "vehicle/WheelExchange.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "vehicle/VehicleController.h"
#include "vehicle/WheelCollider.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <limits>

namespace veh {

namespace {
glm::mat4 toModelFrame(const eng::GameObject& part, const eng::GameObject& model) {
  glm::mat4 m(1.0f);
  for (const eng::GameObject* o = &part; o && o != &model; o = o->parent()) m = o->localMatrix() * m;
  return glm::scale(glm::mat4(1.0f), glm::abs(model.localScale())) * m;
}

// A model sits on the car's right when its wheel does, seen from the car's root.
bool onCarsRight(const WheelCollider& wheel, const VehicleController& car) {
  return car.gameObject().inverseTransformPoint(wheel.gameObject().position()).x > 0;
}
// A car parked long enough has gone to sleep; on wheels of another size it must settle again.
void wakeForNewSize(VehicleController& car) {
  if (eng::RigidBody* body = car.rigidBody()) body->wakeUp();
}
}  // namespace

float WheelExchange::radiusOf(const eng::GameObject& model) {
  glm::vec3 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
  bool any = false;
  for (const eng::MeshRenderer* renderer : model.getComponentsInChildren<eng::MeshRenderer>()) {
    if (!renderer->mesh || !renderer->enabled()) continue;
    const glm::mat4 m = toModelFrame(renderer->gameObject(), model);
    const glm::vec3 a = renderer->mesh->boundsMin(), b = renderer->mesh->boundsMax();
    for (int corner = 0; corner < 8; ++corner) {
      glm::vec3 p(corner & 1 ? b.x : a.x, corner & 2 ? b.y : a.y, corner & 4 ? b.z : a.z);
      glm::vec3 q = glm::vec3(m * glm::vec4(p, 1.0f));
      low = glm::min(low, q);
      high = glm::max(high, q);
    }
    any = true;
  }
  if (!any) return 0.0f;
  glm::vec3 half = (high - low) * 0.5f;
  return std::max({half.x, half.y, half.z});
}

void WheelExchange::changeWheels(VehicleController& car, const eng::Template& wheelModel, bool fitColliders) {
  WheelExchange* exchange = car.gameObject().getComponent<WheelExchange>();
  if (!exchange) {
    exchange = &car.gameObject().addComponent<WheelExchange>();
    exchange->rememberOwnWheels(car);
  }
  for (Slot& slot : exchange->slots_) exchange->fit(slot, wheelModel, fitColliders);
  exchange->fitted_ = wheelModel.file;
  wakeForNewSize(car);
}

void WheelExchange::restoreOwnWheels(VehicleController& car) {
  WheelExchange* exchange = car.gameObject().getComponent<WheelExchange>();
  if (!exchange) return;
  for (Slot& slot : exchange->slots_) {
    exchange->removeCopy(slot);
    WheelCollider* wheel = slot.wheel.get();
    if (!wheel) continue;
    wheel->radius = slot.ownRadius;
    eng::GameObject* own = slot.ownModel.get();
    if (!own) {
      wheel->setModel(nullptr);
      continue;
    }
    // setModel takes the model's turn against the wheel as it is now; give it back the one
    // it had before it was hidden, without the spin and steering it froze with.
    own->setRotation(wheel->gameObject().rotation() * slot.ownModelOffset);
    own->setActive(true);
    wheel->setModel(own);
  }
  exchange->fitted_.clear();
  wakeForNewSize(car);
}

void WheelExchange::rememberOwnWheels(VehicleController& car) {
  car_.reset(&car);
  for (WheelCollider* wheel : car.wheels()) {
    Slot slot;
    slot.wheel.reset(wheel);
    slot.ownModel.reset(wheel->model.get());
    slot.ownRadius = wheel->radius;
    slot.ownModelOffset = wheel->modelRotationOffset();
    slots_.push_back(std::move(slot));
  }
}

void WheelExchange::fit(Slot& slot, const eng::Template& wheelModel, bool fitColliders) {
  WheelCollider* wheel = slot.wheel.get();
  if (!wheel) return;
  removeCopy(slot);
  if (eng::GameObject* own = slot.ownModel.get()) own->setActive(false);
  eng::GameObject& copy = placeCopy(slot, wheelModel);
  wheel->setModel(&copy);
  if (!fitColliders) return;
  const float radius = radiusOf(copy);
  if (radius > 0) {
    wheel->radius = radius;
  } else {
    eng::log::errorf("{}: wheel model has no mesh to size the wheel by; \"{}\" keeps a radius of {} m", wheelModel.file,
                     wheel->gameObject().path(), wheel->radius);
  }
}

// The copy goes where the wheel's own model hung (so it moves with the car like it did),
// lined up with the wheel object: that is the frame wheel templates are built in.
eng::GameObject& WheelExchange::placeCopy(Slot& slot, const eng::Template& wheelModel) {
  WheelCollider& wheel = *slot.wheel.get();
  eng::GameObject* own = slot.ownModel.get();
  eng::GameObject* parent = own ? own->parent() : wheel.gameObject().parent();
  eng::GameObject& copy = eng::engine().instantiate(wheelModel, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), parent);
  copy.setPositionAndRotation(wheel.wheelCenter(), wheel.gameObject().rotation());
  if (onCarsRight(wheel, *car_.get()))
    copy.setLocalScale({-std::abs(copy.localScale().x), copy.localScale().y, copy.localScale().z});
  slot.copy.reset(&copy);
  return copy;
}

void WheelExchange::removeCopy(Slot& slot) {
  eng::GameObject* copy = slot.copy.get();
  if (!copy) return;
  // Hidden at once: destruction waits for the end of the frame and must not show two wheels.
  copy->setActive(false);
  scene().destroy(*copy);
  slot.copy.reset();
}

}  // namespace veh
