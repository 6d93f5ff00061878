#pragma once
// Passes the shop's colour to every paint component of the car. The car template spells out
// a "Paint_1" child with the body's paint component (more paint components may sit anywhere
// below the manager); the list is taken when the manager is created, in hierarchy order, of
// those active at that moment.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/vec4.hpp>

#include <vector>

class Vexa_VehicleUpgrade_Paint;

class Vexa_VehicleUpgrade_PaintManager : public eng::Component {
 public:
  // UpdatePaint on each paint component in order: each stores the same colour.
  void Paint(const glm::vec4& color);
  std::vector<Vexa_VehicleUpgrade_Paint*> paints() const;

  void onCreated() override;

 private:
  std::vector<eng::Ref<Vexa_VehicleUpgrade_Paint>> paints_;
};
