/*
 * Checks the Base64 pair in both directions and the strictness of the decoder. Decoding gives an
 * optional result, so an empty text decodes to an empty list while malformed text gives no value.
 */
#include "profile/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// The test vectors of RFC 4648, section 10, both ways.
TEST(Base64, MatchesTheRfcTestVectors) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (auto [plain, encoded] : vectors) {
    EXPECT_EQ(Base64::encode(bytesOf(plain)), encoded);
    EXPECT_EQ(Base64::decode(encoded), bytesOf(plain)) << encoded;
  }
}

TEST(Base64, EveryByteValueRoundTrips) {
  std::vector<std::uint8_t> all;
  // Runs from 255 down to 0, so each byte value occurs once.
  for (int i = 0; i < 256; ++i) all.push_back(std::uint8_t(255 - i));
  std::string text = Base64::encode(all);
  EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="), std::string::npos);
  EXPECT_EQ(Base64::decode(text), all);
}

TEST(Base64, RejectsWhatIsNotStandardPaddedBase64) {
  // Covers missing or surplus padding, padding in the middle, line breaks and spaces, and the
  // URL-safe characters.
  for (const char* text : {"Zg", "Zg=", "Zm9", "Z===", "====", "Zg==Zg==", "Zm=v", "Zm9v\n", "Zm-_", "Zm9 "})
    EXPECT_FALSE(Base64::decode(text)) << text;
}

}  // namespace
