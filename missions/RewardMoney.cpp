/*
 * Adds the configured coins and diamonds to the wallet.
 */
#include "missions/RewardMoney.h"

#include "engine/core/Log.h"
#include "profile/Vexa_API.h"

void RewardMoney::describeFields(eng::FieldList<RewardMoney>& f) {
  f.add("MoneyReward", &RewardMoney::MoneyReward).add("DiamondReward", &RewardMoney::DiamondReward);
}

// Pays on every call and keeps no record, so the caller decides how often.
void RewardMoney::Reward() {
  eng::log::infof("Reward: {} coins and {} diamonds", MoneyReward, DiamondReward);
  Vexa_API::AddCurrency(MoneyReward);
  Vexa_API::AddDiamond(DiamondReward);
}
