#pragma once
// The values the preferences store cannot hold natively, turned into its ints and strings.
// Stateless: every call reads or writes eng::activePrefs() directly, on the main thread.
//
//   bool         an int under the key: 1 true, 0 false; only 1 reads as true
//   float array  a string: Base64 of [type code 0][4 bytes per element, least significant first]
//   int array    the same with type code 1
//   colour       a float array of four elements: red, green, blue, alpha
//
// A stored text with a wrong length or type code reads as an empty array after a logged error
// and is left as it is.
//
// Each Store has a twin that puts the write in an eng::PrefsBatch instead, for writes that
// must be stored together with others (see eng::PrefsBatch).
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace eng {
class PrefsBatch;
}

class TypedPrefs {
 public:
  // Every Store returns false when the store refused the write; callers may ignore it.
  static bool StoreBool(std::string_view key, bool value);
  static bool LoadBool(std::string_view key, bool defaultValue);

  static bool StoreColor(std::string_view key, const glm::vec4& rgba);
  // The default when the key is absent; transparent black when the stored array has fewer
  // than four elements or cannot be read.
  static glm::vec4 LoadColor(std::string_view key, const glm::vec4& defaultValue);

  static bool StoreFloatArray(std::string_view key, std::span<const float> values);
  static std::vector<float> LoadFloatArray(std::string_view key);  // empty when absent or unreadable

  static bool StoreIntArray(std::string_view key, std::span<const std::int32_t> values);
  static std::vector<std::int32_t> LoadIntArray(std::string_view key);  // empty when absent or unreadable

  static void StoreBool(eng::PrefsBatch& batch, std::string_view key, bool value);
  static void StoreColor(eng::PrefsBatch& batch, std::string_view key, const glm::vec4& rgba);
  static void StoreFloatArray(eng::PrefsBatch& batch, std::string_view key, std::span<const float> values);
  static void StoreIntArray(eng::PrefsBatch& batch, std::string_view key, std::span<const std::int32_t> values);
};
