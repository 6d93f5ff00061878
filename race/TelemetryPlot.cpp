/*
 * Turns a race trace into quads on a UI element. The draw call lays out margins from the font
 * size, fits axes to the trace, then adds drift bands, grid, star targets, the two curves and the
 * legend in that order, so later parts lie over earlier ones. The painter hides the drawing
 * context behind rectangles, lines and text, and the axes turn seconds, points and km/h into
 * positions. Nothing is kept between calls.
 */
#include "race/TelemetryPlot.h"

#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/TextLayout.h"
#include "ui/NumberText.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace {

using eng::TextAlignment;
using eng::UiRect;

constexpr glm::vec4 kPlotArea{0.07f, 0.09f, 0.15f, 1.0f};
constexpr glm::vec4 kGrid{0.2f, 0.23f, 0.31f, 1.0f};
constexpr glm::vec4 kFigures{0.68f, 0.74f, 0.84f, 1.0f};
constexpr glm::vec4 kSpeed{0.3f, 0.75f, 1.0f, 1.0f};
constexpr glm::vec4 kScore{1.0f, 0.6f, 0.12f, 1.0f};
constexpr glm::vec4 kTarget{1.0f, 0.82f, 0.2f, 1.0f};
// The drift colours are translucent because their bands fill the plot's whole height.
constexpr glm::vec4 kDriftPaid{0.25f, 0.85f, 0.45f, 0.22f};
constexpr glm::vec4 kDriftLost{0.95f, 0.3f, 0.25f, 0.3f};

class Painter {
 public:
  Painter(eng::UiDrawContext& context, const eng::UiFrame& frame) : context_(context), frame_(frame) {}

  void rect(const UiRect& r, glm::vec4 colour) { context_.addRect(frame_, r, {0, 0}, {1, 1}, colour, nullptr); }

  // Builds a quad by moving both ends half the width sideways. From (0,0) to (10,0) at width 2 the
  // offset is (0,1), so the quad spans y from -1 to 1. A segment of almost no length is skipped,
  // as its direction would need a division by zero.
  void line(glm::vec2 a, glm::vec2 b, float width, glm::vec4 colour) {
    glm::vec2 along = b - a;
    float length = glm::length(along);
    if (length <= 1e-4f) return;
    glm::vec2 n = glm::vec2(-along.y, along.x) / length * (width * 0.5f);
    const glm::vec2 corners[4] = {a + n, b + n, b - n, a - n};
    const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    context_.addPolygon(frame_, corners, uv, colour, nullptr);
  }

  // Dash and gap are equally long, and the last dash is cut at the end: length 15 with dash 6
  // gives 0 to 6 and 12 to 15.
  void dashedLine(glm::vec2 a, glm::vec2 b, float width, float dash, glm::vec4 colour) {
    float length = glm::length(b - a);
    if (length <= 0) return;
    glm::vec2 unit = (b - a) / length;
    for (float at = 0; at < length; at += dash * 2) line(a + unit * at, a + unit * std::min(at + dash, length), width, colour);
  }

  // In the element's units.
  float textWidth(const std::string& s, float size) const {
    eng::UiFont* font = eng::UiFont::forStyle(eng::FontStyle::Normal);
    float scale = context_.canvasScale();
    if (!font || scale <= 0) return 0;
    // Measured at the same whole pixel size that text() draws with, then scaled back, so the
    // legend's spacing fits what is drawn. Size 12.4 at scale 1.5 is 18.6, measured at 19 pixels.
    float pixels = float(std::max(1, int(std::lround(size * scale))));
    return eng::TextLayout::lineWidth(eng::TextLayout::decodeUtf8(s), *font, pixels) / scale;
  }

  void text(const std::string& s, const UiRect& box, TextAlignment alignment, float size, glm::vec4 colour) {
    eng::UiFont* font = eng::UiFont::forStyle(eng::FontStyle::Normal);
    if (!font || s.empty()) return;
    eng::GlyphAtlas& atlas = eng::GlyphAtlas::shared();
    float scale = context_.canvasScale();
    eng::TextStyle style{font, std::max(1, int(std::lround(size * scale))), scale, alignment, false, 1.0f};
    eng::LaidText laid;
    // As a label does: a second pass when the atlas grew under the first.
    for (int pass = 0; pass < 2; ++pass) {
      // A changed generation means the glyph positions in the atlas may no longer hold for this
      // layout, so the text is laid out again.
      std::uint64_t before = atlas.generation();
      laid = eng::TextLayout::layout(s, style, box, atlas);
      if (atlas.generation() == before) break;
    }
    for (const eng::LaidGlyph& g : laid.glyphs) context_.addRect(frame_, g.rect, g.uvMin, g.uvMax, colour, atlas.image());
  }

 private:
  eng::UiDrawContext& context_;
  const eng::UiFrame& frame_;
};

