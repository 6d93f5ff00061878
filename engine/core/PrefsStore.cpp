/*
 * Typed reads go through a store's find and fall back to the caller's default when the key is
 * absent, holds another kind or lies out of range, logging the last two once per key. The memory
 * store implements find and the writes over a hash map. One process-wide pointer selects the
 * active store, with a built-in memory store standing in while it is null. Changes to values or to
 * the active store move the shared change count, so readers know when to look again.
 */
#include "engine/core/PrefsStore.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace eng {

const char* prefKindName(const PrefValue& value) {
  // The numbers follow the order of alternatives in PrefValue, so reordering that variant means
  // changing these cases too.
  switch (value.index()) {
    case 0: return "int";
    case 1: return "float";
    default: return "string";
  }
}

void PrefsStore::reportBadValue(std::string_view key, const std::string& problem, const std::string& defaultText) const {
  // One entry silences a key for good, whatever the problem: after a wrong-kind warning, a later
  // out-of-range value goes unlogged.
  if (std::find(reportedKeys_.begin(), reportedKeys_.end(), key) != reportedKeys_.end()) return;
  reportedKeys_.emplace_back(key);
  log::warningf("preferences: key '{}' {}; the game uses the default {} instead", key, problem, defaultText);
}

int PrefsStore::getInt(std::string_view key, int defaultValue) const {
  const PrefValue* v = find(key);
  if (!v) return defaultValue;
  // Kinds are matched exactly, never converted: a stored float 2.0 read as an int gives the
  // default.
  if (auto* i = std::get_if<std::int32_t>(v)) return *i;
  reportBadValue(key, fmt::format("holds a {} where an int is read", prefKindName(*v)), std::to_string(defaultValue));
  return defaultValue;
}

float PrefsStore::getFloat(std::string_view key, float defaultValue) const {
  const PrefValue* v = find(key);
  if (!v) return defaultValue;
  if (auto* f = std::get_if<float>(v)) return *f;
  reportBadValue(key, fmt::format("holds a {} where a float is read", prefKindName(*v)), fmt::format("{}", defaultValue));
  return defaultValue;
}

std::string PrefsStore::getString(std::string_view key, std::string_view defaultValue) const {
  const PrefValue* v = find(key);
  if (!v) return std::string(defaultValue);
  if (auto* s = std::get_if<std::string>(v)) return *s;
  reportBadValue(key, fmt::format("holds a {} where a string is read", prefKindName(*v)), fmt::format("\"{}\"", defaultValue));
  return std::string(defaultValue);
}

int PrefsStore::getInt(std::string_view key, int defaultValue, int min, int max) const {
  // The default passes through the range test as well, so it should lie within min to max.
  int value = getInt(key, defaultValue);
  if (value >= min && value <= max) return value;
  reportBadValue(key, fmt::format("holds {}, outside {} to {}", value, min, max), std::to_string(defaultValue));
  return defaultValue;
}

float PrefsStore::getFloat(std::string_view key, float defaultValue, float min, float max) const {
  float value = getFloat(key, defaultValue);
  if (value >= min && value <= max) return value;  // false for a NaN too
  reportBadValue(key, fmt::format("holds {}, outside {} to {}", value, min, max), fmt::format("{}", defaultValue));
  return defaultValue;
}

const PrefValue* MemoryPrefsStore::find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

bool MemoryPrefsStore::write(std::string_view key, const PrefValue& value) {
  if (refuseWrites_) {
    noteFailure("the store refuses writes");
    return false;
  }
  auto it = values_.find(key);
  if (it == values_.end())
    values_.emplace(std::string(key), value);
  else
    it->second = value;
  noteChange();
  return true;
}

bool MemoryPrefsStore::writeAll(std::span<const PrefEntry> writes) {
  // Tested before the first entry, since this flag is the only thing that makes write return
  // false; past it, every entry is stored, in order, so a repeated key keeps its last value.
  if (refuseWrites_) {
    noteFailure("the store refuses writes");
    return false;
  }
  for (const PrefEntry& entry : writes) write(entry.key, entry.value);
  return true;
}

std::vector<PrefEntry> MemoryPrefsStore::entries() const {
  std::vector<PrefEntry> list;
  for (auto& [key, value] : values_) list.push_back({key, value});
  std::sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.key < b.key; });
  return list;
}

namespace {
PrefsStore*& activePrefsPointer() {
  static PrefsStore* active = nullptr;
  return active;
}

MemoryPrefsStore& builtInPrefs() {
  static MemoryPrefsStore store;
  return store;
}
}  // namespace

PrefsStore& activePrefs() {
  PrefsStore* active = activePrefsPointer();
  return active ? *active : builtInPrefs();
}

void setActivePrefs(PrefsStore* store) {
  activePrefsPointer() = store;
  PrefsStore::noteChange();
}

void forgetBuiltInPrefs() {
  // Assigning in place keeps references from activePrefs valid, but pointers from find die with
  // the old values. The refusal flag, failure count and reported keys are reset too.
  builtInPrefs() = MemoryPrefsStore();
  PrefsStore::noteChange();
}

}  // namespace eng
