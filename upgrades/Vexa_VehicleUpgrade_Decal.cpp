/*
 * Restores a decal slot's stored choice when the slot is created, then shows and stores each new
 * one. The decal manager above the slot supplies the materials, so without it nothing is restored.
 * The choice travels in lastSelected: whoever calls UpdateDecal sets that field first, because it
 * is what gets stored, not the material.
 */
#include "upgrades/Vexa_VehicleUpgrade_Decal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"
#include "engine/render/MeshRenderer.h"
#include "upgrades/Vexa_VehicleUpgrade_DecalManager.h"

std::string Vexa_VehicleUpgrade_Decal::key() const {
  // Before onCreated has cached the key, it is built afresh on each call.
  return key_.empty() ? upgrades::carKey(gameObject(), gameObject().name) : key_;
}
eng::MeshRenderer* Vexa_VehicleUpgrade_Decal::renderer() const { return decal_.get(); }
Vexa_VehicleUpgrade_DecalManager* Vexa_VehicleUpgrade_Decal::decalManager() const { return decalManager_.get(); }

void Vexa_VehicleUpgrade_Decal::onCreated() {
  decal_.reset(gameObject().getComponentInChildren<eng::MeshRenderer>());
  decalManager_.reset(gameObject().getComponentInParent<Vexa_VehicleUpgrade_DecalManager>(true));
  key_ = upgrades::carKey(gameObject(), gameObject().name);
  lastSelected = eng::activePrefs().getInt(key_, -1);
  Vexa_VehicleUpgrade_DecalManager* manager = decalManager_.get();
  if (!manager) {
    eng::log::errorf("Vexa_VehicleUpgrade_Decal on \"{}\" has no Vexa_VehicleUpgrade_DecalManager on its object or "
                     "above it; the slot keeps its look",
                     gameObject().path());
    return;
  }
  if (lastSelected == -1) {
    show(manager->nullMaterial);
    return;
  }
  int count = static_cast<int>(manager->materials.size());
  // −1 was handled above, so this catches other negatives and indexes past the list. The stored
  // value stays as it was and the renderer is not touched.
  if (lastSelected < 0 || lastSelected >= count) {
    badIndex_.report(key_, lastSelected, count, "decal material");
    lastSelected = -1;
    return;
  }
  UpdateDecal(manager->materials[static_cast<std::size_t>(lastSelected)]);
}

void Vexa_VehicleUpgrade_Decal::show(const eng::Material& material) {
  // Replaces the renderer's whole material list with this single entry.
  if (eng::MeshRenderer* renderer = decal_.get()) renderer->materials.assign(1, material);
}

void Vexa_VehicleUpgrade_Decal::UpdateDecal(const eng::Material& material) {
  show(material);
  eng::activePrefs().setInt(key(), lastSelected);
}

void Vexa_VehicleUpgrade_Decal::ClearDecal() {
  // Stored before the manager is looked up, so the slot is recorded as empty even when there is no
  // empty-slot material to show.
  eng::activePrefs().setInt(key(), -1);
  if (auto* manager = decalManager_.get()) show(manager->nullMaterial);
}
