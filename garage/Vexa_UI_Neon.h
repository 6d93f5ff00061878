#pragma once
// A neon under-glow colour (or none) in the shop, for the car shown: bought per car, since
// fitting a colour records it as owned on that car only.
#include "garage/AccessoryShopItem.h"

class Vexa_VehicleUpgrade_NeonManager;

class Vexa_UI_Neon : public AccessoryShopItem {
 public:
  std::string key;  // the colour's ownership key suffix, taken from the car's neon manager for 0..5

  static void describeFields(eng::FieldList<Vexa_UI_Neon>& f);

  void Upgrade();

  void onEnabled() override;

 protected:
  void updatePurchased() override;
  void fit() override { Upgrade(); }
  void recordPurchase(eng::PrefsBatch& purchase) override;

 private:
  Vexa_VehicleUpgrade_NeonManager* manager() const;
  std::string ownershipKey() const;
};
