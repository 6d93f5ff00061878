/*
 * Loads the body colour each time the component is enabled and paints one material slot with a
 * darkened copy. New colours take the same path through show() and are then stored undarkened.
 */
#include "upgrades/Vexa_VehicleUpgrade_Paint.h"

#include "engine/core/Log.h"
#include "profile/TypedPrefs.h"
#include "upgrades/CarKeys.h"

void Vexa_VehicleUpgrade_Paint::describeFields(eng::FieldList<Vexa_VehicleUpgrade_Paint>& f) {
  f.add("bodyRenderer", &Vexa_VehicleUpgrade_Paint::bodyRenderer)
      .add("index", &Vexa_VehicleUpgrade_Paint::index)
      .add("color", &Vexa_VehicleUpgrade_Paint::color);
}

std::string Vexa_VehicleUpgrade_Paint::key() const { return upgrades::carKey(gameObject(), "BodyColor"); }

void Vexa_VehicleUpgrade_Paint::onEnabled() {
  // Replaces any colour the template gave, falling back to the default grey when none is stored.
  color = TypedPrefs::LoadColor(key(), kDefaultColor);
  show(color);
}

void Vexa_VehicleUpgrade_Paint::show(const glm::vec4& chosen) {
  eng::MeshRenderer* renderer = bodyRenderer.get();
  if (!renderer) return;
  // Logged once per component, since show() runs again on every enabling and repaint.
  if (index < 0 || static_cast<std::size_t>(index) >= renderer->materialCount()) {
    if (!warnedSlot_)
      eng::log::errorf("Vexa_VehicleUpgrade_Paint on \"{}\": index {} names no material slot of \"{}\" ({} slots)",
                       gameObject().path(), index, renderer->gameObject().path(), renderer->materialCount());
    warnedSlot_ = true;
    return;
  }
  // The default grey 0.5 shows as 0.35. Storing this result instead of the chosen colour would
  // darken the body again at each load.
  renderer->material(static_cast<std::size_t>(index))->color = chosen * kBodyShade;
}

void Vexa_VehicleUpgrade_Paint::UpdatePaint(const glm::vec4& newColor) {
  show(newColor);
  TypedPrefs::StoreColor(key(), newColor);
}
