#pragma once
// The persistent preferences store as the game sees it: a map from a string key to a 32-bit
// int, a 32-bit float or a string. Reads never touch the disk; a write returns true once it
// is stored (for the database store: committed), false when the store refused it.
//
// Several writes that belong together (a race's result, a purchase) go in one writeAll, or
// through a PrefsBatch: all of them are stored or none is.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace eng {

using PrefValue = std::variant<std::int32_t, float, std::string>;

struct PrefEntry {
  std::string key;
  PrefValue value;
};

const char* prefKindName(const PrefValue& value);  // "int", "float" or "string"

class PrefsStore {
 public:
  virtual ~PrefsStore() = default;

  // A key holding another kind reads as the default, as an absent key does, and the first
  // such read of each key logs a warning naming it.
  int getInt(std::string_view key, int defaultValue = 0) const;
  float getFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string getString(std::string_view key, std::string_view defaultValue = "") const;
  // The same for a value that must lie in [min, max] (a volume): one outside it (or a NaN)
  // reads as the default too, with the same one warning per key.
  int getInt(std::string_view key, int defaultValue, int min, int max) const;
  float getFloat(std::string_view key, float defaultValue, float min, float max) const;
  bool hasKey(std::string_view key) const { return find(key) != nullptr; }

  bool setInt(std::string_view key, int value) { return write(key, PrefValue(std::int32_t(value))); }
  bool setFloat(std::string_view key, float value) { return write(key, PrefValue(value)); }
  bool setString(std::string_view key, std::string_view value) { return write(key, PrefValue(std::string(value))); }

  virtual const PrefValue* find(std::string_view key) const = 0;
  virtual bool write(std::string_view key, const PrefValue& value) = 0;
  // Stores every entry or none, as one transaction; a key listed twice takes its last value.
  // False leaves the store as it was, in memory and on disk.
  virtual bool writeAll(std::span<const PrefEntry> writes) = 0;
  // Every entry, sorted by key.
  virtual std::vector<PrefEntry> entries() const = 0;
  // A moment when nobody is waiting on a frame (a scene load): a good time for upkeep.
  virtual void quietMoment() {}

  // Refused writes and commits so far, and the reason for the last one in words a player can
  // read ("the disk is full"). The game shows it and a headless run fails with it.
  int failedWrites() const { return failedWrites_; }
  const std::string& lastFailure() const { return lastFailure_; }

  // Moves on with every write that may have changed a value, in any store, and whenever the
  // active store is replaced: what a reader read stays true until it moves, so one that reads
  // every frame (a HUD figure) need not look the key up again before.
  static std::uint64_t changeCount() { return changeCount_; }

 protected:
  // A store calls it once its memory copy holds what a write or a load gave it.
  static void noteChange() { ++changeCount_; }
  friend void setActivePrefs(PrefsStore* store);
  friend void forgetBuiltInPrefs();
  void noteFailure(std::string reason) {
    ++failedWrites_;
    lastFailure_ = std::move(reason);
  }

 private:
  void reportBadValue(std::string_view key, const std::string& problem, const std::string& defaultText) const;

  static inline std::uint64_t changeCount_ = 0;  // main thread only, like every store
  int failedWrites_ = 0;
  std::string lastFailure_;
  mutable std::vector<std::string> reportedKeys_;  // bad values already logged, one line per key
};

// A store that lives only in memory: tests and runs without a profile folder.
class MemoryPrefsStore : public PrefsStore {
 public:
  const PrefValue* find(std::string_view key) const override;
  bool write(std::string_view key, const PrefValue& value) override;
  bool writeAll(std::span<const PrefEntry> writes) override;
  std::vector<PrefEntry> entries() const override;
  // Makes the next writes fail, as a full disk would.
  void setRefuseWrites(bool refuse) { refuseWrites_ = refuse; }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, PrefValue, Hash, std::equal_to<>> values_;
  bool refuseWrites_ = false;
};

// The store the running game reads and writes; a memory store until the game opens a profile.
PrefsStore& activePrefs();
void setActivePrefs(PrefsStore* store);  // null: back to the built-in memory store
// Empties the built-in memory store, which otherwise keeps what one run wrote for the next.
void forgetBuiltInPrefs();

}  // namespace eng
