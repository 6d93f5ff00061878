/*
 * Exposes the scene-wide lighting values as named fields; viewFillRange alone is bounded, above
 * zero, because the fill's falloff divides by a distance of that kind.
 */
#include "engine/render/RenderSettings.h"

namespace eng {

void RenderSettings::describeFields(FieldList<RenderSettings>& f) {
  f.add("ambientColor", &RenderSettings::ambientColor);
  f.add("viewFillColor", &RenderSettings::viewFillColor);
  f.add("viewFillRange", &RenderSettings::viewFillRange, Range::above(0));
  f.add("fog", &RenderSettings::fog);
  f.add("fogColor", &RenderSettings::fogColor);
  f.add("fogDensity", &RenderSettings::fogDensity);
  f.add("exposure", &RenderSettings::exposure);
}

}  // namespace eng
