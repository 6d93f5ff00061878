#pragma once
// Keeps a label standing in the world turned the way the main camera looks, so it always
// reads face-on.
#include "engine/core/Component.h"

class Vexa_TextToCameraRotation : public eng::Component {
 public:
  void onUpdate() override;
};
