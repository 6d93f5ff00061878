#pragma once
// One performance upgrade of the shop (engine, handling or brake) for the car shown: each
// click buys one level at the same price, up to level 5, when the coins are there; otherwise
// it does nothing at all. The button shows the price, then "UPGRADED" at level 5.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <span>

namespace eng {
class Image;
class Label;
}  // namespace eng
class Vexa_ModApplier;

class Vexa_UIModificationUpgrade : public eng::Component {
 public:
  enum class UpgradeClass { Speed = 0, Handling = 1, Brake = 2 };
  static constexpr int kMaxLevel = 5;

  UpgradeClass upgradeClass = UpgradeClass::Speed;
  eng::Ref<Vexa_ModApplier> applier;
  int upgradePrice = 0;  // coins, every level step
  bool fullyUpgraded = false;
  eng::Ref<eng::Label> priceLabel;
  eng::Ref<eng::Image> priceImage;

  static void describeFields(eng::FieldList<Vexa_UIModificationUpgrade>& f);

  void OnClick();

  void onCreated() override;
  void onEnabled() override;
  void onUpdate() override;
};

std::span<const char* const> enumNames(Vexa_UIModificationUpgrade::UpgradeClass);
