/*
 * Evaluates height profiles along a car and supplies the measurements of the four shop cars. A
 * profile is a list of stations joined by eased curves, and the body code samples it at many z
 * values for the hood line and the cabin's rise. Each car starts from the defaults in CarShape and
 * overrides what sets it apart, so a changed default reaches the cars that leave that field alone.
 * The numbers depend on one another: profile ends match half the length, and glass and roof
 * stations run in order.
 */
#include "CarShape.h"

#include <algorithm>

namespace carparts {

// Finds the first station at or beyond z and blends from the one before it. Outside the range the
// end values hold, and an empty profile gives 0. The points must ascend in z, or the wrong pair is
// picked.
float Profile::at(float z) const {
  if (points.empty()) return 0;
  if (z <= points.front().z) return points.front().value;
  if (z >= points.back().z) return points.back().value;
  for (std::size_t i = 1; i < points.size(); ++i)
    if (z <= points[i].z) {
      const Point& a = points[i - 1];
      const Point& b = points[i];
      // Here z is strictly greater than a.z, so the divisor is positive even if two points share a
      // station.
      float t = (z - a.z) / (b.z - a.z);
      // The slope is zero at both ends of a span. On the hatchback's top between z = 0.6 and 1.6,
      // z = 0.85 gives t = 0.25, eased to 0.156, and a height of about 0.8475 where a straight
      // line would give 0.84.
      t = t * t * (3 - 2 * t);  // eased: no kinks at the stations
      return a.value + (b.value - a.value) * t;
    }
  return points.back().value;
}

// Returns the cars by value, in the order they are pushed.
std::vector<CarShape> shopCars() {
  std::vector<CarShape> cars;

  // A short, tall city car: steep nose, long roof, the tail cut off square behind the hatch.
  CarShape hatch;
  hatch.name = "Hatchback";
  hatch.length = 3.9f;
  hatch.width = 1.7f;
  hatch.frontAxle = 1.225f;
  hatch.rearAxle = -1.225f;
  hatch.track = 0.78f;
  hatch.wheelRadius = 0.32f;
  hatch.flare = 0.03f;
  hatch.sill = 0.27f;
  // The first and last stations are plus and minus half the length, here 1.95. If length changes,
  // these should move too, or the ends run flat at the outer values.
  hatch.top.points = {{-1.95f, 0.86f}, {-1.7f, 0.9f}, {0.6f, 0.86f}, {1.6f, 0.78f}, {1.95f, 0.66f}};
  hatch.noseCorner = 0.5f;
  hatch.tailCorner = 0.3f;
  hatch.endWidth = 0.84f;
  hatch.sectionExponent = 4.0f;
  // The four stations must keep glassFront > roofFront > roofBack > glassBack. The cabin's rise
  // profile is built from them, and the roof's crown divides by roofFront - roofBack.
  hatch.glassFront = 0.75f;
  hatch.roofFront = 0.05f;
  hatch.roofBack = -1.55f;
  hatch.glassBack = -1.92f;
  hatch.roofHeight = 1.45f;
  hatch.cabinWidth = 0.92f;
  hatch.roofWidth = 0.8f;
  // Low and high are heights above the ground; inner and outer are fractions of the half width at
  // that z. They apply to both sides of the car, since the absolute x is compared.
  hatch.headlampLow = 0.56f, hatch.headlampHigh = 0.68f, hatch.headlampInner = 0.45f, hatch.headlampOuter = 0.88f;
  hatch.taillampLow = 0.66f, hatch.taillampHigh = 0.84f, hatch.taillampInner = 0.62f, hatch.taillampOuter = 0.94f;
  hatch.grilleLow = 0.36f, hatch.grilleHigh = 0.5f, hatch.grilleHalf = 0.4f;
  cars.push_back(hatch);

  // A low sports coupe: a long falling hood, the cabin set back, a fastback to a short deck.
  CarShape coupe;
  coupe.name = "Coupe";
  coupe.length = 4.3f;
  coupe.width = 1.8f;
  coupe.frontAxle = 1.3f;
  coupe.rearAxle = -1.3f;
  coupe.track = 0.83f;
  coupe.wheelRadius = 0.34f;
  coupe.flare = 0.05f;
  coupe.sill = 0.24f;
  // At the front axle this hood lies below the arch edge, so the body loft raises fenders beside
  // it.
  coupe.top.points = {{-2.15f, 0.74f}, {-1.9f, 0.8f}, {-0.6f, 0.8f}, {0.8f, 0.76f}, {1.9f, 0.6f}, {2.15f, 0.5f}};
  coupe.noseCorner = 0.6f;
  coupe.tailCorner = 0.45f;
  coupe.endWidth = 0.74f;
  coupe.sectionExponent = 4.5f;
  coupe.glassFront = 0.85f;
  coupe.roofFront = 0.05f;
  // The 1.1 between roofBack and glassBack makes the long sloping rear window.
  coupe.roofBack = -0.65f;
  coupe.glassBack = -1.75f;
  coupe.roofHeight = 1.24f;
  coupe.cabinWidth = 0.88f;
  coupe.roofWidth = 0.72f;
  coupe.headlampLow = 0.5f, coupe.headlampHigh = 0.58f, coupe.headlampInner = 0.4f, coupe.headlampOuter = 0.86f;
  coupe.taillampLow = 0.6f, coupe.taillampHigh = 0.7f, coupe.taillampInner = 0.42f, coupe.taillampOuter = 0.9f;
  coupe.grilleLow = 0.3f, coupe.grilleHigh = 0.44f, coupe.grilleHalf = 0.34f;
  cars.push_back(coupe);

  // A long, wide muscle car: a flat high hood with a scoop, a squared-off tail and a
  // notchback cabin well behind the middle.
  CarShape muscle;
  muscle.name = "Muscle";
  muscle.length = 4.7f;
  muscle.width = 1.9f;
  muscle.frontAxle = 1.4f;
  muscle.rearAxle = -1.4f;
  muscle.track = 0.88f;
  muscle.wheelRadius = 0.36f;
  muscle.flare = 0.05f;
  muscle.sill = 0.28f;
  // Equal neighbouring heights stay level, since easing between equal values changes nothing: the
  // top is flat at 0.9 from -2.2 to 0.5.
  muscle.top.points = {{-2.35f, 0.86f}, {-2.2f, 0.9f}, {-0.3f, 0.9f}, {0.5f, 0.9f}, {2.1f, 0.86f}, {2.35f, 0.78f}};
  muscle.noseCorner = 0.35f;
  muscle.tailCorner = 0.3f;
  muscle.endWidth = 0.88f;
  // The highest exponent of the four. Where ux equals uy, the section reaches 0.89 of its half
  // size, against 0.84 for the hatchback's 4.
  muscle.sectionExponent = 6.0f;
  muscle.glassFront = 0.45f;
  muscle.roofFront = -0.25f;
  muscle.roofBack = -1.05f;
  muscle.glassBack = -1.55f;
  muscle.roofHeight = 1.34f;
  muscle.cabinWidth = 0.9f;
  muscle.roofWidth = 0.78f;
  muscle.headlampLow = 0.62f, muscle.headlampHigh = 0.76f, muscle.headlampInner = 0.5f, muscle.headlampOuter = 0.86f;
  // The low inner fraction makes wide lamps: with a half width of 0.836 at the tail they run from
  // x = 0.17 to 0.75.
  muscle.taillampLow = 0.66f, muscle.taillampHigh = 0.8f, muscle.taillampInner = 0.2f, muscle.taillampOuter = 0.9f;
  muscle.grilleLow = 0.4f, muscle.grilleHigh = 0.6f, muscle.grilleHalf = 0.46f;
  muscle.hoodScoop = true;
  cars.push_back(muscle);

  // A rally hatch: raised, with big flared arches, a short nose, a long roof with a vent
  // and a steep rear hatch.
  CarShape rally;
  rally.name = "Rally";
  rally.length = 4.2f;
  rally.width = 1.8f;
  rally.frontAxle = 1.275f;
  rally.rearAxle = -1.275f;
  rally.track = 0.84f;
  rally.wheelRadius = 0.34f;
  // The other three keep the default 0.07. This one gives an arch radius of 0.43, which also
  // widens the flare's reach and shortens the door stickers.
  rally.archClearance = 0.09f;
  // Added to each side over the wheels, so the car is 1.8 + 0.16 = 1.96 wide at the axles.
  rally.flare = 0.08f;
  rally.sill = 0.3f;
  rally.top.points = {{-2.1f, 0.86f}, {-1.85f, 0.92f}, {0.4f, 0.88f}, {1.7f, 0.8f}, {2.1f, 0.64f}};
  rally.noseCorner = 0.5f;
  rally.tailCorner = 0.35f;
  rally.endWidth = 0.8f;
  rally.sectionExponent = 5.0f;
  rally.glassFront = 0.7f;
  rally.roofFront = 0.0f;
  rally.roofBack = -1.35f;
  rally.glassBack = -1.95f;
  rally.roofHeight = 1.42f;
  rally.cabinWidth = 0.9f;
  rally.roofWidth = 0.78f;
  rally.headlampLow = 0.6f, rally.headlampHigh = 0.72f, rally.headlampInner = 0.36f, rally.headlampOuter = 0.8f;
  rally.taillampLow = 0.7f, rally.taillampHigh = 0.84f, rally.taillampInner = 0.6f, rally.taillampOuter = 0.92f;
  rally.grilleLow = 0.36f, rally.grilleHigh = 0.56f, rally.grilleHalf = 0.3f;
  rally.roofScoop = true;
  cars.push_back(rally);
  return cars;
}

}  // namespace carparts
