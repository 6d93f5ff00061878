#pragma once
// The customisation shop of the main menu: opens one category panel at a time, marks the
// active category button, enables only the categories the shown car has parts for, shows its
// performance levels, and offers the shop actions the item buttons call (paint, wheels,
// upgrades, recording a bought property, steering the showroom camera). Always works on the
// car the showroom shows.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

#include <glm/glm.hpp>

#include <string>

namespace eng {
class Button;
class Label;
}  // namespace eng
class Vexa_ModApplier;
class Vexa_ShowroomCamera;

class Vexa_ModHandler : public eng::Component, public eng::SceneSingleton<Vexa_ModHandler> {
 public:
  static constexpr glm::vec4 kActiveButtonColor{0.0f, 1.0f, 0.0f, 1.0f};

  eng::Ref<Vexa_ModApplier> currentApplier;  // of the car shown, refreshed each frame
  eng::Ref<eng::GameObject> colorClass, wheelClass, modificationClass, upgradesClass, decalsClass, neonsClass,
      spoilerClass, sirenClass, flagsClass;
  eng::Ref<eng::Button> bodyPaintButton, rimButton, customizationButton, upgradeButton, decalsButton, neonsButton,
      spoilersButton, sirensButton, flagsButton;
  glm::vec4 orgButtonColor{1.0f};
  eng::Ref<eng::Label> speedUpgradeLevel, handlingUpgradeLevel, brakeUpgradeLevel;

  static void describeFields(eng::FieldList<Vexa_ModHandler>& f);

  // activeClass is the path of a category panel; empty for none.
  void ChooseClass(std::string activeClass);
  // activeButton is the path of a category button.
  void CheckButtonColors(std::string activeButton);
  // The shop's actions on the car shown (the first active applier of the scene).
  void Paint(glm::vec4 color);
  void ChangeWheels(int wheelIndex);
  void UpgradeSpeed();
  void UpgradeHandling();
  void UpgradeBrake();
  // The decal slot the next decal choice goes to.
  void SetDecalIndex(int index);
  // Records a bought colour or wheel and charges for it; the callers test the balance first.
  void BuyProperty(int price, const std::string& prefsKey);
  void ToggleAutoRotation(bool state);
  void SetHorizontal(float hor);
  void SetVertical(float ver);

  void onCreated() override;
  void onUpdate() override;

 private:
  Vexa_ShowroomCamera* showroomCamera() const;
  Vexa_ModApplier* shownApplier() const;
  void enableCategoryButtons(Vexa_ModApplier& applier);
  void showLevels(Vexa_ModApplier& applier);
};
