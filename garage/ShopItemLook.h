#pragma once
// What a colour, wheel or upgrade item of the shop shows on its button: its price on a badge
// while it can be bought, a word once it is done with. Labels and badges are only touched when
// they change.
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <string>

namespace garage {

inline void showBadge(eng::Image* badge, bool shown) {
  if (badge && badge->enabled() != shown) badge->setEnabled(shown);
}

inline void setLabel(eng::Label* label, const std::string& text) {
  if (label && label->text != text) label->setText(text);
}

// The first label on the item or below it, and the first image on that label's object or above.
inline eng::Label* findPriceLabel(const eng::GameObject& item) { return item.getComponentInChildren<eng::Label>(true); }
inline eng::Image* findPriceBadge(const eng::Label* label) {
  return label ? label->gameObject().getComponentInParent<eng::Image>(true) : nullptr;
}

}  // namespace garage