// Maps race time and the two scales onto the plot area.
struct Axes {
  UiRect area;
  float seconds = 1;
  TelemetryPlot::Scale score, speed;
  float x(float t) const { return area.min.x + area.size().x * std::clamp(t / seconds, 0.0f, 1.0f); }
  float yScore(float points) const { return area.min.y + area.size().y * std::clamp(points / score.top, 0.0f, 1.0f); }
  float ySpeed(float kmh) const { return area.min.y + area.size().y * std::clamp(kmh / speed.top, 0.0f, 1.0f); }
};

float raceScore(const TelemetryRow& row) { return row.bankedPoints + row.pendingPoints; }

// The floors of 50 km/h and one second keep a very short or slow race readable. The third target
// is the highest, so starting from it keeps all three target lines inside the plot. Drift ends are
// looked at too, since one may lie after the last row. The 5 percent of headroom keeps the curves'
// peaks off the top edge.
Axes axesFor(const RaceTrace& trace, const UiRect& area) {
  Axes axes;
  axes.area = area;
  float topScore = trace.targets[2], topSpeed = 50, lastTime = 1;
  for (const TelemetryRow& row : trace.rows) {
    topScore = std::max(topScore, raceScore(row));
    topSpeed = std::max(topSpeed, row.speed);
    lastTime = std::max(lastTime, row.time);
  }
  for (const DriftRecord& d : trace.drifts) lastTime = std::max(lastTime, d.endTime);
  axes.seconds = lastTime;
  axes.score = TelemetryPlot::niceScale(topScore * 1.05f, 5);
  axes.speed = TelemetryPlot::niceScale(topSpeed * 1.05f, 5);
  return axes;
}

void drawGrid(Painter& p, const Axes& a, float font) {
  const UiRect& r = a.area;
  // The small tolerance keeps the top label when repeated adding of the step lands just above the
  // top.
  for (float v = 0; v <= a.score.top + a.score.step * 0.01f; v += a.score.step) {
    float y = a.yScore(v);
    p.line({r.min.x, y}, {r.max.x, y}, 1.0f, kGrid);
    p.text(drift::formatF0(v), {{r.min.x - font * 5.0f, y - font}, {r.min.x - font * 0.4f, y + font}},
           TextAlignment::MiddleRight, font, kScore);
  }
  // Only labels here: the horizontal lines belong to the score scale, whose steps generally fall
  // at other heights.
  for (float v = 0; v <= a.speed.top + a.speed.step * 0.01f; v += a.speed.step) {
    float y = a.ySpeed(v);
    p.text(drift::formatF0(v), {{r.max.x + font * 0.4f, y - font}, {r.max.x + font * 5.0f, y + font}},
           TextAlignment::MiddleLeft, font, kSpeed);
  }
  // Only the step is used; the axis itself ends at the last recorded time. For 95 seconds the step
  // is 20, giving labels from 0 to 80.
  TelemetryPlot::Scale time = TelemetryPlot::niceScale(a.seconds, 8);
  for (float t = 0; t <= a.seconds + 1e-3f; t += time.step) {
    float x = a.x(t);
    p.line({x, r.min.y}, {x, r.max.y}, 1.0f, kGrid);
    p.text(fmt::format("{} s", drift::formatF0(t)), {{x - font * 3, r.min.y - font * 2.0f}, {x + font * 3, r.min.y - font * 0.2f}},
           TextAlignment::MiddleCenter, font, kFigures);
  }
}

void drawDrifts(Painter& p, const Axes& a, const RaceTrace& trace) {
  for (const DriftRecord& d : trace.drifts) {
    // At least two units wide, so a very short drift still shows.
    float x0 = a.x(d.startTime), x1 = std::max(a.x(d.endTime), x0 + 2.0f);
    p.rect({{x0, a.area.min.y}, {x1, a.area.max.y}}, d.paid() ? kDriftPaid : kDriftLost);
  }
}

void drawTargets(Painter& p, const Axes& a, const RaceTrace& trace, float font) {
  static const char* const kStars[] = {"★", "★★", "★★★"};
  for (int i = 0; i < 3; ++i) {
    float y = a.yScore(trace.targets[std::size_t(i)]);
    p.dashedLine({a.area.min.x, y}, {a.area.max.x, y}, 2.0f, font * 0.6f, kTarget);
    p.text(fmt::format("{} {}", kStars[i], drift::formatF0(trace.targets[std::size_t(i)])),
           {{a.area.min.x + font * 0.5f, y + font * 0.1f}, {a.area.min.x + font * 12, y + font * 1.4f}},
           TextAlignment::LowerLeft, font, kTarget);
  }
}

