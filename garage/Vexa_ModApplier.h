#pragma once
// A car's access point to its seven upgrade managers, one on every car template next to the
// drift scorer (which reaches it as Vexa_PlayerManager::modApplier()). Each property returns
// its cached manager while that lives; otherwise it looks for the first manager of its type
// on the car's object or below it (inactive objects included), caches what it found (which
// may be none: a car without sirens has no siren manager) and returns it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Vexa_VehicleUpgrade_UpgradeManager;
class Vexa_VehicleUpgrade_PaintManager;
class Vexa_VehicleUpgrade_WheelManager;
class Vexa_VehicleUpgrade_DecalManager;
class Vexa_VehicleUpgrade_SpoilerManager;
class Vexa_VehicleUpgrade_NeonManager;
class Vexa_VehicleUpgrade_SirenManager;

class Vexa_ModApplier : public eng::Component {
 public:
  Vexa_VehicleUpgrade_UpgradeManager* upgradeManager();
  Vexa_VehicleUpgrade_PaintManager* paintManager();
  Vexa_VehicleUpgrade_WheelManager* wheelManager();
  Vexa_VehicleUpgrade_DecalManager* decalManager();
  Vexa_VehicleUpgrade_SpoilerManager* spoilerManager();
  Vexa_VehicleUpgrade_NeonManager* neonManager();
  Vexa_VehicleUpgrade_SirenManager* sirenManager();

  // The showroom shows this car: the upgrade items of the shop now show its levels.
  void onEnabled() override;

 private:
  template <class Manager>
  Manager* cached(eng::Ref<Manager>& cache);

  eng::Ref<Vexa_VehicleUpgrade_UpgradeManager> _upgradeManager;
  eng::Ref<Vexa_VehicleUpgrade_PaintManager> _paintManager;
  eng::Ref<Vexa_VehicleUpgrade_WheelManager> _wheelManager;
  eng::Ref<Vexa_VehicleUpgrade_DecalManager> _decalManager;
  eng::Ref<Vexa_VehicleUpgrade_SpoilerManager> _spoilerManager;
  eng::Ref<Vexa_VehicleUpgrade_NeonManager> _neonManager;
  eng::Ref<Vexa_VehicleUpgrade_SirenManager> _sirenManager;
};
