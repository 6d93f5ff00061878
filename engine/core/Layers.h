#pragma once
// The project's named layers (32, by index), tags, and which layers collide with which.
// Loaded from assets/project.json; layer 0 is "Default".
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

using LayerMask = std::uint32_t;

class Layers {
 public:
  Layers();
  static constexpr int kCount = 32;

  // -1 for a name that is not a layer.
  int indexOf(std::string_view name) const;
  const std::string& nameOf(int index) const;
  void setName(int index, std::string name);
  LayerMask maskOf(std::initializer_list<std::string_view> names) const;

  bool collides(int a, int b) const { return (matrix_[a & 31] >> (b & 31)) & 1u; }
  void setCollides(int a, int b, bool collide);
  LayerMask collisionMaskOf(int layer) const { return matrix_[layer & 31]; }

  bool hasTag(std::string_view tag) const;
  void addTag(std::string tag);

 private:
  std::array<std::string, kCount> names_;
  std::array<LayerMask, kCount> matrix_;
  std::vector<std::string> tags_;
};

}  // namespace eng
