/*
 * Keeps 32 layer slots, a bit mask of colliding layers for each, and a list of unique tags. Names
 * resolve to indices by a scan, and setCollides updates the rows of both layers, so the matrix
 * stays symmetric.
 */
#include "engine/core/Layers.h"

#include <algorithm>

namespace eng {

Layers::Layers() {
  names_[0] = "Default";
  names_[1] = "TransparentFX";
  names_[2] = "Ignore Raycast";
  names_[4] = "Water";
  names_[5] = "UI";
  // Every pair collides until setCollides clears its bits.
  matrix_.fill(0xffffffffu);
  tags_ = {"Untagged", "Player", "Enemy", "MainCamera", "Respawn", "Finish", "EditorOnly"};
}

int Layers::indexOf(std::string_view name) const {
  for (int i = 0; i < kCount; ++i)
    if (!names_[i].empty() && names_[i] == name) return i;
  return -1;
}

// The mask wraps an index into the table: 33 gives layer 1.
const std::string& Layers::nameOf(int index) const { return names_[index & 31]; }

void Layers::setName(int index, std::string name) { names_[index & 31] = std::move(name); }

LayerMask Layers::maskOf(std::initializer_list<std::string_view> names) const {
  LayerMask mask = 0;
  // Unknown names add no bit; with the default names, "Water" and "UI" give 0x30.
  for (auto name : names)
    if (int i = indexOf(name); i >= 0) mask |= 1u << i;
  return mask;
}

void Layers::setCollides(int a, int b, bool collide) {
  a &= 31;
  b &= 31;
  if (collide) {
    matrix_[a] |= 1u << b;
    matrix_[b] |= 1u << a;
  } else {
    matrix_[a] &= ~(1u << b);
    matrix_[b] &= ~(1u << a);
  }
}

bool Layers::hasTag(std::string_view tag) const { return std::find(tags_.begin(), tags_.end(), tag) != tags_.end(); }

void Layers::addTag(std::string tag) {
  if (!hasTag(tag)) tags_.push_back(std::move(tag));
}

}  // namespace eng
