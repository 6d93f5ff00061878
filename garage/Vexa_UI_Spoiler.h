#pragma once
// A spoiler (or none) in the shop, for the car shown. A choice counts as purchased while it is
// the car's fitted one, and stays so for the rest of the visit to the garage once it has been.
#include "garage/AccessoryShopItem.h"

class Vexa_UI_Spoiler : public AccessoryShopItem {
 public:
  static void describeFields(eng::FieldList<Vexa_UI_Spoiler>& f) { describeItemFields(f); }

  void Upgrade();

 protected:
  void updatePurchased() override;
  void fit() override { Upgrade(); }
  void recordPurchase(eng::PrefsBatch& purchase) override;

 private:
  std::string fittedKey() const;
};
