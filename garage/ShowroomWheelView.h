#pragma once
// On the shop's wheel category: while it is open the showroom camera comes down and round to
// the car's front wheel on the near side and frames its wheel well, so the wheel being chosen
// fills a good part of the picture instead of a few pixels of a car seen whole. Closing the
// category hands the camera back its orbit round the car as it was.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

class Vexa_ShowroomCamera;

namespace veh {
class WheelCollider;
}

class ShowroomWheelView : public eng::Component {
 public:
  float distance = 2.6f;    // metres from the wheel's centre
  float pitch = 6.0f;       // degrees above the wheel
  float frontShare = 0.5f;  // how far the view turns from straight at the flank towards the nose

  static void describeFields(eng::FieldList<ShowroomWheelView>& f);

  void onEnabled() override;
  void onUpdate() override;
  void onDisabled() override;

  // The front wheel on the camera's side of the shown car, null when no car is shown.
  static veh::WheelCollider* nearFrontWheel(const eng::GameObject& car, glm::vec3 cameraPosition);

 private:
  Vexa_ShowroomCamera* camera() const;
  Vexa_ShowroomCamera* heldCamera();
  void frameWheel(Vexa_ShowroomCamera& camera);

  bool holding_ = false;
  // Found once when the category opens: finding the main camera walks the whole scene, and
  // the menu's thousand objects made that most of a shop frame's cost.
  eng::Ref<Vexa_ShowroomCamera> heldCamera_;
  eng::Ref<eng::GameObject> savedTarget_;
  float savedDistance_ = 0;
  bool savedOrbiting_ = true;
  const eng::GameObject* framedCar_ = nullptr;
};
