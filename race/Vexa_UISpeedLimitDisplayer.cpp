#include "race/Vexa_UISpeedLimitDisplayer.h"

#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "race/Vexa_GameplayManager.h"
#include "race/Vexa_PlayerManager.h"
#include "ui/NumberText.h"
#include "vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

void Vexa_UISpeedLimitDisplayer::describeFields(eng::FieldList<Vexa_UISpeedLimitDisplayer>& f) {
  using D = Vexa_UISpeedLimitDisplayer;
  f.add("content", &D::content)
      .add("speedLimitSlider", &D::speedLimitSlider)
      .add("currentSpeedText", &D::currentSpeedText)
      .add("targetSpeedText", &D::targetSpeedText);
}

void Vexa_UISpeedLimitDisplayer::onEnabled() {
  if (speedLimitSlider) colorb = speedLimitSlider->colors;
  player.reset();
  const Vexa_GameplayManager* race = Vexa_GameplayManager::Instance();
  if (race && race->currentPlayerCar) player.reset(race->currentPlayerCar->gameObject().getComponent<Vexa_PlayerManager>());
}

void Vexa_UISpeedLimitDisplayer::CloseInfo() {
  if (content) content->setActive(false);
}

void Vexa_UISpeedLimitDisplayer::onUpdate() {
  Vexa_PlayerManager* scorer = player.get();
  eng::Slider* slider = speedLimitSlider.get();
  const Vexa_GameplayManager* race = Vexa_GameplayManager::Instance();
  if (!scorer || !slider || !race) return;
  targetSpeed = race->speedLimit;
  bool inZone = race->speedLimit != race->defSpeedLimit;
  // Outside a zone the gauge is hidden and nothing of it is drawn: it is brought up to date in
  // the frame it shows again, before it is drawn.
  if (!inZone && content && !content->activeSelf()) return;
  slider->setValue(std::clamp(scorer->speed / race->speedLimit, 0.0f, 1.0f));
  tintBar(std::clamp(slider->value(), 0.0f, 1.0f));
  // The speed changes every frame, its whole km/h seldom: rounded first, it is formatted as before.
  shownSpeed_.show(currentSpeedText.get(), std::round(double(scorer->speed)), drift::formatF0);
  shownTarget_.show(targetSpeedText.get(), targetSpeed, drift::formatGeneral);
  if (content && content->activeSelf() != inZone) content->setActive(inZone);
}

// The bar is not interactable, so its disabled colour is the one shown. It stays red to amber
// while the car is below the zone's minimum (no drift scores there) and turns green only at
// the minimum: a bar blending toward green on the way read as "fine" long before it was.
glm::vec4 Vexa_UISpeedLimitDisplayer::barColour(float fill) {
  if (fill >= 1.0f) return {0.25f, 0.85f, 0.35f, 1.0f};
  return {1.0f, 0.15f + 0.45f * std::clamp(fill, 0.0f, 1.0f), 0.1f, 1.0f};
}

void Vexa_UISpeedLimitDisplayer::tintBar(float fill) {
  colorb.disabledColor = barColour(fill);
  speedLimitSlider->setColors(colorb);
}
