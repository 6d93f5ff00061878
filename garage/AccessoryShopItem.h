#pragma once
// What the shop's accessory items (neon, decal, siren, spoiler) share: one choice of the shown
// car's matching manager (−1: none), a buy button and price shown while the choice is not
// purchased, a purchase that charges coins and then fits the choice, and a purchase sound.
// Each kind says how it decides "purchased", how it fits, and what its pop-up calls the item.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/PrefsBatch.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"

#include <memory>
#include <string>

class AccessoryShopItem : public eng::Component {
 public:
  static constexpr int kDefaultPrice = 5000;

  int index = 0;
  int price = kDefaultPrice;
  bool purchased = false;
  eng::Ref<eng::GameObject> buyButton;
  eng::Ref<eng::Label> priceText;
  std::shared_ptr<eng::AudioClip> purchaseSound;

  template <class T>
  static void describeItemFields(eng::FieldList<T>& f) {
    f.add("index", &AccessoryShopItem::index)
        .add("price", &AccessoryShopItem::price)
        .add("buyButton", &AccessoryShopItem::buyButton)
        .add("priceText", &AccessoryShopItem::priceText)
        .add("purchaseSound", &AccessoryShopItem::purchaseSound);
  }

  void CheckPurchase();
  void Buy();

  void onEnabled() override { CheckPurchase(); }

 protected:
  // Recomputes `purchased` from the store (or leaves it as it is, for sirens and spoilers).
  virtual void updatePurchased() = 0;
  // Fits the choice on the shown car without charging, then refreshes the buttons.
  virtual void fit() = 0;
  // What records the purchase, stored in one transaction with the charge (the value fitting
  // writes again right after): a game killed in between keeps both or neither.
  virtual void recordPurchase(eng::PrefsBatch& purchase) = 0;
  // The end of the pop-up's description: " more coins to purchase this neon".
  virtual const char* shortfallSuffix() const { return " more coins to purchase this neon"; }

 private:
  void playPurchaseSound();
};
