#pragma once
// One decal slot of a car: a renderer (on the slot's object or below it) showing one of the
// decal manager's materials, or the manager's empty-slot material. The slot's choice is
// stored under car root name + the slot object's own name, so two slots of the same name on
// one car share a key. The slot reads its key only when it is created: a car copy hidden and
// shown again keeps what it showed.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "upgrades/CarKeys.h"

#include <string>

namespace eng {
class MeshRenderer;
}
class Vexa_VehicleUpgrade_DecalManager;

class Vexa_VehicleUpgrade_Decal : public eng::Component {
 public:
  int lastSelected = -1;  // material index shown, −1 empty (or the template's own look)

  // Shows the material and stores lastSelected under the slot's key.
  void UpdateDecal(const eng::Material& material);
  // Stores −1 and shows the empty-slot material.
  void ClearDecal();
  std::string key() const;
  eng::MeshRenderer* renderer() const;
  Vexa_VehicleUpgrade_DecalManager* decalManager() const;

  void onCreated() override;

 private:
  void show(const eng::Material& material);

  eng::Ref<Vexa_VehicleUpgrade_DecalManager> decalManager_;
  eng::Ref<eng::MeshRenderer> decal_;
  std::string key_;
  upgrades::BadIndexLog badIndex_;
};
