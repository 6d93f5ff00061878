#include "engine/ui/Graphic.h"

#include "engine/core/Engine.h"

namespace eng {

void Graphic::crossFadeColor(glm::vec4 target, float durationSeconds) {
  if (target == fadeTo_ && fadeElapsed_ < fadeDuration_) return;  // already heading there
  fadeFrom_ = tint_;
  fadeTo_ = target;
  fadeElapsed_ = 0;
  fadeDuration_ = durationSeconds;
  if (durationSeconds <= 0) tint_ = target;
}

void Graphic::advanceTint(float realSeconds) {
  if (fadeElapsed_ >= fadeDuration_) {
    tint_ = fadeTo_;
    return;
  }
  fadeElapsed_ += realSeconds;
  float t = fadeDuration_ > 0 ? glm::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 1.0f;
  tint_ = glm::mix(fadeFrom_, fadeTo_, t);
}

void Graphic::onUpdate() { advanceTint(Engine::get().time().unscaledDeltaTime()); }

}  // namespace eng
