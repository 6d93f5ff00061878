#pragma once
// A wheel of the wheels asset in the shop: bought once, it can be fitted to every car. Its
// button shows the price until the wheel is owned, then "UNLOCKED"; a click on an owned wheel
// fits it to the car shown.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <optional>
#include <string>

namespace eng {
class Button;
class Image;
class Label;
}  // namespace eng

class Vexa_UIModificationWheel : public eng::Component {
 public:
  int wheelIndex = 0;
  eng::Ref<eng::Button> button;
  eng::Ref<eng::Label> priceLabel;
  eng::Ref<eng::Image> priceImage;

  static void describeFields(eng::FieldList<Vexa_UIModificationWheel>& f);
  // The entry's price in coins; none for an index the wheels asset does not have.
  std::optional<int> wheelPrice() const;
  std::string ownershipKey() const { return "OwnedWheel" + std::to_string(wheelIndex); }

  void OnClick();

  void onStart() override;
  void onUpdate() override;

 private:
  bool checkIndex();
  bool badIndexLogged_ = false;
};
