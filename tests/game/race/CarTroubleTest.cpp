// What the race makes of trouble with the car: a lost wheel ends the race and the results
// page says why; a car put back on the track loses the drift under way, as a knock loses it.
#include "RaceFixture.h"

#include "engine/ui/Label.h"
#include "race/RaceControls.h"
#include "race/RaceEndReason.h"
#include "vehicle/TrackReset.h"
#include "vehicle/VehicleDamage.h"
#include "vehicle/WheelCollider.h"

namespace racetest {
namespace {

class CarTrouble : public RaceFixture {
 protected:
  void SetUp() override {
    RaceFixture::SetUp();
    extraObjects.push_back({{"name", "Reason"}, {"components", {{{"type", "Label"}}, {{"type", "RaceEndReason"}}}}});
    extraObjects.push_back({{"name", "Controls"}, {"components", {{{"type", "RaceControls"}}}}});
  }
  std::string reasonShown() { return engine().scene().find("Reason")->getComponent<eng::Label>()->text; }
};

TEST_F(CarTrouble, ALostWheelEndsTheRaceAndThePageSaysWhy) {
  loadRace();
  runUntilStarted();
  frames(5);
  EXPECT_EQ(reasonShown(), "");
  car()->damage()->tearOff(*car()->wheels().front());
  frames(5);
  EXPECT_TRUE(race()->raceFinished());
  EXPECT_EQ(reasonShown(), "Wheel lost in a crash");
}

TEST_F(CarTrouble, PuttingTheCarBackThrowsThePendingDriftAway) {
  loadRace();
  runUntilStarted();
  scorer()->currentDriftPoints = 800;
  scorer()->driftingTime = 3;
  const float banked = scorer()->totalDriftPoints;
  veh::TrackReset::OnCarReset.raise(car());
  EXPECT_EQ(scorer()->currentDriftPoints, 0.0f);
  EXPECT_EQ(scorer()->driftingTime, 0.0f);
  EXPECT_EQ(scorer()->totalDriftPoints, banked) << "thrown away, not banked";
}

}  // namespace
}  // namespace racetest
