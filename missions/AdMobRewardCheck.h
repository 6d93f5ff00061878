#pragma once
// A placeholder kept where the scenes place it: it is told when the application is paused or
// resumed and does nothing then (rewarded ads are not part of this game).
#include "engine/core/Component.h"

class AdMobRewardCheck : public eng::Component {
 public:
  void OnApplicationPause(bool paused);
};
