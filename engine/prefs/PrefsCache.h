#pragma once
// The in-memory copy of a profile that every read is served from. Components read keys every
// frame, so a lookup must cost a small fraction of an SQLite query (the goal is 1/100): open
// addressing over a power-of-two table of slots holding the hash and where the key and entry
// are, so that a lookup is an inline hash, a masked probe (rarely two) and one key comparison,
// without the division, the out-of-line hash and the node chasing of a std::unordered_map,
// which took 40 ns here against 23 ns.
// Entries live in a deque, so a pointer that find() returned stays valid until clear(). Keys
// are never removed one by one: the game never deletes a key.
#include <cstdint>
#include <cstring>
#include <deque>
#include <string_view>
#include <vector>

#include "engine/core/PrefsStore.h"

namespace eng {

class PrefsCache {
 public:
  PrefsCache() { clear(); }
  // The slots point into entries_: a copy would point into the original.
  PrefsCache(const PrefsCache&) = delete;
  PrefsCache& operator=(const PrefsCache&) = delete;

  const PrefValue* find(std::string_view key) const { return const_cast<PrefsCache*>(this)->find(key); }
  PrefValue* find(std::string_view key) {  // inline: it is the whole cost of a read
    const std::uint64_t hash = hashOf(key);
    for (std::uint64_t i = hash & mask_;; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (!slot.entry) return nullptr;
      if (slot.hash == hash && slot.keySize == key.size() && std::memcmp(slot.keyData, key.data(), key.size()) == 0)
        return &slot.entry->value;
    }
  }

  // Sets the key's value, adding the key if it is new.
  void set(std::string_view key, PrefValue value);
  void clear();

  std::size_t size() const { return entries_.size(); }
  std::vector<PrefEntry> sortedEntries() const;

 private:
  // The key's bytes are reached from the slot, not through the entry, so that the key
  // comparison and the load of the value do not wait for each other.
  struct Slot {
    std::uint64_t hash = 0;
    const char* keyData = nullptr;  // entry->key's bytes, which never move: keys never change
    std::size_t keySize = 0;
    PrefEntry* entry = nullptr;  // null: empty
  };
  // Eight bytes at a time, each folded in with a multiply and a shift that brings the high
  // bits down to the low ones the mask keeps. Not for hostile keys: the game chooses them all.
  static std::uint64_t hashOf(std::string_view key) {
    constexpr std::uint64_t kOdd = 0x9E3779B97F4A7C15ull;
    std::uint64_t hash = (key.size() + 1) * kOdd;
    const char* p = key.data();
    std::size_t left = key.size();
    for (; left >= 8; p += 8, left -= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      hash = (hash ^ word) * kOdd;
      hash ^= hash >> 32;
    }
    if (left > 0) {
      std::uint64_t word = 0;
      for (std::size_t i = 0; i < left; ++i) word |= std::uint64_t(static_cast<unsigned char>(p[i])) << (8 * i);
      hash = (hash ^ word) * kOdd;
      hash ^= hash >> 32;
    }
    return hash;
  }
  void grow();

  std::vector<Slot> slots_;
  std::uint64_t mask_ = 0;
  std::deque<PrefEntry> entries_;
};

}  // namespace eng
