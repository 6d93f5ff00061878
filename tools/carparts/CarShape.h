#pragma once
// The numbers that make one car's body its own: size, wheels, the side profile (nose, hood,
// beltline, deck, tail), the greenhouse, and where the lamps and grille sit. Lengths in
// metres in the car's frame: x right, y up from the ground, z forward, origin between the
// axles on the ground.
#include <string>
#include <vector>

namespace carparts {

// A profile along the car's length: heights (or fractions) at stations z, eased between them.
struct Profile {
  struct Point {
    float z, value;
  };
  std::vector<Point> points;  // ordered from the tail (low z) to the nose
  float at(float z) const;
};

struct CarShape {
  std::string name;
  float length = 4.3f, width = 1.8f;
  float frontAxle = 1.3f, rearAxle = -1.3f, track = 0.83f;  // track: wheel centre x
  float wheelRadius = 0.34f;
  float archClearance = 0.07f;   // between the tyre and the arch
  float flare = 0.04f;           // extra half-width over the wheels
  float sill = 0.26f;            // height of the body's lower edge between the arches
  Profile top;                   // height of the lower body's top (hood, beltline, deck)
  float noseCorner = 0.55f;      // length of the rounded corners in plan view, front and back
  float tailCorner = 0.4f;
  float endWidth = 0.8f;         // fraction of the width left at the very nose and tail
  float sectionExponent = 4.5f;  // the cross-section's superellipse: 2 round, higher boxier
  // Greenhouse (glass and roof): windshield base, roof front, roof back, rear window base.
  float glassFront = 0.7f, roofFront = 0.1f, roofBack = -0.9f, glassBack = -1.55f;
  float roofHeight = 1.3f;
  float cabinWidth = 0.9f;       // greenhouse base width as a fraction of the body's
  float roofWidth = 0.74f;       // roof width as a fraction of the greenhouse base
  // Lamps: heights of the lamp band front and back, and its inner and outer x as fractions
  // of the half width.
  float headlampLow = 0.58f, headlampHigh = 0.68f, headlampInner = 0.42f, headlampOuter = 0.86f;
  float taillampLow = 0.62f, taillampHigh = 0.72f, taillampInner = 0.5f, taillampOuter = 0.9f;
  float grilleLow = 0.36f, grilleHigh = 0.56f, grilleHalf = 0.36f;
  bool hoodScoop = false;        // a raised scoop on the hood (paint)
  bool roofScoop = false;        // a rally roof vent (trim)
};

// The four shop cars.
std::vector<CarShape> shopCars();

}  // namespace carparts
