/*
 * Cycles through groups of objects on scaled game time, lighting one group per step and starting
 * again from the first on each enable.
 */
#include "upgrades/Vexa_FlashingLights.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <cmath>

void Vexa_FlashingLights::Step::describeFields(eng::FieldList<Step>& f) { f.add("show", &Step::show); }

void Vexa_FlashingLights::describeFields(eng::FieldList<Vexa_FlashingLights>& f) {
  f.add("steps", &Vexa_FlashingLights::steps).add("stepSeconds", &Vexa_FlashingLights::stepSeconds);
}

void Vexa_FlashingLights::onEnabled() {
  clock_ = 0;
  // Matches no step, so showStep(0) cannot return early.
  current_ = -1;
  showStep(0);
}

void Vexa_FlashingLights::onUpdate() {
  if (steps.empty() || !(stepSeconds > 0)) return;
  // Wraps at the full cycle: four steps of 0.25 wrap at 1.0, and a clock of 0.6 shows step 2.
  clock_ = std::fmod(clock_ + scene().engine().time().deltaTime(), stepSeconds * static_cast<float>(steps.size()));
  showStep(static_cast<int>(clock_ / stepSeconds));
}

void Vexa_FlashingLights::showStep(int step) {
  if (steps.empty() || step == current_) return;
  // Keeps the index in range should the division round up to the step count.
  current_ = step % static_cast<int>(steps.size());
  // Hide every group's objects first, so an object that two steps share stays lit.
  for (auto& other : steps)
    for (auto& object : other.show)
      if (object) object->setActive(false);
  for (auto& object : steps[static_cast<std::size_t>(current_)].show)
    if (object) object->setActive(true);
}
