/*
 * Fills one component registry by passing it in turn to the registration function of each layer:
 * the engine's groups first, then the vehicles, then the game's own options, race, mission, UI and
 * garage groups. GameHost::setUp calls it right after building the engine, before project
 * settings, data assets or a scene are loaded.
 */
#include "app/ComponentCatalog.h"

#include "engine/anim/RegisterAnimComponents.h"
#include "engine/audio/RegisterAudioComponents.h"
#include "engine/core/ApplicationControl.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/RegisterPhysicsComponents.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/ui/RegisterUiComponents.h"
#include "garage/RegisterGarageComponents.h"
#include "missions/RegisterMissionComponents.h"
#include "missions/RegisterStartupComponents.h"
#include "options/RegisterOptionsAudio.h"
#include "options/RegisterOptionsMenu.h"
#include "race/RegisterHudComponents.h"
#include "race/RegisterRaceComponents.h"
#include "ui/RegisterUiBehaviours.h"
#include "ui/RegisterUiEffects.h"
#include "upgrades/RegisterUpgradeComponents.h"
#include "vehicle/RegisterVehicleComponents.h"
#include "vehicle/RegisterVehicleExtras.h"

namespace drift {

// Nothing is kept here: the registry belongs to the caller and is only passed through. A new group
// of component types joins by adding its include above and its call below.
void registerAllComponents(eng::ComponentRegistry& registry) {
  eng::registerCoreComponents(registry);
  eng::registerRenderComponents(registry);
  eng::registerUiComponents(registry);
  eng::registerAnimComponents(registry);
  eng::registerPhysicsComponents(registry);
  eng::registerAudioComponents(registry);
  veh::registerVehicleComponents(registry);
  veh::registerVehicleExtras(registry);
  registerOptionsAudioComponents(registry);
  registerOptionsMenuComponents(registry);
  registerRaceComponents(registry);
  registerUpgradeComponents(registry);
  registerMissionComponents(registry);
  registerStartupComponents(registry);
  registerHudComponents(registry);
  registerUiEffects(registry);
  registerUiBehaviours(registry);
  registerGarageComponents(registry);
}

}  // namespace drift
