/*
 * Lists the car's spoilers once at creation, then switches their objects so that at most the
 * chosen one is active. Enabling the car applies the stored choice, and Upgrade applies and stores
 * a new one. Both rely on positions in spoiler_, so the list has to be filled before either runs
 * and keep its order afterwards.
 */
#include "upgrades/Vexa_VehicleUpgrade_SpoilerManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"
#include "upgrades/Vexa_VehicleUpgrade_Spoiler.h"

void Vexa_VehicleUpgrade_SpoilerManager::describeFields(eng::FieldList<Vexa_VehicleUpgrade_SpoilerManager>& f) {
  f.add("paintSpoilers", &Vexa_VehicleUpgrade_SpoilerManager::paintSpoilers);
}

std::string Vexa_VehicleUpgrade_SpoilerManager::key() const { return upgrades::carKey(gameObject(), "SelectedSpoiler"); }

void Vexa_VehicleUpgrade_SpoilerManager::onCreated() {
  spoiler_.clear();
  // Hidden spoilers must be included, because show() deactivates all but one; leaving them out
  // would shift the indexes.
  for (auto* s : gameObject().getComponentsInChildren<Vexa_VehicleUpgrade_Spoiler>(true)) spoiler_.emplace_back(s);
}

// Skips references that no longer resolve, so a position in this result can differ from the shop's
// index; spoiler_ itself keeps the gaps.
std::vector<Vexa_VehicleUpgrade_Spoiler*> Vexa_VehicleUpgrade_SpoilerManager::spoilers() const {
  std::vector<Vexa_VehicleUpgrade_Spoiler*> live;
  for (auto& s : spoiler_)
    if (s) live.push_back(s.get());
  return live;
}

void Vexa_VehicleUpgrade_SpoilerManager::onEnabled() { CheckUpgrades(); }

void Vexa_VehicleUpgrade_SpoilerManager::show(int index) {
  // Everything is hidden first, so a change of choice cannot leave two spoilers showing; −1 then
  // stops at the next test with none shown.
  for (auto& s : spoiler_)
    if (s) s->gameObject().setActive(false);
  if (index < 0 || index >= static_cast<int>(spoiler_.size())) return;
  if (auto* chosen = spoiler_[static_cast<std::size_t>(index)].get()) chosen->gameObject().setActive(true);
}

void Vexa_VehicleUpgrade_SpoilerManager::CheckUpgrades() {
  std::string storedKey = key();
  int stored = eng::activePrefs().getInt(storedKey, -1);
  // With 3 spoilers, a stored 5 is reported and treated as −1 for this session, while the store
  // still holds 5.
  if (stored != -1 && (stored < 0 || stored >= static_cast<int>(spoiler_.size()))) {
    badIndex_.report(storedKey, stored, static_cast<int>(spoiler_.size()), "spoiler");
    selectedIndex_ = -1;
    show(-1);
    return;
  }
  selectedIndex_ = stored;
  show(selectedIndex_);
}

void Vexa_VehicleUpgrade_SpoilerManager::Upgrade(int index) {
  // The check precedes every change, so a refused index leaves the fitted spoiler showing.
  if (index != -1 && (index < 0 || index >= static_cast<int>(spoiler_.size()))) {
    eng::log::errorf("Vexa_VehicleUpgrade_SpoilerManager on \"{}\": spoiler {} does not exist ({} spoilers); nothing "
                     "is fitted",
                     gameObject().path(), index, spoiler_.size());
    return;
  }
  selectedIndex_ = index;
  show(index);
  eng::activePrefs().setInt(key(), selectedIndex_);
}

void Vexa_VehicleUpgrade_SpoilerManager::Paint(const glm::vec4& color) {
  // Hidden spoilers are painted too; those with index −1 ignore the call.
  for (auto* s : spoilers()) s->UpdatePaint(color);
}
