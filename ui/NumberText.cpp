#include "ui/NumberText.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace drift {

std::string formatF0(double value) {
  double whole = std::round(value);  // std::round sends halves away from zero
  if (whole == 0) whole = 0;         // folds -0 into 0
  // The HUD writes the drift points each frame of a slide. A whole number a 64-bit integer
  // holds has the same digits either way, and writing the integer costs a tenth of the
  // general float formatting; larger ones, infinities and NaN take the general way.
  if (std::abs(whole) < 9.0e18) {
    char digits[24];
    auto written = std::to_chars(digits, digits + sizeof digits, static_cast<std::int64_t>(whole));
    return std::string(digits, written.ptr);
  }
  return fmt::format("{:.0f}", whole);
}

std::string formatGeneral(float value) {
  // G switches to exponent notation exactly where the general format does (exponent below
  // -4 or at least the precision) and drops trailing zeros; fmt ignores the C locale, so a
  // player's locale never turns the decimal point into a comma.
  return fmt::format("{:.7G}", static_cast<double>(value));
}

namespace {

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSign(char c) { return c == '+' || c == '-'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Digits with thousands commas, an optional decimal point and more digits; the commas are
// dropped. Empty when a character does not fit or there is no digit at all.
std::optional<std::string> plainDigits(std::string_view body) {
  std::string digits;
  bool seenPoint = false, seenDigit = false;
  for (char c : body) {
    if (isDigit(c)) {
      digits += c;
      seenDigit = true;
    } else if (c == ',' && !seenPoint && seenDigit) {
      continue;
    } else if (c == '.' && !seenPoint) {
      digits += c;
      seenPoint = true;
    } else {
      return std::nullopt;
    }
  }
  if (!seenDigit) return std::nullopt;
  return digits;
}

}  // namespace

std::optional<double> parseNumber(std::string_view text) {
  std::string_view body = trimmed(text);
  bool negative = false;
  if (!body.empty() && isSign(body.front())) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  } else if (!body.empty() && isSign(body.back())) {
    negative = body.back() == '-';
    body.remove_suffix(1);
  }
  std::optional<std::string> digits = plainDigits(body);
  if (!digits) return std::nullopt;
  double value = 0;
  std::from_chars(digits->data(), digits->data() + digits->size(), value);
  return negative ? -value : value;
}

}  // namespace drift
