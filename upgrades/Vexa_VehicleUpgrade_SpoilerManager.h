#pragma once
// Shows at most one of the car's spoilers: the one stored under car root name +
// "SelectedSpoiler" (−1, the default, none). The spoilers are every spoiler component below
// the manager, active or not, in hierarchy order; a spoiler's place in that order is its
// index in the shop. A stored index that names no spoiler leaves them all hidden and is
// logged once, never written back.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "upgrades/CarKeys.h"

#include <glm/vec4.hpp>

#include <string>
#include <vector>

class Vexa_VehicleUpgrade_Spoiler;

class Vexa_VehicleUpgrade_SpoilerManager : public eng::Component {
 public:
  bool paintSpoilers = true;  // whether the shop's paint action paints the spoilers at once

  static void describeFields(eng::FieldList<Vexa_VehicleUpgrade_SpoilerManager>& f);

  void CheckUpgrades();
  // Fits spoiler `index` (−1 none) and stores the choice. An index that names no spoiler is
  // refused with a logged error: nothing changes and nothing is stored.
  void Upgrade(int index);
  // UpdatePaint on every spoiler, shown or hidden.
  void Paint(const glm::vec4& color);

  int selectedIndex() const { return selectedIndex_; }
  std::vector<Vexa_VehicleUpgrade_Spoiler*> spoilers() const;
  std::string key() const;

  void onCreated() override;
  void onEnabled() override;

 private:
  void show(int index);
  std::vector<eng::Ref<Vexa_VehicleUpgrade_Spoiler>> spoiler_;
  int selectedIndex_ = -1;
  upgrades::BadIndexLog badIndex_;
};
