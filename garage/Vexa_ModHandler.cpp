/*
 * Connects the shop's buttons to the car on show. Each frame onUpdate takes the applier from the
 * main menu's current car, decides from the managers it finds which category buttons can be
 * pressed, and writes the levels. The item actions, except the choice of a decal slot, look up the
 * scene's first active applier when called and pass the work to the matching manager, doing
 * nothing if either is absent. Panels and button colours are switched by resetting the whole set
 * and then finding the wanted object by its scene path.
 */
#include "garage/Vexa_ModHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "garage/GaragePurchase.h"
#include "garage/Vexa_MainMenuManager.h"
#include "garage/Vexa_ModApplier.h"
#include "garage/Vexa_ShowroomCamera.h"
#include "profile/Vexa_API.h"
#include "race/Vexa_PlayerManager.h"
#include "upgrades/Vexa_VehicleUpgrade_DecalManager.h"
#include "upgrades/Vexa_VehicleUpgrade_PaintManager.h"
#include "upgrades/Vexa_VehicleUpgrade_SpoilerManager.h"
#include "upgrades/Vexa_VehicleUpgrade_UpgradeManager.h"
#include "upgrades/Vexa_VehicleUpgrade_WheelManager.h"

namespace {
void show(eng::GameObject* object, bool shown) {
  if (object) object->setActive(shown);
}

eng::Image* imageOf(eng::Button* button) { return button ? button->gameObject().getComponent<eng::Image>() : nullptr; }

void tint(eng::Button* button, const glm::vec4& color) {
  if (eng::Image* image = imageOf(button)) image->color = color;
}

void setInteractable(eng::Button* button, bool interactable) {
  if (button) button->interactable = interactable;
}

// Sets the text only when the number differs, because this runs every frame while the upgrade
// button is enabled.
void setLevel(eng::Label* label, int level) {
  if (!label) return;
  std::string text = std::to_string(level);
  if (label->text != text) label->setText(text);
}
}  // namespace

// currentApplier and orgButtonColor are not listed: the code fills them itself, in onUpdate and
// onCreated.
void Vexa_ModHandler::describeFields(eng::FieldList<Vexa_ModHandler>& f) {
  using H = Vexa_ModHandler;
  f.add("colorClass", &H::colorClass)
      .add("wheelClass", &H::wheelClass)
      .add("modificationClass", &H::modificationClass)
      .add("upgradesClass", &H::upgradesClass)
      .add("decalsClass", &H::decalsClass)
      .add("neonsClass", &H::neonsClass)
      .add("spoilerClass", &H::spoilerClass)
      .add("sirenClass", &H::sirenClass)
      .add("flagsClass", &H::flagsClass)
      .add("bodyPaintButton", &H::bodyPaintButton)
      .add("rimButton", &H::rimButton)
      .add("customizationButton", &H::customizationButton)
      .add("upgradeButton", &H::upgradeButton)
      .add("decalsButton", &H::decalsButton)
      .add("neonsButton", &H::neonsButton)
      .add("spoilersButton", &H::spoilersButton)
      .add("sirensButton", &H::sirensButton)
      .add("flagsButton", &H::flagsButton)
      .add("speedUpgradeLevel", &H::speedUpgradeLevel)
      .add("handlingUpgradeLevel", &H::handlingUpgradeLevel)
      .add("brakeUpgradeLevel", &H::brakeUpgradeLevel);
}

// The body paint button's colour at creation becomes the resting colour that CheckButtonColors
// gives to all nine buttons. Without that button or its image the default, white, stays.
void Vexa_ModHandler::onCreated() {
  if (eng::Image* image = imageOf(bodyPaintButton.get())) orgButtonColor = image->color;
}

void Vexa_ModHandler::onUpdate() {
  // With no menu or no current car, the applier of an earlier frame stays in place, which is why
  // it is tested for destruction below.
  if (auto* menu = Vexa_MainMenuManager::Instance())
    if (Vexa_PlayerManager* car = menu->currentCar.get()) currentApplier.reset(car->modApplier());
  Vexa_ModApplier* applier = currentApplier.get();
  if (!applier || applier->isDestroyed()) return;
  enableCategoryButtons(*applier);
  // The flag was set just before from whether the car has an upgrade manager, so this must come
  // after enableCategoryButtons.
  if (upgradeButton && upgradeButton->interactable) showLevels(*applier);
}

// A category is offered only for a car that has its parts; customisation and flags are the
// scene's to set.
void Vexa_ModHandler::enableCategoryButtons(Vexa_ModApplier& applier) {
  // These lookups run every frame: a manager already found comes from the applier's cache, while
  // an absent one is searched for again.
  setInteractable(upgradeButton.get(), applier.upgradeManager() != nullptr);
  setInteractable(decalsButton.get(), applier.decalManager() != nullptr);
  setInteractable(spoilersButton.get(), applier.spoilerManager() != nullptr);
  setInteractable(sirensButton.get(), applier.sirenManager() != nullptr);
  setInteractable(neonsButton.get(), applier.neonManager() != nullptr);
  setInteractable(rimButton.get(), applier.wheelManager() != nullptr);
  setInteractable(bodyPaintButton.get(), applier.paintManager() != nullptr);
}

