/*
 * Keeps booleans, colours and number arrays in a preferences store by turning them into integers
 * and strings. A boolean is 1 or 0; an array is a type byte followed by four bytes per element,
 * lowest byte first, written as Base64; a colour is an array of four floats. The direct and the
 * batch stores build their text with the same function, so the loaders read both alike.
 */
#include "profile/TypedPrefs.h"

#include <bit>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/PrefsBatch.h"
#include "engine/core/PrefsStore.h"
#include "profile/Base64.h"

namespace {

// These values are the first byte of stored blocks; changing them would make saved arrays
// unreadable.
enum ArrayType : std::uint8_t { kFloatArray = 0, kIntArray = 1 };

// Keeps a float's exact bit pattern instead of converting it: 1.0f becomes 0x3F800000.
template <class T>
std::uint32_t elementBits(T value) {
  if constexpr (std::is_same_v<T, float>)
    return std::bit_cast<std::uint32_t>(value);
  else
    return std::uint32_t(value);
}

template <class T>
T elementFromBits(std::uint32_t bits) {
  if constexpr (std::is_same_v<T, float>)
    return std::bit_cast<float>(bits);
  else
    return std::int32_t(bits);
}

template <class T>
std::string arrayText(ArrayType type, std::span<const T> values) {
  // An empty array still yields the type byte, so it is stored as a valid block. The integer array
  // {258} becomes the bytes 1, 2, 1, 0, 0.
  std::vector<std::uint8_t> block(1 + 4 * values.size());
  block[0] = type;
  for (std::size_t k = 0; k < values.size(); ++k) {
    std::uint32_t bits = elementBits(values[k]);
    for (int b = 0; b < 4; ++b) block[1 + 4 * k + b] = std::uint8_t(bits >> (8 * b));  // whatever the host's order
  }
  return Base64::encode(block);
}

template <class T>
bool storeArray(std::string_view key, ArrayType type, std::span<const T> values) {
  return eng::activePrefs().setString(key, arrayText(type, values));
}

template <class T>
std::vector<T> loadArray(std::string_view key, ArrayType type, const char* typeName) {
  auto& prefs = eng::activePrefs();
  // A missing key is normal and gives an empty array without logging, unlike the two failures
  // below.
  if (!prefs.hasKey(key)) return {};
  // The game only ever stores valid Base64; text that is not (edited by hand, say) is treated
  // as the corrupt block it stands for.
  std::optional<std::vector<std::uint8_t>> block = Base64::decode(prefs.getString(key));
  // Valid sizes are 1, 5, 9 and so on. The empty check has to come first, since size() - 1 would
  // wrap around on an empty block.
  if (!block || block->empty() || (block->size() - 1) % 4 != 0) {
    eng::log::error("Corrupt preference file for " + std::string(key));
    return {};
  }
  if ((*block)[0] != type) {
    eng::log::error(std::string(key) + " is not a " + typeName + " array");
    return {};
  }
  std::vector<T> values((block->size() - 1) / 4);
  for (std::size_t k = 0; k < values.size(); ++k) {
    std::uint32_t bits = 0;
    for (int b = 0; b < 4; ++b) bits |= std::uint32_t((*block)[1 + 4 * k + b]) << (8 * b);
    values[k] = elementFromBits<T>(bits);
  }
  return values;
}

}  // namespace

bool TypedPrefs::StoreBool(std::string_view key, bool value) { return eng::activePrefs().setInt(key, value ? 1 : 0); }

bool TypedPrefs::LoadBool(std::string_view key, bool defaultValue) {
  // Only a stored 1 counts as true; a 2 loads as false even when the default is true.
  return eng::activePrefs().getInt(key, defaultValue ? 1 : 0) == 1;
}

bool TypedPrefs::StoreColor(std::string_view key, const glm::vec4& rgba) {
  const float components[4] = {rgba.r, rgba.g, rgba.b, rgba.a};
  return StoreFloatArray(key, components);
}

glm::vec4 TypedPrefs::LoadColor(std::string_view key, const glm::vec4& defaultValue) {
  if (!eng::activePrefs().hasKey(key)) return defaultValue;
  std::vector<float> c = LoadFloatArray(key);
  // The default is only for a missing key. A corrupt, mistyped or short array gives all zeros, and
  // elements past the fourth are ignored.
  if (c.size() < 4) return glm::vec4(0.0f);
  return {c[0], c[1], c[2], c[3]};
}

bool TypedPrefs::StoreFloatArray(std::string_view key, std::span<const float> values) {
  return storeArray(key, kFloatArray, values);
}

std::vector<float> TypedPrefs::LoadFloatArray(std::string_view key) { return loadArray<float>(key, kFloatArray, "Float"); }

bool TypedPrefs::StoreIntArray(std::string_view key, std::span<const std::int32_t> values) {
  return storeArray(key, kIntArray, values);
}

std::vector<std::int32_t> TypedPrefs::LoadIntArray(std::string_view key) {
  return loadArray<std::int32_t>(key, kIntArray, "Int32");
}

// The batch overloads return nothing; they only add the same keys and values to the caller's
// batch.
void TypedPrefs::StoreBool(eng::PrefsBatch& batch, std::string_view key, bool value) { batch.setInt(key, value ? 1 : 0); }

void TypedPrefs::StoreColor(eng::PrefsBatch& batch, std::string_view key, const glm::vec4& rgba) {
  const float components[4] = {rgba.r, rgba.g, rgba.b, rgba.a};
  StoreFloatArray(batch, key, components);
}

void TypedPrefs::StoreFloatArray(eng::PrefsBatch& batch, std::string_view key, std::span<const float> values) {
  batch.setString(key, arrayText(kFloatArray, values));
}

void TypedPrefs::StoreIntArray(eng::PrefsBatch& batch, std::string_view key, std::span<const std::int32_t> values) {
  batch.setString(key, arrayText(kIntArray, values));
}
