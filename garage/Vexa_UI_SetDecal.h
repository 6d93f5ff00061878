#pragma once
// A decal material (or the empty slot) in the shop: bought once, it can go on every car, on
// whichever decal slot the shop has chosen.
#include "garage/AccessoryShopItem.h"

class Vexa_UI_SetDecal : public AccessoryShopItem {
 public:
  static void describeFields(eng::FieldList<Vexa_UI_SetDecal>& f) { describeItemFields(f); }

  void SetDecal();
  std::string ownershipKey() const { return "Decal_" + std::to_string(index); }

 protected:
  void updatePurchased() override;
  void fit() override { SetDecal(); }
  void recordPurchase(eng::PrefsBatch& purchase) override { purchase.setInt(ownershipKey(), 1); }
  const char* shortfallSuffix() const override { return " more coins to purchase this decal"; }
};
