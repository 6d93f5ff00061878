#pragma once
// The look of one material slot: main colour, an optional texture, emitted light, and how
// glossy it is. A value type: each mesh renderer holds its own copies, so
// painting one car never paints another that started from the same material file.
#include "engine/core/Fields.h"
#include "engine/ui/UiTexture.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace eng {

class Material {
 public:
  glm::vec4 color{1.0f};
  // Light given off regardless of lighting, in linear HDR units: values above 1 glow
  // through the bloom pass (headlight lenses, neon tubes, siren domes).
  glm::vec3 emission{0.0f};
  float smoothness = 0.3f;  // 0 matt .. 1 mirror-like highlight
  float metallic = 0.0f;    // tints the highlight with the main colour (car paint, rims)
  bool unlit = false;       // colour as is (UI-like props, sky cards, shadow blobs)
  // A picture multiplied into the main colour over the mesh's texture coordinates (decals,
  // signs, a soft shadow blob); read by the same loader as UI pictures.
  std::shared_ptr<UiTexture> texture;
  // Drawn blended by its alpha (glass, shadow blobs, zone markers). Whether a material blends
  // is part of how it was authored, not of its current colour: a paint job that scales the
  // colour's alpha must not make an opaque car body see-through. Content that gives a colour
  // alpha below 1 without saying otherwise gets blending; opaque materials ignore alpha.
  bool alphaBlend = false;

  bool transparent() const { return alphaBlend; }

  static void describeFields(FieldList<Material>& f);
  // A JSON file of these fields, e.g. "materials/decal_flames.json".
  static std::shared_ptr<Material> loadAsset(Assets& assets, const std::string& name);
  static constexpr bool kLoadsOffMainThread = true;  // a background load's worker may load it
};

// A material in content is either an object of its fields or the name of a material file,
// whose values are copied.
void readField(const json& j, Material& out, const FieldContext& ctx);

}  // namespace eng
