#pragma once
// Whether two oriented boxes overlap, by the separating-axis test over their 15 candidate
// axes. Triggers only need to know that, not where the boxes touch: this answers it without
// building the contact points a full box-box collision would.
#include <LinearMath/btTransform.h>

namespace eng {

// Boxes given by their world transforms and half extents. Touching faces count as overlap,
// as a contact at zero distance does.
bool boxesOverlap(const btTransform& a, const btVector3& halfA, const btTransform& b, const btVector3& halfB);

}  // namespace eng
