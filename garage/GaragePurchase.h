#pragma once
// A purchase of the garage stored as one transaction: what was bought and the new balance are
// committed together, so a game killed at any moment keeps both or neither.
#include "engine/core/PrefsBatch.h"

#include <string>

namespace garage {

// Commits the batch (raising the currency event when stored). When the store refuses it the
// player is told why in the pop-up and nothing has changed.
bool commitPurchase(eng::PrefsBatch& batch, const std::string& what);

}  // namespace garage
