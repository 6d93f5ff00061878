#pragma once
// The one place where money changes hands: coins and diamonds in the preferences store, one
// event after every change, and the listings of what the player owns.
#include "engine/core/Event.h"

#include <functional>
#include <string>
#include <vector>

class Vexa_API {
 public:
  using onPlayerCoinsChanged = std::function<void()>;
  static eng::Event<> OnPlayerCoinsChanged;

  static int GetCurrency();
  static int GetDiamond();
  static void ConsumeCurrency(int consume);
  static void AddCurrency(int add);
  static void ConsumeDiamond(int consume);
  static void AddDiamond(int add);

  static std::vector<std::string> GetUnlockedVehicles();
  static std::vector<std::string> GetUnlockedPaints();
  static std::vector<std::string> GetUnlockedWheels();

 private:
  static void store(const char* key, int value);
};
