/*
 * Compares the scorer's speed with the race's current limit once per frame and shows the verdict
 * as a text and a colour. The car comes from the race manager and its scorer from a cached lookup;
 * while either is absent the labels keep their last state.
 */
#include "race/SpeedZoneStatus.h"

#include "engine/ui/Label.h"
#include "race/Vexa_GameplayManager.h"
#include "race/Vexa_PlayerManager.h"
#include "vehicle/VehicleController.h"

void SpeedZoneStatus::describeFields(eng::FieldList<SpeedZoneStatus>& f) {
  f.add("statusText", &SpeedZoneStatus::statusText)
      .add("speedText", &SpeedZoneStatus::speedText)
      .add("slowText", &SpeedZoneStatus::slowText)
      .add("fastText", &SpeedZoneStatus::fastText)
      .add("slowColor", &SpeedZoneStatus::slowColor)
      .add("fastColor", &SpeedZoneStatus::fastColor);
}

void SpeedZoneStatus::onUpdate() {
  const Vexa_GameplayManager* race = Vexa_GameplayManager::Instance();
  const Vexa_PlayerManager* scorer = race ? scorerOf(race->currentPlayerCar.get()) : nullptr;
  if (!scorer) return;
  bool fast = fastEnough(scorer->speed, race->speedLimit);
  if (statusText) {
    const std::string& text = fast ? fastText : slowText;
    // The text is set on a change of verdict, the colour on each update.
    if (statusText->text != text) statusText->setText(text);
    statusText->color = fast ? fastColor : slowColor;
  }
  if (speedText) speedText->color = fast ? fastColor : slowColor;
}

// Looked up once per car, as the telemetry does: the search through the car's components cost
// more than the rest of the frame's verdict.
const Vexa_PlayerManager* SpeedZoneStatus::scorerOf(const veh::VehicleController* car) {
  if (!car) return nullptr;
  const Vexa_PlayerManager* scorer = scorer_.get();
  // A cached scorer counts while it is alive and sits on the car asked for, so a newly spawned car
  // triggers a fresh search.
  if (!scorer || scorer->isDestroyed() || &scorer->gameObject() != &car->gameObject()) {
    scorer_.reset(car->gameObject().getComponent<Vexa_PlayerManager>());
    scorer = scorer_.get();
  }
  return scorer;
}
