#pragma once
// The graph of a race: speed and score over the race time, each drift shaded (green when it
// paid, red when it was thrown away), the three star targets as lines on the score scale, and
// the figures of both scales. Drawn as UI quads into any element's rectangle, so the details
// panel of the results page and the picture `--telemetry-plot` writes are the same drawing.
#include "engine/ui/UiDrawContext.h"
#include "race/RaceTelemetry.h"

#include <string>

class TelemetryPlot {
 public:
  // The scale of one axis: from 0 to top, with ticks every step.
  struct Scale {
    float top = 1;
    float step = 1;
  };
  // A scale of round steps (1, 2 or 5 times a power of ten) reaching at least `highest`.
  static Scale niceScale(float highest, int ticks);

  // The curves are thinned to about one point per canvas unit of width.
  static void draw(const RaceTrace& trace, eng::UiDrawContext& context, const eng::UiFrame& frame);

  static constexpr glm::vec4 kBackground{0.04f, 0.06f, 0.11f, 1.0f};
};
