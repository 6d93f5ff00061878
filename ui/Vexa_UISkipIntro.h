#pragma once
// The pause panel's skip-intro switch: shows the stored choice and stores the player's new one,
// which the next race start reads.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Toggle.h"

class Vexa_UISkipIntro : public eng::Component {
 public:
  static constexpr const char* kKey = "SkipIntro";

  eng::Ref<eng::Toggle> toggle;

  void OnClick();

  void onCreated() override;
  void onEnabled() override;
};
