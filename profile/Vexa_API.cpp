/*
 * Reads and changes the two balances in the active preferences store, either at once or as writes
 * in a caller's batch. A direct change reads the balance, does wrapping arithmetic, writes the
 * result and raises OnPlayerCoinsChanged. A batched one reads and writes through the batch and
 * raises nothing until Commit has stored it. Both paths use the same start balances while a key is
 * absent. The listings of owned items test only whether a key exists, not its value.
 */
#include "profile/Vexa_API.h"

#include "engine/core/PrefsBatch.h"
#include "engine/core/PrefsStore.h"
#include "profile/Vexa_PlayerCars.h"
#include "profile/Vexa_Settings.h"

#include <cstdint>
#include <optional>

eng::Event<> Vexa_API::OnPlayerCoinsChanged;

namespace {
// Balances wrap like 32-bit ints; there is no bound on either side.
int wrappingAdd(int a, int b) { return int(std::uint32_t(a) + std::uint32_t(b)); }
// Nothing here refuses a price above the balance: 5 minus 8 gives -3, and that is what gets
// stored.
int wrappingSubtract(int a, int b) { return int(std::uint32_t(a) - std::uint32_t(b)); }

// Only a fallback for an absent key and not written by a read, so a changed setting still shifts
// the balance of a player who has neither earned nor spent.
int startCurrency() {
  const Vexa_Settings* settings = Vexa_Settings::Instance();
  return settings ? settings->startCurrency : 10000;
}

int startDiamonds() {
  const Vexa_Settings* settings = Vexa_Settings::Instance();
  return settings ? settings->startDiamonds : 0;
}
}  // namespace

int Vexa_API::GetCurrency() { return eng::activePrefs().getInt("Currency", startCurrency()); }
// The race's HUD shows the balance every frame, and it changes a few times a run: the key is
// looked up again only once the prefs have changed or another start balance applies.
int Vexa_API::GetDiamond() {
  struct Read {
    std::uint64_t at = 0;
    int fallback = 0;
    int diamonds = 0;
  };
  static std::optional<Read> last;  // main thread only, like the prefs
  const int fallback = startDiamonds();
  const std::uint64_t at = eng::PrefsStore::changeCount();
  // The fallback is compared too, because the settings can change without a write to the prefs,
  // which would leave the answer for an absent key stale.
  if (!last || last->at != at || last->fallback != fallback)
    last = Read{at, fallback, eng::activePrefs().getInt("Diamond", fallback)};
  return last->diamonds;
}

void Vexa_API::store(const char* key, int value) {
  // Written before the event, so that a handler reading the balance gets the new one.
  eng::activePrefs().setInt(key, value);
  if (OnPlayerCoinsChanged.hasHandlers()) OnPlayerCoinsChanged.raise();
}

void Vexa_API::ConsumeCurrency(int consume) { store("Currency", wrappingSubtract(GetCurrency(), consume)); }
void Vexa_API::AddCurrency(int add) { store("Currency", wrappingAdd(add, GetCurrency())); }
void Vexa_API::ConsumeDiamond(int consume) { store("Diamond", wrappingSubtract(GetDiamond(), consume)); }
void Vexa_API::AddDiamond(int add) { store("Diamond", wrappingAdd(add, GetDiamond())); }

void Vexa_API::ConsumeCurrency(eng::PrefsBatch& batch, int consume) {
  batch.setInt("Currency", wrappingSubtract(batch.getInt("Currency", startCurrency()), consume));
}
void Vexa_API::AddCurrency(eng::PrefsBatch& batch, int add) {
  batch.setInt("Currency", wrappingAdd(add, batch.getInt("Currency", startCurrency())));
}
void Vexa_API::ConsumeDiamond(eng::PrefsBatch& batch, int consume) {
  batch.setInt("Diamond", wrappingSubtract(batch.getInt("Diamond", startDiamonds()), consume));
}
void Vexa_API::AddDiamond(eng::PrefsBatch& batch, int add) {
  batch.setInt("Diamond", wrappingAdd(add, batch.getInt("Diamond", startDiamonds())));
}

bool Vexa_API::Commit(eng::PrefsBatch& batch) {
  bool stored = batch.commit();
  // One event covers all the balance changes in the batch.
  if (stored && OnPlayerCoinsChanged.hasHandlers()) OnPlayerCoinsChanged.raise();
  return stored;
}

// Returns the keys themselves in showroom order: a car named "Falcon" is listed as "FalconOwned".
std::vector<std::string> Vexa_API::GetUnlockedVehicles() {
  std::vector<std::string> keys;
  const Vexa_PlayerCars* cars = Vexa_PlayerCars::Instance();
  if (!cars) return keys;
  for (auto& entry : cars->playerCars) {
    std::string key = entry.car->name + "Owned";
    if (eng::activePrefs().hasKey(key)) keys.push_back(key);
  }
  return keys;
}

static std::vector<std::string> existingNumberedKeys(const std::string& prefix, int count) {
  std::vector<std::string> keys;
  for (int i = 0; i < count; ++i) {
    std::string key = prefix + std::to_string(i);
    if (eng::activePrefs().hasKey(key)) keys.push_back(key);
  }
  return keys;
}

// The count is exclusive: this looks at "OwnedColor0" to "OwnedColor9", and a higher index is not
// listed.
std::vector<std::string> Vexa_API::GetUnlockedPaints() { return existingNumberedKeys("OwnedColor", 10); }
std::vector<std::string> Vexa_API::GetUnlockedWheels() { return existingNumberedKeys("OwnedWheel", 50); }
