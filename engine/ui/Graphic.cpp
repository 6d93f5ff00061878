/*
 * Keeps a fade as two colours, a start time and a duration, from which tint() interpolates;
 * crossFadeColor replaces all four.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Engine.h"

namespace eng {

double Graphic::fadeClock() { return Engine::exists() ? Engine::get().time().realTime() : 0.0; }

void Graphic::crossFadeColor(glm::vec4 target, float durationSeconds) {
  if (target == fadeTo_ && fadeElapsed() < fadeDuration_) return;  // already heading there
  // Read before the other fields change, while tint() still describes the old fade, so an
  // interrupted fade continues from the colour on show.
  fadeFrom_ = tint();
  fadeTo_ = target;
  fadeStartedAt_ = fadeClock();
  fadeDuration_ = durationSeconds;
}

glm::vec4 Graphic::tint() const {
  // An instant fade skips the division by its duration.
  if (fadeDuration_ <= 0) return fadeTo_;
  const double t = fadeElapsed() / fadeDuration_;
  return t >= 1.0 ? fadeTo_ : glm::mix(fadeFrom_, fadeTo_, float(std::max(t, 0.0)));
}

}  // namespace eng
