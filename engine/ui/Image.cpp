/*
 * Turns an image into quads for the draw context, whole or cut down to its filled part.
 * appendQuads drops invisible images, draws simple ones as one rectangle and passes filled ones to
 * the linear or radial path with the amount clamped to 0 to 1. Both paths cut the texture
 * coordinates together with the shape, so a partial fill reveals part of the picture instead of
 * squeezing it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace eng {

std::span<const char* const> enumNames(ImageType) {
  static constexpr std::array<const char*, 2> names{"Simple", "Filled"};
  return names;
}
std::span<const char* const> enumNames(FillMethod) {
  static constexpr std::array<const char*, 3> names{"Horizontal", "Vertical", "Radial360"};
  return names;
}

void Image::describeFields(FieldList<Image>& f) {
  describeGraphicFields(f);
  f.add("texture", &Image::texture)
      .add("imageType", &Image::imageType)
      .add("fillMethod", &Image::fillMethod)
      .add("fillOrigin", &Image::fillOrigin)
      .add("fillAmount", &Image::fillAmount)
      .add("fillClockwise", &Image::fillClockwise);
}

void Image::appendQuads(UiDrawContext& context, const UiFrame& frame) {
  // A see-through image still catches the pointer (a drag area) but has nothing to draw.
  if (drawnColor().a * context.alpha <= 0) return;
  if (imageType == ImageType::Simple) {
    context.addRect(frame, frame.rect, {0, 0}, {1, 1}, drawnColor(), picture());
    return;
  }
  float amount = glm::clamp(fillAmount, 0.0f, 1.0f);
  if (amount <= 0) return;
  if (fillMethod == FillMethod::Radial360)
    appendRadialFill(context, frame, amount);
  else
    appendLinearFill(context, frame, amount);
}

void Image::appendLinearFill(UiDrawContext& context, const UiFrame& frame, float amount) {
  UiRect part = frame.rect;
  // Image rows run top to bottom, so v is 1 at the rectangle's bottom edge.
  glm::vec2 uvMin{0, 0}, uvMax{1, 1};
  glm::vec2 size = frame.rect.size();
  // Any origin other than 1 counts as the near side, left or bottom.
  bool fromFar = fillOrigin == 1;
  if (fillMethod == FillMethod::Horizontal) {
    if (fromFar) {
      part.min.x = part.max.x - size.x * amount;
      // A 200 wide bar filled to 0.25 from the right keeps its last 50 units and shows u from 0.75
      // to 1.
      uvMin.x = 1 - amount;
    } else {
      part.max.x = part.min.x + size.x * amount;
      uvMax.x = amount;
    }
  } else {
    if (fromFar) {
      part.min.y = part.max.y - size.y * amount;
      // The kept part touches the top edge, where v is 0, so v is cut at its far end; filling from
      // the bottom cuts the start instead.
      uvMax.y = amount;
    } else {
      part.max.y = part.min.y + size.y * amount;
      uvMin.y = 1 - amount;
    }
  }
  context.addRect(frame, part, uvMin, uvMax, drawnColor(), picture());
}

static float wrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  // fmod keeps the sign of its input, so -45 stays -45 and needs a full turn added to become 315.
  return wrapped < 0 ? wrapped + 360.0f : wrapped;
}

// Where a ray from the centre at this angle leaves the rectangle.
static glm::vec2 edgePoint(const UiRect& rect, float degrees) {
  glm::vec2 half = rect.size() * 0.5f;
  float radians = glm::radians(degrees);
  glm::vec2 dir{std::cos(radians), std::sin(radians)};
  // A ray nearly parallel to an axis never reaches the sides across that axis; infinity leaves the
  // choice to the other distance.
  float tx = std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : INFINITY;
  float ty = std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : INFINITY;
  return rect.center() + dir * std::min(tx, ty);
}

void Image::appendRadialFill(UiDrawContext& context, const UiFrame& frame, float amount) {
  static constexpr float kStartDegrees[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
  const UiRect& rect = frame.rect;
  // Origins outside 0 to 3 are clamped to the nearest valid side, which keeps the table lookup in
  // bounds.
  float start = kStartDegrees[std::clamp(fillOrigin, 0, 3)];
  float sweep = amount * 360.0f;
  float direction = fillClockwise ? -1.0f : 1.0f;  // y points up, so clockwise lowers the angle

  // The outline of the filled part: its start, every corner the sweep passes, its end.
  std::vector<std::pair<float, glm::vec2>> outline{{0.0f, edgePoint(rect, start)}};
  glm::vec2 corners[4] = {rect.min, {rect.max.x, rect.min.y}, rect.max, {rect.min.x, rect.max.y}};
  for (glm::vec2 corner : corners) {
    glm::vec2 d = corner - rect.center();
    float angle = glm::degrees(std::atan2(d.y, d.x));
    // Degrees travelled from the start in the fill direction. On a square filled clockwise from
    // the bottom, the lower left corner at -135 gives 45 and the lower right at -45 gives 315.
    float progress = wrapDegrees((angle - start) * direction);
    // Strict on both ends, since a corner lying exactly on the start or end is already covered by
    // that edge point. A half fill of that square takes the corners at 45 and 135.
    if (progress > 0 && progress < sweep) outline.push_back({progress, corner});
  }
  // Corners were collected in rectangle order and must follow the sweep, or the wedges would
  // overlap. The start point stays first.
  std::sort(outline.begin() + 1, outline.end(), [](auto& a, auto& b) { return a.first < b.first; });
  outline.push_back({sweep, edgePoint(rect, start + sweep * direction)});

  glm::vec2 size = rect.size();
  auto uvOf = [&](glm::vec2 p) {
    // A rectangle without area would divide by zero, so it samples the middle of the picture.
    glm::vec2 f = size.x > 0 && size.y > 0 ? (p - rect.min) / size : glm::vec2(0.5f);
    return glm::vec2(f.x, 1.0f - f.y);
  };
  glm::vec2 centre = rect.center();
  // Fans out from the centre, one wedge for each pair of neighbouring outline points, so the half
  // fill above makes three.
  for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
    glm::vec2 a = outline[i].second, b = outline[i + 1].second;
    // A wedge is a triangle passed as four points, with its last corner repeated.
    const glm::vec2 points[4] = {centre, a, b, b};
    const glm::vec2 uvs[4] = {uvOf(centre), uvOf(a), uvOf(b), uvOf(b)};
    context.addPolygon(frame, points, uvs, drawnColor(), picture());
  }
}

}  // namespace eng
