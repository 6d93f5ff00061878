#pragma once
// The base of everything a canvas draws (images, labels). Holds the colour content sets, the
// tint a button or slider lays over it, and whether the pointer can hit it.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/UiDrawContext.h"

namespace eng {

class Graphic : public Component {
 public:
  glm::vec4 color{1.0f};
  bool raycastTarget = true;

  // The tint fades on real time, so buttons still answer visibly while the game is paused.
  // It is worked out from the clock when asked for, so a graphic costs nothing per frame.
  void crossFadeColor(glm::vec4 target, float durationSeconds);
  glm::vec4 tint() const;
  glm::vec4 tintTarget() const { return fadeTo_; }
  // A multiplier on alpha a control sets outright (a toggle's checkmark when it is off).
  void setShownAlpha(float alpha) { shownAlpha_ = alpha; }
  float shownAlpha() const { return shownAlpha_; }
  // The colour actually drawn: content colour times tint, before canvas groups.
  glm::vec4 drawnColor() const { return color * tint() * glm::vec4(1, 1, 1, shownAlpha_); }

  // Adds this graphic's quads for its element's frame.
  virtual void appendQuads(UiDrawContext& context, const UiFrame& frame) = 0;

 protected:
  template <class T>
  static void describeGraphicFields(FieldList<T>& f) {
    f.template add<glm::vec4>("color", &T::color).template add<bool>("raycastTarget", &T::raycastTarget);
  }

 private:
  static double fadeClock();
  double fadeElapsed() const { return fadeClock() - fadeStartedAt_; }

  glm::vec4 fadeFrom_{1.0f};
  glm::vec4 fadeTo_{1.0f};
  double fadeStartedAt_ = 0;  // real time
  float fadeDuration_ = 0;
  float shownAlpha_ = 1.0f;
};

}  // namespace eng
