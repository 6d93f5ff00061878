#pragma once
// What a free ride shows where a timed race shows its clock and its skip-intro switch. On the
// HUD's time box: the caption turns to the ride's own and the ride time counts up in its own
// label (the race clock stays blank, as a free ride has none). On the pause card: the Finish
// button, which books the ride like a finish, and a line saying what Finish and Quit each do
// with the coins the ride has earned. On the results card: the title says it was a ride. In a timed race it hides its free-ride parts and leaves
// everything else as it is.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

#include <string>

namespace eng {
class Label;
}

class FreeRideDisplay : public eng::Component {
 public:
  // Time box.
  eng::Ref<eng::Label> caption;
  std::string rideCaption = "RIDE TIME";
  eng::Ref<eng::Label> rideTime;
  // Pause card.
  eng::Ref<eng::GameObject> finishButton;
  eng::Ref<eng::Label> finishHint;
  eng::Ref<eng::GameObject> timedRaceOnly;  // hidden through a free ride (the skip-intro switch)
  // Results card.
  eng::Ref<eng::Label> title;
  std::string rideTitle = "RIDE COMPLETE";

  static void describeFields(eng::FieldList<FreeRideDisplay>& f);

  // Minutes and seconds of riding: "00:00", "02:05", "61:40".
  static std::string rideTimeText(float seconds);
  static std::string finishHintText(int coins);

  void onEnabled() override;
  void onUpdate() override;

 private:
  bool isFreeRide() const;
  void showFreeRideParts(bool freeRide);
  void showFigures();

  int shownSeconds_ = -1;
  int shownCoins_ = -1;
};
