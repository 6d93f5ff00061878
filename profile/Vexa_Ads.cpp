/*
 * Finds the ads asset under the name "Ads" and loads it through the shared data asset helpers.
 */
#include "profile/Vexa_Ads.h"

#include "profile/DataAsset.h"

const Vexa_Ads* Vexa_Ads::Instance() { return drift::dataAssetInstance<Vexa_Ads>("Ads"); }

std::shared_ptr<Vexa_Ads> Vexa_Ads::loadAsset(eng::Assets& assets, const std::string& name) {
  return drift::readDataAsset<Vexa_Ads>(assets, name, "Vexa_Ads");
}
