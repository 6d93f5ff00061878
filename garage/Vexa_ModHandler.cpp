#include "garage/Vexa_ModHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "garage/Vexa_ShowroomCamera.h"
#include "profile/Vexa_API.h"

namespace {
void show(eng::GameObject* object, bool shown) {
  if (object) object->setActive(shown);
}

eng::Image* imageOf(eng::Button* button) { return button ? button->gameObject().getComponent<eng::Image>() : nullptr; }

void tint(eng::Button* button, const glm::vec4& color) {
  if (eng::Image* image = imageOf(button)) image->color = color;
}
}  // namespace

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

void Vexa_ModHandler::onCreated() {
  if (eng::Image* image = imageOf(bodyPaintButton.get())) orgButtonColor = image->color;
}

void Vexa_ModHandler::ChooseClass(std::string activeClass) {
  for (auto* panel : {&colorClass, &wheelClass, &modificationClass, &upgradesClass, &decalsClass, &neonsClass,
                      &spoilerClass, &sirenClass, &flagsClass})
    show(panel->get(), false);
  if (activeClass.empty()) return;
  eng::GameObject* panel = scene().find(activeClass);
  if (!panel) eng::log::warningf("Vexa_ModHandler.ChooseClass: there is no panel \"{}\"", activeClass);
  show(panel, true);
}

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

void Vexa_ModHandler::BuyProperty(int price, const std::string& prefsKey) {
  eng::activePrefs().setInt(prefsKey, 1);
  Vexa_API::ConsumeCurrency(price);
}

Vexa_ShowroomCamera* Vexa_ModHandler::showroomCamera() const {
  eng::Camera* camera = eng::Camera::main();
  return camera ? camera->gameObject().getComponent<Vexa_ShowroomCamera>() : nullptr;
}

void Vexa_ModHandler::ToggleAutoRotation(bool state) {
  if (auto* camera = showroomCamera()) camera->orbitingNow = state;
}
void Vexa_ModHandler::SetHorizontal(float hor) {
  if (auto* camera = showroomCamera()) camera->orbitX = hor;
}
void Vexa_ModHandler::SetVertical(float ver) {
  if (auto* camera = showroomCamera()) camera->orbitY = ver;
}
