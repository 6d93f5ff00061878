/*
 * Paints one material slot of a spoiler with the car's stored body colour, on each enabling and
 * whenever a new colour is chosen. The key is the one the body paint uses, so whichever of the two
 * stores last decides what both load next time.
 */
#include "upgrades/Vexa_VehicleUpgrade_Spoiler.h"

#include "engine/core/Log.h"
#include "profile/TypedPrefs.h"
#include "upgrades/CarKeys.h"
#include "upgrades/Vexa_VehicleUpgrade_Paint.h"

void Vexa_VehicleUpgrade_Spoiler::describeFields(eng::FieldList<Vexa_VehicleUpgrade_Spoiler>& f) {
  f.add("bodyRenderer", &Vexa_VehicleUpgrade_Spoiler::bodyRenderer)
      .add("index", &Vexa_VehicleUpgrade_Spoiler::index)
      .add("color", &Vexa_VehicleUpgrade_Spoiler::color);
}

std::string Vexa_VehicleUpgrade_Spoiler::key() const { return upgrades::carKey(gameObject(), "BodyColor"); }

// With no renderer given, the spoiler's own object's renderer is the one it paints.
void Vexa_VehicleUpgrade_Spoiler::onCreated() {
  if (!bodyRenderer) bodyRenderer.reset(gameObject().getComponent<eng::MeshRenderer>());
}

void Vexa_VehicleUpgrade_Spoiler::onEnabled() {
  // Only −1 opts out of painting; `color` then keeps the template's value.
  if (!paintable()) return;
  color = TypedPrefs::LoadColor(key(), Vexa_VehicleUpgrade_Paint::kDefaultColor);
  show(color);
}

void Vexa_VehicleUpgrade_Spoiler::show(const glm::vec4& chosen) {
  eng::MeshRenderer* renderer = bodyRenderer.get();
  if (!renderer) return;
  // The negative test comes first because the cast would turn a negative index into a huge
  // unsigned one.
  if (index < 0 || static_cast<std::size_t>(index) >= renderer->materialCount()) {
    if (!warnedSlot_)
      eng::log::errorf("Vexa_VehicleUpgrade_Spoiler on \"{}\": index {} names no material slot of \"{}\" ({} slots)",
                       gameObject().path(), index, renderer->gameObject().path(), renderer->materialCount());
    warnedSlot_ = true;
    return;
  }
  // Unlike the body, no shade factor is applied: a chosen 0.5 shows as 0.5 here and as 0.35 on the
  // body.
  renderer->material(static_cast<std::size_t>(index))->color = chosen;
}

void Vexa_VehicleUpgrade_Spoiler::UpdatePaint(const glm::vec4& newColor) {
  if (!paintable()) return;
  show(newColor);
  // Reached even when show() found no renderer or slot to paint, so the choice is still kept for
  // the car.
  TypedPrefs::StoreColor(key(), newColor);
}
