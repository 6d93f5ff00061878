#pragma once
// The buyable wheels; an entry's index is the wheel index of "OwnedWheel" and "SelectedWheel".
#include "engine/core/Assets.h"
#include "engine/core/Fields.h"

#include <memory>
#include <vector>

class Vexa_SelectableWheels {
 public:
  struct Wheels {
    std::shared_ptr<eng::Template> wheel;
    int price = 0;
    static void describeFields(eng::FieldList<Wheels>& f);
  };

  static const Vexa_SelectableWheels* Instance();
  static std::shared_ptr<Vexa_SelectableWheels> loadAsset(eng::Assets& assets, const std::string& name);

  std::vector<Wheels> wheels;

  static void describeFields(eng::FieldList<Vexa_SelectableWheels>& f);
};
