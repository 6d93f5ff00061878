#pragma once
// The buyable cars in showroom order; an entry's index is what "SelectedPlayerCarIndex" holds.
#include "engine/core/Assets.h"
#include "engine/core/Fields.h"

#include <memory>
#include <vector>

class Vexa_PlayerCars {
 public:
  struct SelectablePlayerCars {
    std::shared_ptr<eng::Template> car;  // its name is the car's identity in the "Owned" key
    int price = 0;
    int diamond = 0;
    static void describeFields(eng::FieldList<SelectablePlayerCars>& f);
  };

  static const Vexa_PlayerCars* Instance();
  static std::shared_ptr<Vexa_PlayerCars> loadAsset(eng::Assets& assets, const std::string& name);

  std::vector<SelectablePlayerCars> playerCars;

  static void describeFields(eng::FieldList<Vexa_PlayerCars>& f);
};
