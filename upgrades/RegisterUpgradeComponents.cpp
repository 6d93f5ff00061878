/*
 * Adds the upgrade components to the registry under string names, and with them the manager
 * methods that can be called by name. Each type is added before its actions, and each name string
 * is spelled exactly like its class. An action is identified by two strings, the component's name
 * and its own, followed by a pointer to the method. A new manager therefore needs its include, its
 * add call and one addAction call for each method to be reached by name.
 */
#include "upgrades/RegisterUpgradeComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "garage/Vexa_ModApplier.h"
#include "upgrades/Vexa_FlashingLights.h"
#include "upgrades/Vexa_VehicleUpgrade_Brake.h"
#include "upgrades/Vexa_VehicleUpgrade_Decal.h"
#include "upgrades/Vexa_VehicleUpgrade_DecalManager.h"
#include "upgrades/Vexa_VehicleUpgrade_Engine.h"
#include "upgrades/Vexa_VehicleUpgrade_Handling.h"
#include "upgrades/Vexa_VehicleUpgrade_Neon.h"
#include "upgrades/Vexa_VehicleUpgrade_NeonManager.h"
#include "upgrades/Vexa_VehicleUpgrade_Paint.h"
#include "upgrades/Vexa_VehicleUpgrade_PaintManager.h"
#include "upgrades/Vexa_VehicleUpgrade_Siren.h"
#include "upgrades/Vexa_VehicleUpgrade_SirenManager.h"
#include "upgrades/Vexa_VehicleUpgrade_Spoiler.h"
#include "upgrades/Vexa_VehicleUpgrade_SpoilerManager.h"
#include "upgrades/Vexa_VehicleUpgrade_UpgradeManager.h"
#include "upgrades/Vexa_VehicleUpgrade_WheelManager.h"

void registerUpgradeComponents(eng::ComponentRegistry& registry) {
  // The three stat components are registered without actions; the named upgrade actions belong to
  // the manager added after them.
  registry.add<Vexa_VehicleUpgrade_Engine>("Vexa_VehicleUpgrade_Engine");
  registry.add<Vexa_VehicleUpgrade_Handling>("Vexa_VehicleUpgrade_Handling");
  registry.add<Vexa_VehicleUpgrade_Brake>("Vexa_VehicleUpgrade_Brake");
  registry.add<Vexa_VehicleUpgrade_UpgradeManager>("Vexa_VehicleUpgrade_UpgradeManager");
  // These three actions take no argument, so only the component type is given as a template
  // argument.
  registry.addAction<Vexa_VehicleUpgrade_UpgradeManager>("Vexa_VehicleUpgrade_UpgradeManager", "UpgradeEngine",
                                                         &Vexa_VehicleUpgrade_UpgradeManager::UpgradeEngine);
  registry.addAction<Vexa_VehicleUpgrade_UpgradeManager>("Vexa_VehicleUpgrade_UpgradeManager", "UpgradeHandling",
                                                         &Vexa_VehicleUpgrade_UpgradeManager::UpgradeHandling);
  registry.addAction<Vexa_VehicleUpgrade_UpgradeManager>("Vexa_VehicleUpgrade_UpgradeManager", "UpgradeBrake",
                                                         &Vexa_VehicleUpgrade_UpgradeManager::UpgradeBrake);

  registry.add<Vexa_VehicleUpgrade_Paint>("Vexa_VehicleUpgrade_Paint");
  registry.add<Vexa_VehicleUpgrade_PaintManager>("Vexa_VehicleUpgrade_PaintManager");
  // An action with an argument names its type after the component's, and that type has to agree
  // with the method's parameter, here a const reference to a vec4.
  registry.addAction<Vexa_VehicleUpgrade_PaintManager, const glm::vec4&>(
      "Vexa_VehicleUpgrade_PaintManager", "Paint", &Vexa_VehicleUpgrade_PaintManager::Paint);
  registry.add<Vexa_VehicleUpgrade_Spoiler>("Vexa_VehicleUpgrade_Spoiler");
  registry.add<Vexa_VehicleUpgrade_SpoilerManager>("Vexa_VehicleUpgrade_SpoilerManager");
  // The spoiler manager has two actions with different argument types, an int for Upgrade and a
  // vec4 for Paint, so each has its own call.
  registry.addAction<Vexa_VehicleUpgrade_SpoilerManager, int>("Vexa_VehicleUpgrade_SpoilerManager", "Upgrade",
                                                              &Vexa_VehicleUpgrade_SpoilerManager::Upgrade);
  // The paint manager has an action called Paint as well; the component name passed first tells
  // the two apart.
  registry.addAction<Vexa_VehicleUpgrade_SpoilerManager, const glm::vec4&>(
      "Vexa_VehicleUpgrade_SpoilerManager", "Paint", &Vexa_VehicleUpgrade_SpoilerManager::Paint);

  // Wheels have only a manager in this list, with no part component beside it.
  registry.add<Vexa_VehicleUpgrade_WheelManager>("Vexa_VehicleUpgrade_WheelManager");
  registry.addAction<Vexa_VehicleUpgrade_WheelManager, int>("Vexa_VehicleUpgrade_WheelManager", "UpdateWheel",
                                                            &Vexa_VehicleUpgrade_WheelManager::UpdateWheel);
  registry.add<Vexa_VehicleUpgrade_Neon>("Vexa_VehicleUpgrade_Neon");
  registry.add<Vexa_VehicleUpgrade_NeonManager>("Vexa_VehicleUpgrade_NeonManager");
  // Spoiler, neon and siren managers all use the action name Upgrade with an int, so here too the
  // component name makes the difference.
  registry.addAction<Vexa_VehicleUpgrade_NeonManager, int>("Vexa_VehicleUpgrade_NeonManager", "Upgrade",
                                                           &Vexa_VehicleUpgrade_NeonManager::Upgrade);
  registry.add<Vexa_VehicleUpgrade_Siren>("Vexa_VehicleUpgrade_Siren");
  registry.add<Vexa_VehicleUpgrade_SirenManager>("Vexa_VehicleUpgrade_SirenManager");
  registry.addAction<Vexa_VehicleUpgrade_SirenManager, int>("Vexa_VehicleUpgrade_SirenManager", "Upgrade",
                                                            &Vexa_VehicleUpgrade_SirenManager::Upgrade);
  registry.add<Vexa_VehicleUpgrade_Decal>("Vexa_VehicleUpgrade_Decal");
  registry.add<Vexa_VehicleUpgrade_DecalManager>("Vexa_VehicleUpgrade_DecalManager");
  // Like UpdateWheel, this int action has a name of its own, so asking the decal manager for
  // Upgrade would not match it.
  registry.addAction<Vexa_VehicleUpgrade_DecalManager, int>("Vexa_VehicleUpgrade_DecalManager", "SetDecalMaterial",
                                                            &Vexa_VehicleUpgrade_DecalManager::SetDecalMaterial);
  // Has no action, as it starts its cycle when enabled and runs it from its own update.
  registry.add<Vexa_FlashingLights>("Vexa_FlashingLights");
  // The car's access point to these managers lives with the garage that uses it, but is
  // registered with them so that every car template's parts come from one list.
  registry.add<Vexa_ModApplier>("Vexa_ModApplier");
}
