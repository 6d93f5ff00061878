#include "garage/Vexa_UIModificationWheel.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "garage/ShopItemLook.h"
#include "garage/Vexa_ModHandler.h"
#include "profile/Vexa_API.h"
#include "profile/Vexa_SelectableWheels.h"
#include "race/Vexa_InfoDisplayer.h"

void Vexa_UIModificationWheel::describeFields(eng::FieldList<Vexa_UIModificationWheel>& f) {
  f.add("wheelIndex", &Vexa_UIModificationWheel::wheelIndex);
}

std::optional<int> Vexa_UIModificationWheel::wheelPrice() const {
  const Vexa_SelectableWheels* wheels = Vexa_SelectableWheels::Instance();
  if (!wheels || wheelIndex < 0 || wheelIndex >= int(wheels->wheels.size())) return std::nullopt;
  return wheels->wheels[std::size_t(wheelIndex)].price;
}

void Vexa_UIModificationWheel::onStart() {
  button.reset(gameObject().getComponent<eng::Button>());
  priceLabel.reset(garage::findPriceLabel(gameObject()));
  priceImage.reset(garage::findPriceBadge(priceLabel.get()));
}

// An item naming a wheel the asset does not list sells nothing (it would otherwise mark a
// wheel that does not exist as owned); said once.
bool Vexa_UIModificationWheel::checkIndex() {
  if (wheelPrice()) return true;
  if (!badIndexLogged_)
    eng::log::errorf("Vexa_UIModificationWheel on \"{}\": wheelIndex {} is not in the SelectableWheels asset",
                     gameObject().name, wheelIndex);
  badIndexLogged_ = true;
  return false;
}

void Vexa_UIModificationWheel::onUpdate() {
  if (!checkIndex()) return;
  eng::PrefsStore& prefs = eng::activePrefs();
  int price = *wheelPrice();
  // A free wheel is owned from its first frame; written once, not every frame (each write is
  // a committed transaction).
  if (price <= 0 && !prefs.hasKey(ownershipKey())) prefs.setInt(ownershipKey(), 1);
  bool owned = prefs.hasKey(ownershipKey());
  garage::showBadge(priceImage.get(), !owned);
  garage::setLabel(priceLabel.get(), owned ? "UNLOCKED" : std::to_string(price));
}

// An owned wheel is fitted without charging; an unowned one is only bought.
void Vexa_UIModificationWheel::OnClick() {
  if (!checkIndex()) return;
  auto* shop = Vexa_ModHandler::Instance();
  if (eng::activePrefs().hasKey(ownershipKey())) {
    if (shop) shop->ChangeWheels(wheelIndex);
    return;
  }
  int price = *wheelPrice();
  int coins = Vexa_API::GetCurrency();
  if (coins < price) {
    if (auto* info = Vexa_InfoDisplayer::Instance())
      info->ShowInfo("Not Enough Coins", "You have to earn " + std::to_string(price - coins) + " more coins to buy this wheel",
                     Vexa_InfoDisplayer::InfoType::NotEnoughMoney);
    return;
  }
  if (shop) shop->BuyProperty(price, ownershipKey());
}
