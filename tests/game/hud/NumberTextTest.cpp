/*
 * Checks number formatting and parsing by table: each row pairs an input with the exact result
 * expected, and a mismatch prints the input that caused it. Numbers go to text in a whole and a
 * general form, and text comes back as an optional number, where nullopt means refused.
 */
#include "ui/NumberText.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(NumberText, NoDecimalsRoundsHalvesAwayFromZero) {
  const double inf = std::numeric_limits<double>::infinity();
  // A tiny negative such as -0.4 must lose its sign and read "0". The literal 9007199254740993 has
  // no exact double and is stored as ...992, so the text ending in 992 is exact, not rounded.
  const std::pair<double, const char*> cases[] = {
      {12.5, "13"},     {-12.5, "-13"}, {2.5, "3"},     {0.4, "0"},     {-0.4, "0"},        {5.5, "6"},
      {1249.5, "1250"}, {1e7, "10000000"},
      // Every digit of a whole number at the edges of what a 64-bit integer holds, and past them.
      {9007199254740993.0, "9007199254740992"},   {-4503599627370497.0, "-4503599627370497"},
      {8.999999999999999e18, "8999999999999998976"}, {9.5e18, "9500000000000000000"},
      {-1e19, "-10000000000000000000"},           {inf, "inf"}, {-inf, "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"}};
  for (auto [value, expected] : cases) EXPECT_EQ(drift::formatF0(value), expected) << value;
}

TEST(NumberText, GeneralFormatKeepsSevenSignificantDigits) {
  // Seven digits is the limit for plain notation: 9999999 stays as it is, while 1e7 switches to an
  // exponent. At the small end the switch lies between 0.0001 and 0.00001.
  const std::pair<float, const char*> cases[] = {{2500, "2500"},       {70, "70"},         {0.1f, "0.1"},
                                                 {2500.5f, "2500.5"}, {3850.0002f, "3850"}, {9999999, "9999999"},
                                                 {1e7f, "1E+07"},     {12345678, "1.234568E+07"}, {0.0001f, "0.0001"},
                                                 {0.00001f, "1E-05"}, {-35, "-35"},       {0, "0"}};
  for (auto [value, expected] : cases) EXPECT_EQ(drift::formatGeneral(value), expected) << value;
}

TEST(NumberText, ParsingTakesWhatPeopleWriteAndRefusesTheRest) {
  // A minus may stand before or after the digits but must touch them, so "7-" is -7 and "- 4" is
  // refused. A comma needs a digit before it.
  const std::pair<const char*, std::optional<double>> cases[] = {
      {"1250", 1250},  {" 1,250.5 ", 1250.5}, {"-3", -3}, {"7-", -7}, {"+4", 4}, {".5", 0.5}, {"5.", 5},
      {"2500 ", 2500}, {"abc", std::nullopt}, {"", std::nullopt}, {"1e5", std::nullopt}, {",5", std::nullopt},
      {"1.2.3", std::nullopt}, {"Total Score: 5", std::nullopt}, {"2 X", std::nullopt}, {"- 4", std::nullopt}};
  for (auto [text, expected] : cases) EXPECT_EQ(drift::parseNumber(text), expected) << '"' << text << '"';
}

}  // namespace
