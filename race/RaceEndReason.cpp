#include "race/RaceEndReason.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "race/Vexa_GameplayManager.h"
#include "vehicle/VehicleController.h"

void RaceEndReason::describeFields(eng::FieldList<RaceEndReason>& f) {
  f.add("wheelLostText", &RaceEndReason::wheelLostText);
}

std::string RaceEndReason::reasonFor(const Vexa_GameplayManager& race) const {
  veh::VehicleController* car = race.currentPlayerCar.get();
  return car && car->isStabilityBroken() ? wheelLostText : std::string();
}

void RaceEndReason::onEnabled() { show(); }

// The page is shown before a repair could happen (a restart reloads the scene), but the
// label keeps up with the car for as long as it is shown, cheaply.
void RaceEndReason::onUpdate() { show(); }

void RaceEndReason::show() {
  auto* label = gameObject().getComponent<eng::Label>();
  Vexa_GameplayManager* race = Vexa_GameplayManager::Instance();
  if (!label || !race) return;
  std::string reason = reasonFor(*race);
  if (label->text != reason) label->setText(std::move(reason));
}
