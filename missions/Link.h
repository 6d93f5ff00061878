#pragma once
// A button's outside link: opens the address written on the button's call (the privacy
// policy on the credits panel) through the engine's URL opener.
#include "engine/core/Component.h"

#include <string>

class Link : public eng::Component {
 public:
  void URL_PP(std::string Ru);
};
