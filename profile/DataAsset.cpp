/*
 * Builds the path of an asset's file: "Vexa_Settings" gives "data/Vexa_Settings.json".
 */
#include "profile/DataAsset.h"

namespace drift {

std::string dataAssetFile(const std::string& assetName) { return "data/" + assetName + ".json"; }

}  // namespace drift
