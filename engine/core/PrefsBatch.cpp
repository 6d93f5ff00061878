/*
 * Queues preference writes in memory and hands them to the store in a single call on commit. Until
 * then the getters look in the queue first, so callers read back their own uncommitted values.
 */
#include "engine/core/PrefsBatch.h"

namespace eng {

PrefsBatch& PrefsBatch::add(std::string_view key, PrefValue value) {
  writes_.push_back({std::string(key), std::move(value)});
  return *this;
}

// The last write of the key: a batch holds a handful of writes, so a scan is the cheapest.
const PrefValue* PrefsBatch::pending(std::string_view key) const {
  // add appends without replacing, so after writes of 1 and then 2 this finds 2.
  for (auto it = writes_.rbegin(); it != writes_.rend(); ++it)
    if (it->key == key) return &it->value;
  return nullptr;
}

int PrefsBatch::getInt(std::string_view key, int defaultValue) const {
  const PrefValue* v = pending(key);
  if (!v) return store_.getInt(key, defaultValue);
  // A pending value of another type still hides the stored one: the caller gets the default.
  auto* i = std::get_if<std::int32_t>(v);
  return i ? *i : defaultValue;
}

float PrefsBatch::getFloat(std::string_view key, float defaultValue) const {
  const PrefValue* v = pending(key);
  if (!v) return store_.getFloat(key, defaultValue);
  auto* f = std::get_if<float>(v);
  return f ? *f : defaultValue;
}

std::string PrefsBatch::getString(std::string_view key, std::string_view defaultValue) const {
  const PrefValue* v = pending(key);
  if (!v) return store_.getString(key, defaultValue);
  auto* s = std::get_if<std::string>(v);
  return s ? *s : std::string(defaultValue);
}

bool PrefsBatch::commit() {
  // The queue is emptied before the store is called, so writes that fail are not kept for another
  // commit.
  std::vector<PrefEntry> writes = std::move(writes_);
  writes_.clear();
  return writes.empty() || store_.writeAll(writes);
}

}  // namespace eng
