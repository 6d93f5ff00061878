/*
 * Shows a price and buy button for an accessory until it is purchased, and sells it. Buy stages
 * the charge and the kind's own record in one batch, and only a stored batch leads on to fit() and
 * the sound.
 */
#include "garage/AccessoryShopItem.h"

#include "engine/core/Engine.h"
#include "engine/ui/Label.h"
#include "garage/GaragePurchase.h"
#include "options/Vexa_CreateAudioSource.h"
#include "profile/Vexa_API.h"
#include "race/Vexa_InfoDisplayer.h"

void AccessoryShopItem::CheckPurchase() {
  updatePurchased();
  if (buyButton) buyButton->setActive(!purchased);
  if (priceText) priceText->setText(purchased ? std::string() : std::to_string(price));
}

// Charges, then fits. The buy button is hidden once purchased, so a call on a purchased item
// (from code) charges again.
void AccessoryShopItem::Buy() {
  int coins = Vexa_API::GetCurrency();
  if (coins < price) {
    // With 3000 coins and a price of 5000 the pop-up asks for 2000 more; having exactly the price
    // is enough to buy.
    if (auto* info = Vexa_InfoDisplayer::Instance())
      info->ShowInfo("Not Enough Coins", "You have to earn " + std::to_string(price - coins) + shortfallSuffix(),
                     Vexa_InfoDisplayer::InfoType::NotEnoughMoney);
    return;
  }
  eng::PrefsBatch purchase;
  Vexa_API::ConsumeCurrency(purchase, price);
  recordPurchase(purchase);
  if (!garage::commitPurchase(purchase, gameObject().name)) return;
  fit();
  playPurchaseSound();
}

void AccessoryShopItem::playPurchaseSound() {
  if (!purchaseSound) return;
  Vexa_CreateAudioSource::NewAudioSource(&gameObject(), purchaseSound->name(), 0, 0, 1, purchaseSound, false, true, true);
}
