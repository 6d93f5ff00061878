/*
 * Loads the list of buyable cars and refuses one that has an entry without a car template.
 */
#include "profile/Vexa_PlayerCars.h"

#include "profile/DataAsset.h"

const Vexa_PlayerCars* Vexa_PlayerCars::Instance() { return drift::dataAssetInstance<Vexa_PlayerCars>("PlayerCars"); }

std::shared_ptr<Vexa_PlayerCars> Vexa_PlayerCars::loadAsset(eng::Assets& assets, const std::string& name) {
  auto asset = drift::readDataAsset<Vexa_PlayerCars>(assets, name, "Vexa_PlayerCars");
  // Checked once at load so that later code, such as Vexa_API::GetUnlockedVehicles, can use
  // car->name directly. The error path carries the entry's index, for example /playerCars/2/car
  // for the third entry.
  for (std::size_t i = 0; i < asset->playerCars.size(); ++i)
    if (!asset->playerCars[i].car)
      throw eng::ContentError(name, "/playerCars/" + std::to_string(i) + "/car", "every entry needs a car template");
  return asset;
}

void Vexa_PlayerCars::SelectablePlayerCars::describeFields(eng::FieldList<SelectablePlayerCars>& f) {
  f.add("car", &SelectablePlayerCars::car).add("price", &SelectablePlayerCars::price).add("diamond", &SelectablePlayerCars::diamond);
}

void Vexa_PlayerCars::describeFields(eng::FieldList<Vexa_PlayerCars>& f) { f.add("playerCars", &Vexa_PlayerCars::playerCars); }
