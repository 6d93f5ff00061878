#pragma once
// The car's decal slots and the decal materials the shop offers. The shop picks the slot to
// edit with `selectedIndex` and puts a material in it with SetDecalMaterial; a material's
// index is also the number of its "Decal_" ownership key.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

#include <vector>

class Vexa_VehicleUpgrade_Decal;

class Vexa_VehicleUpgrade_DecalManager : public eng::Component {
 public:
  std::vector<eng::Ref<Vexa_VehicleUpgrade_Decal>> decal;  // the car's slots
  std::vector<eng::Material> materials;                    // index = the decal choice
  eng::Material nullMaterial;                              // an empty slot's look
  int selectedIndex = 0;                                   // the slot the shop is editing

  static void describeFields(eng::FieldList<Vexa_VehicleUpgrade_DecalManager>& f);

  // Puts material `materialIndex` (−1: empty) in slot `selectedIndex` and stores it. A slot
  // or material index that names nothing is refused with a logged error; nothing changes.
  void SetDecalMaterial(int materialIndex);
};
