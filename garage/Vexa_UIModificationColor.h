#pragma once
// A paint colour of the shop: bought once, it paints every car. Its button shows the price
// until the colour is owned, then "UNLOCKED"; a click on an owned colour paints the car shown.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <glm/glm.hpp>

#include <span>

namespace eng {
class Image;
class Label;
}  // namespace eng

class Vexa_UIModificationColor : public eng::Component {
 public:
  enum class pickedColor { Orange = 0, Red, Green, Blue, Black, White, Cyan, Magenta, Pink };

  int colorIndex = 0;  // the colour's number in its "OwnedColor" key, taken from _pickedColor
  pickedColor _pickedColor = pickedColor::Orange;
  int colorPrice = 0;  // coins; 0 or less is free
  bool unlocked = false;
  eng::Ref<eng::Label> priceLabel;
  eng::Ref<eng::Image> priceImage;

  static void describeFields(eng::FieldList<Vexa_UIModificationColor>& f);
  // What each colour paints; Orange carries alpha 1.5, passed on as it is.
  static glm::vec4 colorOf(pickedColor color);
  std::string ownershipKey() const;

  void OnClick();

  void onStart() override;
  void onUpdate() override;

 private:
  void buy();
};

std::span<const char* const> enumNames(Vexa_UIModificationColor::pickedColor);
