/*
 * Runs one colour button of the shop. Ownership is a preferences key built from the colour's
 * number, and onUpdate reads it back every frame to set the badge and the label. A click on an
 * owned colour goes to the shop's Paint; otherwise it tests the balance and buys through
 * BuyProperty. onStart has to come first, because it copies the picked colour into colorIndex,
 * from which the key is made.
 */
#include "garage/Vexa_UIModificationColor.h"

#include "engine/core/Engine.h"
#include "garage/ShopItemLook.h"
#include "garage/Vexa_ModHandler.h"
#include "profile/Vexa_API.h"
#include "race/Vexa_InfoDisplayer.h"

namespace {
// Must keep the order of the pickedColor enumerators; a new colour needs its name at the same
// position.
const char* const kColorNames[] = {"Orange", "Red", "Green", "Blue", "Black", "White", "Cyan", "Magenta", "Pink"};
}

std::span<const char* const> enumNames(Vexa_UIModificationColor::pickedColor) { return kColorNames; }

void Vexa_UIModificationColor::describeFields(eng::FieldList<Vexa_UIModificationColor>& f) {
  f.add("_pickedColor", &Vexa_UIModificationColor::_pickedColor).add("colorPrice", &Vexa_UIModificationColor::colorPrice);
}

glm::vec4 Vexa_UIModificationColor::colorOf(pickedColor color) {
  switch (color) {
    case pickedColor::Orange: return {1.0f, 0.5f, 0.0f, 1.5f};
    case pickedColor::Red: return {1.0f, 0.0f, 0.0f, 1.0f};
    case pickedColor::Green: return {0.0f, 1.0f, 0.0f, 1.0f};
    case pickedColor::Blue: return {0.0f, 0.0f, 1.0f, 1.0f};
    case pickedColor::Black: return {0.0f, 0.0f, 0.0f, 1.0f};
    case pickedColor::White: return {1.0f, 1.0f, 1.0f, 1.0f};
    case pickedColor::Cyan: return {0.0f, 1.0f, 1.0f, 1.0f};
    case pickedColor::Magenta: return {1.0f, 0.0f, 1.0f, 1.0f};
    case pickedColor::Pink: return {1.0f, 0.0f, 0.5f, 1.0f};
  }
  return {0.0f, 0.0f, 0.0f, 0.0f};
}

// Red, number 1, gives "OwnedColor1". Reordering the enumeration would therefore move stored
// ownership to other colours.
std::string Vexa_UIModificationColor::ownershipKey() const { return "OwnedColor" + std::to_string(colorIndex); }

void Vexa_UIModificationColor::onStart() {
  priceLabel.reset(garage::findPriceLabel(gameObject()));
  priceImage.reset(garage::findPriceBadge(priceLabel.get()));
  colorIndex = int(_pickedColor);
}

void Vexa_UIModificationColor::onUpdate() {
  eng::PrefsStore& prefs = eng::activePrefs();
  // The flag keeps a free colour from writing its key again every frame: once written, the key is
  // found below and the flag stays true.
  if (colorPrice <= 0 && !unlocked) {
    prefs.setInt(ownershipKey(), 1);
    unlocked = true;
  }
  unlocked = prefs.hasKey(ownershipKey());
  garage::showBadge(priceImage.get(), !unlocked);
  garage::setLabel(priceLabel.get(), unlocked ? "UNLOCKED" : std::to_string(colorPrice));
}

void Vexa_UIModificationColor::OnClick() {
  if (!unlocked) {
    buy();
    return;
  }
  if (auto* shop = Vexa_ModHandler::Instance()) shop->Paint(colorOf(_pickedColor));
}

// Buying does not paint: the next click does, once the label reads "UNLOCKED".
void Vexa_UIModificationColor::buy() {
  int coins = Vexa_API::GetCurrency();
  // With a price of 500 and 320 coins, the message asks for 180 more.
  if (coins < colorPrice) {
    if (auto* info = Vexa_InfoDisplayer::Instance())
      info->ShowInfo("Not Enough Coins",
                     "You have to earn " + std::to_string(colorPrice - coins) + " more coins to buy this color",
                     Vexa_InfoDisplayer::InfoType::NotEnoughMoney);
    return;
  }
  if (auto* shop = Vexa_ModHandler::Instance()) shop->BuyProperty(colorPrice, ownershipKey());
}
