/*
 * Ties the garage's component classes to the text names under which scene and template files refer
 * to them, and ties operation names to the methods that menu controls call. The one public
 * function first adds a reset of the menu's static visit count, then passes the same registry
 * through four helpers: main menu, modification handler, showroom camera and shop items. Each
 * helper adds a type before its operations and keeps no state of its own. The strings are
 * independent of the C++ identifiers, so renaming a method does not rename its operation, while
 * changing a string breaks content that uses it.
 */
#include "garage/RegisterGarageComponents.h"

#include "engine/core/RunState.h"

#include "garage/Vexa_MainMenuManager.h"
#include "garage/Vexa_ModHandler.h"
#include "garage/ShowroomWheelView.h"
#include "garage/Vexa_ShowroomCamera.h"
#include "garage/Vexa_UIMobileDrag.h"
#include "garage/Vexa_UIModificationColor.h"
#include "garage/Vexa_UIModificationUpgrade.h"
#include "garage/Vexa_UIModificationWheel.h"
#include "garage/Vexa_UI_Neon.h"
#include "garage/Vexa_UI_RewardedAd.h"
#include "garage/Vexa_UI_SetDecal.h"
#include "garage/Vexa_UI_Siren.h"
#include "garage/Vexa_UI_Spoiler.h"

namespace {
// Gives an accessory item the two operations it inherits plus its own fitting one, which must take
// no arguments and return nothing. For Vexa_UI_SetDecal the result is CheckPurchase, Buy and
// SetDecal, all under that name.
template <class Item>
void registerAccessory(eng::ComponentRegistry& registry, const std::string& name, const char* fitName, void (Item::*fit)()) {
  registry.add<Item>(name);
  // The method belongs to the abstract base, but the operation is filed under the concrete item's
  // name, the one its component is added with. Buy below works the same way and reaches the item's
  // own behaviour through the virtual methods.
  registry.addAction<AccessoryShopItem>(name, "CheckPurchase", &AccessoryShopItem::CheckPurchase);
  registry.addAction<AccessoryShopItem>(name, "Buy", &AccessoryShopItem::Buy);
  registry.addAction<Item>(name, fitName, fit);
}

void registerMainMenu(eng::ComponentRegistry& registry) {
  using M = Vexa_MainMenuManager;
  const std::string name = "Vexa_MainMenuManager";
  registry.add<M>(name);
  registry.addAction<M>(name, "BuyCar", &M::BuyCar);
  registry.addAction<M>(name, "BuyCarWithDiamond", &M::BuyCarWithDiamond);
  registry.addAction<M>(name, "SelectPrevious", &M::SelectPrevious);
  registry.addAction<M>(name, "SelectNext", &M::SelectNext);
  registry.addAction<M>(name, "SelectCar", &M::SelectCar);
  // The second template argument is the type of the value handed to the method: text here, a whole
  // number for the two scene operations below.
  registry.addAction<M, std::string>(name, "OpenMenu", &M::OpenMenu);
  registry.addAction<M, int>(name, "SelectScene", &M::SelectScene);
  registry.addAction<M, int>(name, "OpenScene", &M::OpenScene);
  registry.addAction<M>(name, "OpenStoredScene", &M::OpenStoredScene);
  registry.addAction<M>(name, "Quit", &M::Quit);
}

void registerModHandler(eng::ComponentRegistry& registry) {
  using H = Vexa_ModHandler;
  const std::string name = "Vexa_ModHandler";
  registry.add<H>(name);
  registry.addAction<H, std::string>(name, "ChooseClass", &H::ChooseClass);
  registry.addAction<H, std::string>(name, "CheckButtonColors", &H::CheckButtonColors);
  registry.addAction<H, glm::vec4>(name, "Paint", &H::Paint);
  registry.addAction<H, int>(name, "ChangeWheels", &H::ChangeWheels);
  registry.addAction<H>(name, "UpgradeSpeed", &H::UpgradeSpeed);
  registry.addAction<H>(name, "UpgradeHandling", &H::UpgradeHandling);
  registry.addAction<H>(name, "UpgradeBrake", &H::UpgradeBrake);
  registry.addAction<H, int>(name, "SetDecalIndex", &H::SetDecalIndex);
  // The showroom camera registers an operation of this name too; the component name passed first
  // tells the two apart.
  registry.addAction<H, bool>(name, "ToggleAutoRotation", &H::ToggleAutoRotation);
  registry.addAction<H, float>(name, "SetHorizontal", &H::SetHorizontal);
  registry.addAction<H, float>(name, "SetVertical", &H::SetVertical);
}

void registerShowroomCamera(eng::ComponentRegistry& registry) {
  using C = Vexa_ShowroomCamera;
  const std::string name = "Vexa_ShowroomCamera";
  registry.add<C>(name);
  registry.addAction<C, bool>(name, "ToggleAutoRotation", &C::ToggleAutoRotation);
  registry.addAction<C, bool>(name, "SetDrag", &C::SetDrag);
  registry.add<Vexa_UIMobileDrag>("Vexa_UIMobileDrag");
  // Needs no operations: enabling, updating and disabling the component drive it.
  registry.add<ShowroomWheelView>("ShowroomWheelView");
}
// The shop's items: each item's button calls its OnClick, or its Buy and its fitting operation.
void registerShopItems(eng::ComponentRegistry& registry) {
  registry.add<Vexa_UIModificationColor>("Vexa_UIModificationColor");
  registry.addAction<Vexa_UIModificationColor>("Vexa_UIModificationColor", "OnClick", &Vexa_UIModificationColor::OnClick);
  registry.add<Vexa_UIModificationWheel>("Vexa_UIModificationWheel");
  registry.addAction<Vexa_UIModificationWheel>("Vexa_UIModificationWheel", "OnClick", &Vexa_UIModificationWheel::OnClick);
  registry.add<Vexa_UIModificationUpgrade>("Vexa_UIModificationUpgrade");
  registry.addAction<Vexa_UIModificationUpgrade>("Vexa_UIModificationUpgrade", "OnClick", &Vexa_UIModificationUpgrade::OnClick);
  // Item is given explicitly and must match the name string beside it, since nothing checks one
  // against the other.
  registerAccessory<Vexa_UI_Neon>(registry, "Vexa_UI_Neon", "Upgrade", &Vexa_UI_Neon::Upgrade);
  registerAccessory<Vexa_UI_SetDecal>(registry, "Vexa_UI_SetDecal", "SetDecal", &Vexa_UI_SetDecal::SetDecal);
  registerAccessory<Vexa_UI_Siren>(registry, "Vexa_UI_Siren", "Upgrade", &Vexa_UI_Siren::Upgrade);
  registerAccessory<Vexa_UI_Spoiler>(registry, "Vexa_UI_Spoiler", "Upgrade", &Vexa_UI_Spoiler::Upgrade);
  registry.add<Vexa_UI_RewardedAd>("Vexa_UI_RewardedAd");
  registry.addAction<Vexa_UI_RewardedAd>("Vexa_UI_RewardedAd", "OnClick", &Vexa_UI_RewardedAd::OnClick);
}
}  // namespace

void registerGarageComponents(eng::ComponentRegistry& registry) {
  // A fresh run's first visit to the menu shows the title page, not the car browser.
  eng::addRunStateReset("main menu visits", [] { Vexa_MainMenuManager::playCount = 0; });
  registerMainMenu(registry);
  registerModHandler(registry);
  registerShowroomCamera(registry);
  registerShopItems(registry);
}
