#include "race/RegisterRaceComponents.h"

#include "race/HeadlessRaceReport.h"
#include "race/Vexa_CheckOutOfBounds.h"
#include "race/Vexa_GameplayManager.h"
#include "race/Vexa_NoDriftZone.h"
#include "race/Vexa_PlayerManager.h"

void registerRaceComponents(eng::ComponentRegistry& registry) {
  registry.add<Vexa_GameplayManager>("Vexa_GameplayManager");
  registry.add<Vexa_PlayerManager>("Vexa_PlayerManager");
  registry.add<Vexa_NoDriftZone>("Vexa_NoDriftZone");
  registry.add<Vexa_CheckOutOfBounds>("Vexa_CheckOutOfBounds");
  registry.add<HeadlessRaceReport>("HeadlessRaceReport");
}
