#pragma once
// Writes that must be stored together or not at all (a race's result, a purchase), collected
// and then committed as one transaction:
//
//   eng::PrefsBatch batch;
//   batch.setInt("Currency", batch.getInt("Currency") - price).setInt("CarOwned", 1);
//   if (!batch.commit()) ...  // nothing was stored; the store says why (lastFailure)
//
// Reads through the batch see its own writes first, then the store; the store itself sees
// none of them until the commit. Main thread only, like the store.
#include "engine/core/PrefsStore.h"

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class PrefsBatch {
 public:
  explicit PrefsBatch(PrefsStore& store = activePrefs()) : store_(store) {}

  PrefsBatch& setInt(std::string_view key, int value) { return add(key, PrefValue(std::int32_t(value))); }
  PrefsBatch& setFloat(std::string_view key, float value) { return add(key, PrefValue(value)); }
  PrefsBatch& setString(std::string_view key, std::string_view value) { return add(key, PrefValue(std::string(value))); }

  int getInt(std::string_view key, int defaultValue = 0) const;
  float getFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string getString(std::string_view key, std::string_view defaultValue = "") const;

  bool empty() const { return writes_.empty(); }
  const std::vector<PrefEntry>& writes() const { return writes_; }
  PrefsStore& store() const { return store_; }

  // Stores every write or none; true when all are stored (an empty batch is). The batch is
  // empty afterwards either way.
  bool commit();

 private:
  PrefsBatch& add(std::string_view key, PrefValue value);
  const PrefValue* pending(std::string_view key) const;

  PrefsStore& store_;
  std::vector<PrefEntry> writes_;
};

}  // namespace eng