// Thinned to about one point per unit of the plot's width; every row when there are fewer.
template <class Value>
void drawCurve(Painter& p, const Axes& a, const RaceTrace& trace, Value value, float width, glm::vec4 colour) {
  const auto& rows = trace.rows;
  // With 9000 rows on a plot 800 units wide the stride is 11, giving 819 points. The inner maximum
  // avoids dividing by zero on a plot narrower than one unit.
  std::size_t stride = std::max<std::size_t>(1, rows.size() / std::max<std::size_t>(1, std::size_t(a.area.size().x)));
  glm::vec2 previous{};
  bool first = true;
  for (std::size_t i = 0; i < rows.size(); i += stride) {
    std::size_t index = std::min(i, rows.size() - 1);
    glm::vec2 point{a.x(rows[index].time), value(a, rows[index])};
    if (!first) p.line(previous, point, width, colour);
    previous = point;
    first = false;
  }
}

void drawLegend(Painter& p, const UiRect& r, float font) {
  struct Entry {
    const char* text;
    glm::vec4 colour;
  };
  // The drift swatches use the bands' colours at a higher opacity, as the bands' own would be
  // faint at this size.
  const Entry entries[] = {{"speed (km/h, right)", kSpeed},
                           {"score (left)", kScore},
                           {"star targets", kTarget},
                           {"drift paid", glm::vec4(glm::vec3(kDriftPaid), 0.8f)},
                           {"drift thrown away", glm::vec4(glm::vec3(kDriftLost), 0.8f)}};
  // Each entry as wide as its words, the room left over shared out between them.
  float widths[std::size(entries)];
  float used = 0;
  for (std::size_t i = 0; i < std::size(entries); ++i) {
    widths[i] = font * 1.8f + p.textWidth(entries[i].text, font);
    used += widths[i];
  }
  // Five entries have four gaps: 800 units with 600 used leaves 50 for each. The gap is never less
  // than the font size, so entries stay apart on a narrow plot.
  float gap = std::max(font, (r.size().x - used) / float(std::size(entries) - 1));
  float x = r.min.x;
  float y = r.max.y + font * 0.9f;
  for (std::size_t i = 0; i < std::size(entries); ++i) {
    const Entry& e = entries[i];
    p.rect({{x, y - font * 0.3f}, {x + font * 1.4f, y + font * 0.3f}}, e.colour);
    p.text(e.text, {{x + font * 1.8f, y - font}, {x + widths[i] + font, y + font}}, TextAlignment::MiddleLeft, font,
           kFigures);
    x += widths[i] + gap;
  }
}

}  // namespace

// Picks the first step of 1, 2, 5 or 10 times a power of ten that is no smaller than highest /
// ticks, then rounds the top up to a whole number of steps. For 1050 and 5 ticks the rough step is
// 210, so the step is 500 and the top 1500. The lower bound on highest keeps the logarithm defined
// for zero.
TelemetryPlot::Scale TelemetryPlot::niceScale(float highest, int ticks) {
  highest = std::max(highest, 1e-3f);
  float rough = highest / float(std::max(ticks, 1));
  float power = std::pow(10.0f, std::floor(std::log10(rough)));
  float step = power;
  for (float m : {1.0f, 2.0f, 5.0f, 10.0f})
    if (m * power >= rough) {
      step = m * power;
      break;
    }
  // The small subtraction stops float error from adding a step when highest is already a multiple
  // of it.
  return {std::ceil(highest / step - 1e-4f) * step, step};
}

void TelemetryPlot::draw(const RaceTrace& trace, eng::UiDrawContext& context, const eng::UiFrame& frame) {
  Painter p(context, frame);
  const UiRect& r = frame.rect;
  // Five percent of the height within limits, so 400 units give a font of 20. The margins are
  // multiples of it, leaving room for the score labels on the left, speed on the right, times
  // below and the legend above.
  float font = std::clamp(r.size().y * 0.05f, 12.0f, 26.0f);
  p.rect(r, kBackground);
  UiRect area{{r.min.x + font * 5.5f, r.min.y + font * 2.4f}, {r.max.x - font * 4.5f, r.max.y - font * 2.2f}};
  // An element too small for its margins shows just its background.
  if (area.size().x <= 0 || area.size().y <= 0) return;
  p.rect(area, kPlotArea);
  if (trace.rows.empty()) {
    p.text("No telemetry: the race has not run yet", area, TextAlignment::MiddleCenter, font * 1.2f, kFigures);
    return;
  }
  Axes axes = axesFor(trace, area);
  drawDrifts(p, axes, trace);
  drawGrid(p, axes, font);
  drawTargets(p, axes, trace, font);
  drawCurve(p, axes, trace, [](const Axes& a, const TelemetryRow& row) { return a.ySpeed(row.speed); }, 2.0f, kSpeed);
  drawCurve(p, axes, trace, [](const Axes& a, const TelemetryRow& row) { return a.yScore(raceScore(row)); }, 3.0f, kScore);
  drawLegend(p, area, font);
}
