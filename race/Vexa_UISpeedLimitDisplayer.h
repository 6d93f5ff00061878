#pragma once
// The speed gauge of no-drift zones: while the race's minimum scoring speed differs from the
// scene's own, it shows the car's speed, the zone's minimum and a bar that fills, red to
// amber below that minimum and green at it. Sits inside the in-race page, so it
// is enabled only once the race car exists.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/ui/ColorBlock.h"
#include "ui/ShownFigure.h"

namespace eng {
class Label;
class Slider;
}  // namespace eng
class Vexa_PlayerManager;

class Vexa_UISpeedLimitDisplayer : public eng::Component {
 public:
  eng::Ref<Vexa_PlayerManager> player;
  eng::Ref<eng::GameObject> content;
  eng::Ref<eng::Slider> speedLimitSlider;
  eng::Ref<eng::Label> currentSpeedText;
  eng::Ref<eng::Label> targetSpeedText;
  eng::ColorBlock colorb;
  float targetSpeed = 0;  // km/h

  static void describeFields(eng::FieldList<Vexa_UISpeedLimitDisplayer>& f);

  void CloseInfo();
  // The bar's colour for a fill (car speed over the zone's minimum, 0..1).
  static glm::vec4 barColour(float fill);

  void onEnabled() override;
  void onUpdate() override;

 private:
  void tintBar(float fill);

  drift::ShownFigure<double> shownSpeed_;  // keyed on the whole km/h the label shows
  drift::ShownFigure<float> shownTarget_;
};