void Vexa_ModHandler::showLevels(Vexa_ModApplier& applier) {
  Vexa_VehicleUpgrade_UpgradeManager* levels = applier.upgradeManager();
  if (!levels) return;
  setLevel(speedUpgradeLevel.get(), levels->engineLevel);
  setLevel(handlingUpgradeLevel.get(), levels->handlingLevel);
  setLevel(brakeUpgradeLevel.get(), levels->brakeLevel);
}

// Looked up at each call instead of read from currentApplier, so the actions do not depend on
// onUpdate having run. The result can be null, and the callers test for it.
Vexa_ModApplier* Vexa_ModHandler::shownApplier() const { return scene().findFirstActive<Vexa_ModApplier>(); }

void Vexa_ModHandler::Paint(glm::vec4 color) {
  Vexa_ModApplier* applier = shownApplier();
  if (!applier) return;
  if (auto* paint = applier->paintManager()) paint->Paint(color);
  // Spoilers take the body colour only if their manager asks for it through paintSpoilers. This
  // does not depend on the car having a paint manager.
  if (auto* spoilers = applier->spoilerManager(); spoilers && spoilers->paintSpoilers) spoilers->Paint(color);
}

// The index is passed on as it is; Vexa_UIModificationWheel tests it against the wheel list before
// calling.
void Vexa_ModHandler::ChangeWheels(int wheelIndex) {
  if (Vexa_ModApplier* applier = shownApplier())
    if (auto* wheels = applier->wheelManager()) wheels->UpdateWheel(wheelIndex);
}

// Vexa_UIModificationUpgrade calls this after committing the new level and the charge, so no price
// is tested or charged here. The same holds for the two methods below.
void Vexa_ModHandler::UpgradeSpeed() {
  if (Vexa_ModApplier* applier = shownApplier())
    if (auto* levels = applier->upgradeManager()) levels->UpgradeEngine();
}
void Vexa_ModHandler::UpgradeHandling() {
  if (Vexa_ModApplier* applier = shownApplier())
    if (auto* levels = applier->upgradeManager()) levels->UpgradeHandling();
}
void Vexa_ModHandler::UpgradeBrake() {
  if (Vexa_ModApplier* applier = shownApplier())
    if (auto* levels = applier->upgradeManager()) levels->UpgradeBrake();
}

// Only stores the slot number in the decal manager; no decal is chosen here.
void Vexa_ModHandler::SetDecalIndex(int index) {
  Vexa_ModApplier* applier = currentApplier.get();
  if (!applier) return;
  if (auto* decals = applier->gameObject().getComponentInChildren<Vexa_VehicleUpgrade_DecalManager>(true))
    decals->selectedIndex = index;
}

// Hides all nine panels before showing one, so two categories are not left open together. A path
// that finds nothing logs a warning and leaves them closed, since show accepts null.
void Vexa_ModHandler::ChooseClass(std::string activeClass) {
  for (auto* panel : {&colorClass, &wheelClass, &modificationClass, &upgradesClass, &decalsClass, &neonsClass,
                      &spoilerClass, &sirenClass, &flagsClass})
    show(panel->get(), false);
  if (activeClass.empty()) return;
  eng::GameObject* panel = scene().find(activeClass);
  if (!panel) eng::log::warningf("Vexa_ModHandler.ChooseClass: there is no panel \"{}\"", activeClass);
  show(panel, true);
}

// Resets every button first, so the mark of the earlier category does not linger. Only the image
// colour changes; whether a button can be pressed is decided in enableCategoryButtons.
void Vexa_ModHandler::CheckButtonColors(std::string activeButton) {
  for (auto* button : {&bodyPaintButton, &rimButton, &customizationButton, &upgradeButton, &decalsButton,
                       &neonsButton, &spoilersButton, &sirensButton, &flagsButton})
    tint(button->get(), orgButtonColor);
  eng::GameObject* active = scene().find(activeButton);
  if (!active) {
    eng::log::warningf("Vexa_ModHandler.CheckButtonColors: there is no button \"{}\"", activeButton);
    return;
  }
  if (auto* image = active->getComponent<eng::Image>()) image->color = kActiveButtonColor;
}

// The ownership key and the charge go into one batch, so they are committed together. The shop
// items test only whether the key exists, not its value.
void Vexa_ModHandler::BuyProperty(int price, const std::string& prefsKey) {
  eng::PrefsBatch purchase;
  purchase.setInt(prefsKey, 1);
  Vexa_API::ConsumeCurrency(purchase, price);
  garage::commitPurchase(purchase, prefsKey);
}

// Null when there is no main camera or it does not carry this component; the three setters below
// then do nothing.
Vexa_ShowroomCamera* Vexa_ModHandler::showroomCamera() const {
  eng::Camera* camera = eng::Camera::main();
  return camera ? camera->gameObject().getComponent<Vexa_ShowroomCamera>() : nullptr;
}

void Vexa_ModHandler::ToggleAutoRotation(bool state) {
  if (auto* camera = showroomCamera()) camera->orbitingNow = state;
}
// While automatic turning is on, the camera keeps adding to this angle, so the value set is only a
// starting point.
void Vexa_ModHandler::SetHorizontal(float hor) {
  if (auto* camera = showroomCamera()) camera->orbitX = hor;
}
// The camera limits the value in its next late update: with its default range of 5 to 35, a value
// of 50 becomes 35.
void Vexa_ModHandler::SetVertical(float ver) {
  if (auto* camera = showroomCamera()) camera->orbitY = ver;
}
