#include "upgrades/Vexa_VehicleUpgrade_PaintManager.h"

#include "engine/core/GameObject.h"
#include "upgrades/Vexa_VehicleUpgrade_Paint.h"

void Vexa_VehicleUpgrade_PaintManager::onCreated() {
  // Objects of a car being loaded are active in the hierarchy before their components are
  // enabled, so the object's flag and the component's own switch tell which paints count.
  paints_.clear();
  for (auto* paint : gameObject().getComponentsInChildren<Vexa_VehicleUpgrade_Paint>(false))
    if (paint->enabled()) paints_.emplace_back(paint);
}

std::vector<Vexa_VehicleUpgrade_Paint*> Vexa_VehicleUpgrade_PaintManager::paints() const {
  std::vector<Vexa_VehicleUpgrade_Paint*> live;
  for (auto& paint : paints_)
    if (paint) live.push_back(paint.get());
  return live;
}

void Vexa_VehicleUpgrade_PaintManager::Paint(const glm::vec4& color) {
  for (auto* paint : paints()) paint->UpdatePaint(color);
}
