#pragma once
// The soft patch of shade a car's ground shadow lays under it: dense under the middle and
// thinning out towards a rounded outline, so it reads as shade under the car at night (where
// no sun shadow falls) instead of a dark slab with hard corners.
#include "Decals.h"

namespace carparts {

Picture carShadowPicture();

}  // namespace carparts
