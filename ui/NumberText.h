#pragma once
// The ways the game writes and reads numbers on labels. The HUD and the counters must agree
// on them exactly: a counter reads back what the HUD wrote, and the players compare the
// figures with the targets they were shown.
#include <optional>
#include <string>
#include <string_view>

namespace drift {

// No decimals, no group separators, halves away from zero (12.5 shows as 13). A result of
// zero never shows a minus sign: a car creeping backwards reads 0 km/h, not -0.
std::string formatF0(double value);
// Up to seven significant digits, no trailing zeros, no group separators; exponent notation
// only from 10 000 000 up or below 0.0001 (2500 shows as 2500, 0.1 as 0.1).
std::string formatGeneral(float value);
// A decimal number as people type it: white space around it, a sign in front or behind, a
// decimal point and thousands commas ("1,250.5", " -3 ", "7-"). Empty when it is no number.
std::optional<double> parseNumber(std::string_view text);

}  // namespace drift
