#pragma once
// A figure a label shows every frame, formatted again only when the figure changes: the HUD
// writes several of them each frame and the formatting was most of its cost. The label's text
// is still written whenever it differs from the figure's, so anything else writing the same
// label is corrected as before.
#include "engine/ui/Label.h"

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

namespace drift {

template <class Key>
class ShownFigure {
 public:
  // `format(key)` must give the text for the key alone, so equal keys give equal texts.
  template <class Format>
  void show(eng::Label* label, const Key& key, Format&& format) {
    if (!label) return;
    if (!shown_ || !same(*shown_, key)) {
      text_ = format(key);
      shown_ = key;
    }
    if (label->text != text_) label->setText(text_);
  }

 private:
  // Bit for bit for floating point, so that -0 and 0 or two NaNs are never taken as one.
  static bool same(const Key& a, const Key& b) {
    if constexpr (std::is_same_v<Key, float>) return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
    else if constexpr (std::is_same_v<Key, double>) return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    else return a == b;
  }

  std::optional<Key> shown_;
  std::string text_;
};

}  // namespace drift
