#pragma once
// How a ghost looks: the parts a car is drawn with, noted in the car's own space so that a
// recording can keep them, and built again as a see-through copy without any behaviour (no
// body, collider, tag or script), so nothing in a race can touch or count it.
#include "vehicle/InputRecording.h"

#include <glm/glm.hpp>

#include <vector>

namespace eng {
class GameObject;
class Scene;
}  // namespace eng

class GhostLook {
 public:
  // Of the tint, this share goes into each part's own colour: enough to read as a ghost, little
  // enough that the run's paint and kit still show.
  static constexpr float kTintShare = 0.45f;

  // The car's drawn parts as they are now: every enabled mesh renderer under the root whose
  // mesh has an asset name (a built-in shape or a mesh file), with the colours of its slots.
  static std::vector<veh::RecordedPart> capture(const eng::GameObject& carRoot);

  // The parts under a new object "Ghost" on `layer`, each slot's colour mixed with the tint and
  // seen through at the tint's alpha, without textures, glow or shadows. A part whose mesh
  // cannot be had (a name outside the assets, a file gone or broken) is left out, logged once.
  static eng::GameObject& build(eng::Scene& scene, const std::vector<veh::RecordedPart>& parts,
                                const glm::vec4& tint, int layer);
};
