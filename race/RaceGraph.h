#pragma once
// The race's graph on a UI element (the details panel of the results page): speed and score
// over the race with the drifts and the star targets, from the race's telemetry.
#include "engine/core/Fields.h"
#include "engine/ui/Graphic.h"

class RaceGraph : public eng::Graphic {
 public:
  RaceGraph() { raycastTarget = false; }
  static void describeFields(eng::FieldList<RaceGraph>& f) { describeGraphicFields(f); }
  void appendQuads(eng::UiDrawContext& context, const eng::UiFrame& frame) override;
};
