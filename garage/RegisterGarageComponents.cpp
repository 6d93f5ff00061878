#include "garage/RegisterGarageComponents.h"

#include "garage/Vexa_MainMenuManager.h"
#include "garage/Vexa_ModHandler.h"
#include "garage/Vexa_ShowroomCamera.h"
#include "garage/Vexa_UIMobileDrag.h"

namespace {
void registerMainMenu(eng::ComponentRegistry& registry) {
  using M = Vexa_MainMenuManager;
  const std::string name = "Vexa_MainMenuManager";
  registry.add<M>(name);
  registry.addAction<M>(name, "BuyCar", &M::BuyCar);
  registry.addAction<M>(name, "BuyCarWithDiamond", &M::BuyCarWithDiamond);
  registry.addAction<M>(name, "SelectPrevious", &M::SelectPrevious);
  registry.addAction<M>(name, "SelectNext", &M::SelectNext);
  registry.addAction<M>(name, "SelectCar", &M::SelectCar);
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
}
}  // namespace

void registerGarageComponents(eng::ComponentRegistry& registry) {
  registerMainMenu(registry);
  registerModHandler(registry);
  registerShowroomCamera(registry);
}
