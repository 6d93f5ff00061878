#include "engine/core/PrefsStore.h"

#include <algorithm>

namespace eng {

const char* prefKindName(const PrefValue& value) {
  switch (value.index()) {
    case 0: return "int";
    case 1: return "float";
    default: return "string";
  }
}

int PrefsStore::getInt(std::string_view key, int defaultValue) const {
  const PrefValue* v = find(key);
  if (auto* i = v ? std::get_if<std::int32_t>(v) : nullptr) return *i;
  return defaultValue;
}

float PrefsStore::getFloat(std::string_view key, float defaultValue) const {
  const PrefValue* v = find(key);
  if (auto* f = v ? std::get_if<float>(v) : nullptr) return *f;
  return defaultValue;
}

std::string PrefsStore::getString(std::string_view key, std::string_view defaultValue) const {
  const PrefValue* v = find(key);
  if (auto* s = v ? std::get_if<std::string>(v) : nullptr) return *s;
  return std::string(defaultValue);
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
  return true;
}

bool MemoryPrefsStore::writeAll(std::span<const PrefEntry> writes) {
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
}  // namespace

PrefsStore& activePrefs() {
  static MemoryPrefsStore fallback;
  PrefsStore* active = activePrefsPointer();
  return active ? *active : fallback;
}

void setActivePrefs(PrefsStore* store) { activePrefsPointer() = store; }

}  // namespace eng
