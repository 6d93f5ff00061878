/*
 * Writes the latest race's telemetry as a CSV file, a plotted picture, or both. The two outputs
 * are independent: a failed CSV does not prevent the plot, and the reasons for both are gathered
 * in one text.
 */
#include "app/TelemetryFiles.h"

#include "app/GameSystems.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiLayout.h"
#include "race/RaceTelemetry.h"
#include "race/TelemetryPlot.h"

namespace drift {
namespace {

bool writePlot(const RaceTrace& trace, const std::string& path, GameSystems& systems,
               const std::function<bool()>& openRenderer, std::string& error) {
  // The renderer is opened only when a plot is wanted and none exists. A callback that returns
  // true must have given systems its renderer, as it is used below without another check.
  if (!systems.renderer() && !openRenderer()) {
    error = "no renderer could be opened";
    return false;
  }
  const glm::ivec2 size(kTelemetryPlotWidth, kTelemetryPlotHeight);
  eng::UiFrame frame = eng::UiLayout::canvasFrame(glm::vec2(size), 1.0f);
  eng::UiDrawList list;
  // Drawn twice: the first pass puts every glyph into the shared atlas, which may grow (and
  // move the glyphs) while it does; the second then places them where they stay.
  for (int pass = 0; pass < 2; ++pass) {
    list.clear();
    eng::UiDrawContext context(list, float(size.y), 1.0f);
    TelemetryPlot::draw(trace, context, frame);
  }
  if (!systems.renderer()->renderUiPicture({&list}, size, TelemetryPlot::kBackground, path)) {
    error = "the picture could not be drawn or written (see the log)";
    return false;
  }
  return true;
}

}  // namespace

bool writeTelemetryFiles(const TelemetryFiles& files, GameSystems& systems, const std::function<bool()>& openRenderer,
                         std::string& errors) {
  // With no race run, this reports failure even when neither file was asked for.
  std::shared_ptr<const RaceTrace> trace = RaceTelemetry::latest();
  if (!trace) {
    errors = "no race was run, so there is no telemetry to write";
    return false;
  }
  bool ok = true;
  std::string error;
  if (!files.csv.empty() && !RaceTelemetry::writeCsv(*trace, files.csv, error)) {
    errors += "telemetry: " + error + "\n";
    ok = false;
  }
  if (!files.plot.empty() && !writePlot(*trace, files.plot, systems, openRenderer, error)) {
    errors += "telemetry plot " + files.plot + ": " + error + "\n";
    ok = false;
  }
  // Each reason ends in a newline to separate it from the next; the last one is dropped for the
  // caller.
  if (!errors.empty() && errors.back() == '\n') errors.pop_back();
  return ok;
}

}  // namespace drift
