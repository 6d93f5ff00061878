/*
 * Loads the list of buyable wheels and names the fields its asset may set.
 */
#include "profile/Vexa_SelectableWheels.h"

#include "profile/DataAsset.h"

const Vexa_SelectableWheels* Vexa_SelectableWheels::Instance() {
  return drift::dataAssetInstance<Vexa_SelectableWheels>("SelectableWheels");
}

std::shared_ptr<Vexa_SelectableWheels> Vexa_SelectableWheels::loadAsset(eng::Assets& assets, const std::string& name) {
  return drift::readDataAsset<Vexa_SelectableWheels>(assets, name, "Vexa_SelectableWheels");
}

void Vexa_SelectableWheels::Wheels::describeFields(eng::FieldList<Wheels>& f) {
  f.add("wheel", &Wheels::wheel).add("price", &Wheels::price);
}

// Vexa_API::GetUnlockedWheels looks only at indices 0 to 49, so a list of more than 50 wheels
// needs that count raised too.
void Vexa_SelectableWheels::describeFields(eng::FieldList<Vexa_SelectableWheels>& f) {
  f.add("wheels", &Vexa_SelectableWheels::wheels);
}
