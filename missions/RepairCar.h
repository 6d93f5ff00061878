#pragma once
// The repair button: mends the player's car (torn-off wheels back on) and hands it back to
// the player with its engine running. Does nothing while there is no player vehicle.
#include "engine/core/Component.h"

class RepairCar : public eng::Component {
 public:
  void RepairCars();
};
