#pragma once
// What `--telemetry FILE.csv` and `--telemetry-plot FILE.png` write once a run is over: the
// last race's rows as CSV and its graph as a picture drawn by the renderer (the same drawing
// as the details panel of the results page).
#include <functional>
#include <string>

namespace drift {

class GameSystems;

struct TelemetryFiles {
  std::string csv;
  std::string plot;
  bool wanted() const { return !csv.empty() || !plot.empty(); }
};

// The plot's size in pixels.
inline constexpr int kTelemetryPlotWidth = 1600;
inline constexpr int kTelemetryPlotHeight = 600;

// Writes what is asked for; false with the reasons (one a line) when anything is not written.
// The plot needs the renderer: openRenderer is called when there is none yet.
bool writeTelemetryFiles(const TelemetryFiles& files, GameSystems& systems, const std::function<bool()>& openRenderer,
                         std::string& errors);

}  // namespace drift
