#pragma once
// The ads switch. Nothing in the game reads it; it is shipped content like the other assets.
#include "engine/core/Assets.h"
#include "engine/core/Fields.h"

#include <memory>

class Vexa_Ads {
 public:
  static const Vexa_Ads* Instance();
  static std::shared_ptr<Vexa_Ads> loadAsset(eng::Assets& assets, const std::string& name);

  bool adMobAds = false;

  static void describeFields(eng::FieldList<Vexa_Ads>& f) { f.add("adMobAds", &Vexa_Ads::adMobAds); }
};
