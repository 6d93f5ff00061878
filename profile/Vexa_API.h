#pragma once
// The one place where money changes hands: coins and diamonds in the preferences store, one
// event after every change, and the listings of what the player owns.
#include "engine/core/Event.h"

namespace eng {
class PrefsBatch;
}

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

  // The same changes as writes in a batch, stored with the batch's other writes (a purchase:
  // the price and the item together). Reads through the batch, so two changes in one batch
  // add up. Commit stores the batch and raises OnPlayerCoinsChanged when it did.
  static void ConsumeCurrency(eng::PrefsBatch& batch, int consume);
  static void AddCurrency(eng::PrefsBatch& batch, int add);
  static void ConsumeDiamond(eng::PrefsBatch& batch, int consume);
  static void AddDiamond(eng::PrefsBatch& batch, int add);
  static bool Commit(eng::PrefsBatch& batch);

  static std::vector<std::string> GetUnlockedVehicles();
  static std::vector<std::string> GetUnlockedPaints();
  static std::vector<std::string> GetUnlockedWheels();

 private:
  static void store(const char* key, int value);
};
