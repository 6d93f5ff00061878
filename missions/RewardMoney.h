#pragma once
// Pays a mission's prize into the wallet: coins, then diamonds (each raises the coins-changed
// event, so the displayed balances follow).
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

class RewardMoney : public eng::Component {
 public:
  int MoneyReward = 0;    // coins
  int DiamondReward = 0;  // diamonds

  static void describeFields(eng::FieldList<RewardMoney>& f);

  void Reward();
};
