#pragma once
// Standard Base64 (RFC 4648, section 4): the alphabet A-Z a-z 0-9 + /, padded with '=' to a
// multiple of four characters, no line breaks.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Base64 {
 public:
  static std::string encode(std::span<const std::uint8_t> bytes);
  // Null unless the text is canonical-looking Base64: a multiple of four characters from the
  // alphabet, with '=' only as the one or two last characters. No whitespace is skipped.
  static std::optional<std::vector<std::uint8_t>> decode(std::string_view text);
};
