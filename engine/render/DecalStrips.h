#pragma once
// Ribbons laid on surfaces (tyre marks, trails), in world space. The owner draws strips by
// key, like pens: extend(key, point) continues that strip to a new point, lift(key) ends it,
// so the next point starts a new run. Each segment stays for `holdTime` seconds of game time
// and then fades out over `fadeTime`.
//
// All strips share one ring of segments, capped by maxSegments and by the quality level's
// maxDecalSegments; when it is full the oldest segment makes room. The oldest `ringFade` share
// of a full ring is faded already, so marks thin out behind the car instead of vanishing in
// pieces. The renderer draws every strip set of the scene in one draw.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace eng {

class DecalStrips : public Component {
 public:
  int maxSegments = 2000;
  float holdTime = 30.0f;    // seconds a segment stays at full strength
  float fadeTime = 10.0f;    // seconds it then takes to fade out
  float ringFade = 0.2f;     // share of a full ring, oldest first, that is already fading
  float minSegmentLength = 0.25f;  // metres: nearer points only move the strip's end
  float maxSegmentLength = 3.0f;   // metres: a longer jump (a car put back on the track) breaks the strip
  float surfaceOffset = 0.02f;  // metres above the surface, so the ribbon never flickers into it
  glm::vec4 color{0.04f, 0.04f, 0.04f, 0.7f};  // as seen on screen; alpha is full strength

  struct Point {
    glm::vec3 position{0.0f};   // on the surface
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float width = 0.25f;        // metres across
    float strength = 1.0f;      // 0 to 1, times the colour's alpha
  };
  struct Segment {
    glm::vec3 from{0.0f}, to{0.0f};          // centre line, lifted off the surface
    glm::vec3 fromSide{0.0f}, toSide{0.0f};  // half the width, across the strip
    float fromStrength = 1, toStrength = 1;
    double born = 0;                         // game time it was laid
    std::uint64_t serial = 0;                // 0 for the first segment ever laid
  };

  static void describeFields(FieldList<DecalStrips>& f);

  void extend(int key, const Point& point);
  void lift(int key);
  void clear();

  // The cap in force: the smaller of maxSegments and the quality level's.
  int capacity() const;
  const std::vector<Segment>& segments() const { return ring_; }  // in no particular order
  std::size_t segmentCount() const { return ring_.size(); }
  // 0 to 1 at game time now, the colour's alpha included: 0 once it has faded out.
  float opacityOf(const Segment& segment, float strength, double now) const;

 private:
  struct Pen {
    int key = 0;
    bool down = false;   // lifted pens stay in the list, ready for the next stroke
    Point last;          // the last point laid down
    glm::vec3 side{0.0f};  // its half-width across, kept so joined segments share an edge
    bool hasSide = false;
  };
  Pen* penFor(int key);
  void startStroke(Pen& pen, const Point& point);
  void lay(Pen& pen, const Point& point, std::size_t capacity);
  void fitToCapacity(std::size_t capacity);
  double now() const;

  // A few pens (one a wheel), looked up by walking them: cheaper than hashing every frame.
  std::vector<Pen> pens_;
  std::size_t fittedTo_ = 0;  // the cap the ring was last fitted to
  std::vector<Segment> ring_;
  std::size_t next_ = 0;  // where the next segment goes once the ring is full
  std::uint64_t laid_ = 0;
};

}  // namespace eng
