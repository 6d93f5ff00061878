#pragma once
// Tells the player why a race ended early: on a label of the results page, it reads the race's
// player car when the page shows and, if the car lost a wheel, says so; otherwise the label
// stays empty (the clock ran out, which the page needs no word for). A headless run prints
// the same line at the finish.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <string>

class Vexa_GameplayManager;

class RaceEndReason : public eng::Component {
 public:
  std::string wheelLostText = "Wheel lost in a crash";

  static void describeFields(eng::FieldList<RaceEndReason>& f);

  // Why this race ended, empty when nothing went wrong.
  std::string reasonFor(const Vexa_GameplayManager& race) const;

  void onEnabled() override;
  void onUpdate() override;

 private:
  void show();
};
