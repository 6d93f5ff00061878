/*
 * Checks a decal choice from the shop and hands it to the slot being edited. The slot itself does
 * the showing and storing; this class holds the material list that slots also read when they
 * restore their choice.
 */
#include "upgrades/Vexa_VehicleUpgrade_DecalManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "upgrades/Vexa_VehicleUpgrade_Decal.h"

void Vexa_VehicleUpgrade_DecalManager::describeFields(eng::FieldList<Vexa_VehicleUpgrade_DecalManager>& f) {
  f.add("decal", &Vexa_VehicleUpgrade_DecalManager::decal)
      .add("materials", &Vexa_VehicleUpgrade_DecalManager::materials)
      .add("nullMaterial", &Vexa_VehicleUpgrade_DecalManager::nullMaterial)
      .add("selectedIndex", &Vexa_VehicleUpgrade_DecalManager::selectedIndex);
}

void Vexa_VehicleUpgrade_DecalManager::SetDecalMaterial(int materialIndex) {
  // Stays null both for an index outside the list and for a listed reference that is empty, so one
  // error covers both.
  Vexa_VehicleUpgrade_Decal* slot = nullptr;
  if (selectedIndex >= 0 && selectedIndex < static_cast<int>(decal.size()))
    slot = decal[static_cast<std::size_t>(selectedIndex)].get();
  if (!slot) {
    eng::log::errorf("Vexa_VehicleUpgrade_DecalManager on \"{}\": decal slot {} does not exist ({} slots); nothing is "
                     "changed",
                     gameObject().path(), selectedIndex, decal.size());
    return;
  }
  // With 4 materials, −1 to 3 pass, while −2 and 4 are refused.
  if (materialIndex != -1 && (materialIndex < 0 || materialIndex >= static_cast<int>(materials.size()))) {
    eng::log::errorf("Vexa_VehicleUpgrade_DecalManager on \"{}\": decal material {} does not exist ({} materials); "
                     "nothing is changed",
                     gameObject().path(), materialIndex, materials.size());
    return;
  }
  // Must come before UpdateDecal, which stores this field; set afterwards, the slot's previous
  // choice would be stored.
  slot->lastSelected = materialIndex;
  if (materialIndex == -1)
    slot->ClearDecal();
  else
    slot->UpdateDecal(materials[static_cast<std::size_t>(materialIndex)]);
}
