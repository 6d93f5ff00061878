#pragma once
// The shop's rewarded-ad button: there are no ads in this game, so it hides itself and its
// click does nothing.
#include "engine/core/Component.h"

class Vexa_UI_RewardedAd : public eng::Component {
 public:
  void OnClick() {}
  void onCreated() override { gameObject().setActive(false); }
};
