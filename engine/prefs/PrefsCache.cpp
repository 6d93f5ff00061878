/*
 * Fills and enlarges the table that find() probes; slots_ only points into entries_, so growing
 * moves slots and leaves every entry where it was.
 */
#include "engine/prefs/PrefsCache.h"

#include <algorithm>

namespace eng {

namespace {
constexpr std::size_t kInitialSlots = 256;
}

void PrefsCache::set(std::string_view key, PrefValue value) {
  if (PrefValue* existing = find(key)) {
    *existing = std::move(value);
    return;
  }
  // At most half full, so that probes stay short and always reach an empty slot.
  if ((entries_.size() + 1) * 2 > slots_.size()) grow();
  entries_.push_back({std::string(key), std::move(value)});
  const std::uint64_t hash = hashOf(key);
  std::uint64_t i = hash & mask_;
  while (slots_[i].entry) i = (i + 1) & mask_;
  // The slot must point at the stored key, since the caller's bytes may not outlive the call.
  PrefEntry& entry = entries_.back();
  slots_[i] = {hash, entry.key.data(), entry.key.size(), &entry};
}

void PrefsCache::grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.size() * 2, Slot{});
  mask_ = slots_.size() - 1;
  // Keys here are already distinct, so the kept hash is enough to place them.
  for (const Slot& slot : old) {
    if (!slot.entry) continue;
    std::uint64_t i = slot.hash & mask_;
    while (slots_[i].entry) i = (i + 1) & mask_;
    slots_[i] = slot;
  }
}

void PrefsCache::clear() {
  entries_.clear();
  slots_.assign(kInitialSlots, Slot{});
  mask_ = kInitialSlots - 1;
}

std::vector<PrefEntry> PrefsCache::sortedEntries() const {
  std::vector<PrefEntry> list(entries_.begin(), entries_.end());
  std::sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.key < b.key; });
  return list;
}

}  // namespace eng
