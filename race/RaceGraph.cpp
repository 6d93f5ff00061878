/*
 * Draws the latest race's trace into the element's frame, or an empty trace before any race.
 */
#include "race/RaceGraph.h"

#include "race/RaceTelemetry.h"
#include "race/TelemetryPlot.h"

void RaceGraph::appendQuads(eng::UiDrawContext& context, const eng::UiFrame& frame) {
  std::shared_ptr<const RaceTrace> trace = RaceTelemetry::latest();
  TelemetryPlot::draw(trace ? *trace : RaceTrace{}, context, frame);
}
