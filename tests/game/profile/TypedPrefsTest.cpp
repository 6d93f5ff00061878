// The stored texts are a format other builds of the game read: they are checked byte for byte.
#include "profile/TypedPrefs.h"

#include "game/GameFixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"

namespace {

// No engine: the typed values need only the active profile.
class TypedPrefsTest : public gametest::GameRunTest {
 protected:
  // Collects error lines only, so tests can demand an exact list of errors, or none, whatever else
  // is logged at lower levels.
  void SetUp() override {
    GameRunTest::SetUp();
    sink = eng::log::addSink([this](eng::log::Level level, std::string_view line) {
      if (level == eng::log::Level::Error) errors.emplace_back(line);
    });
  }
  // The sink writes into this object's `errors`, so it is removed before the fixture goes away.
  void TearDown() override {
    eng::log::removeSink(sink);
    GameRunTest::TearDown();
  }

  std::vector<std::string> errors;
  int sink = 0;
};

using Ints = std::vector<std::int32_t>;
using Floats = std::vector<float>;

TEST_F(TypedPrefsTest, LoadBoolIsTrueOnlyForAStoredOne) {
  struct Case {
    const char* what;
    std::optional<int> stored;  // none: the key is absent
    bool defaultValue;
    bool expected;
  };
  // The default counts only when the key is absent. A stored 2 or -1 reads as false even with a
  // default of true, so this is not the usual "nonzero is true".
  const Case cases[] = {
      {"1, default false", 1, false, true},   {"0, default true", 0, true, false},
      {"2, default true", 2, true, false},    {"-1, default true", -1, true, false},
      {"absent, default true", {}, true, true}, {"absent, default false", {}, false, false},
  };
  for (const Case& c : cases) {
    // A new store for each row keeps a value from an earlier row out of the rows that need the key
    // to be absent.
    eng::MemoryPrefsStore fresh;
    eng::setActivePrefs(&fresh);
    if (c.stored) fresh.setInt("SkipIntro", *c.stored);
    EXPECT_EQ(TypedPrefs::LoadBool("SkipIntro", c.defaultValue), c.expected) << c.what;
  }
}

TEST_F(TypedPrefsTest, StoreBoolWritesOneOrZero) {
  EXPECT_TRUE(TypedPrefs::StoreBool("Shadows", true));
  // The fallback -1 tells a missing key apart from a stored 0.
  EXPECT_EQ(prefs.getInt("Shadows", -1), 1);
  EXPECT_TRUE(TypedPrefs::StoreBool("Shadows", false));
  EXPECT_EQ(prefs.getInt("Shadows", -1), 0);
}

TEST_F(TypedPrefsTest, ArraysAreStoredAsTheDocumentedText) {
  struct IntCase {
    Ints values;
    const char* text;
  };
  // A block is one type byte followed by four bytes per element, then written as Base64: two ints
  // make 1 + 2 * 4 = 9 bytes, which is 12 characters. An empty array still stores its type byte,
  // so its text is not empty and differs between ints and floats.
  const IntCase intCases[] = {
      {{}, "AQ=="},
      {{5}, "AQUAAAA="},
      {{-1, 256}, "Af////8AAQAA"},
      {{1, 2, 3, 4}, "AQEAAAACAAAAAwAAAAQAAAA="},
  };
  for (const IntCase& c : intCases) {
    ASSERT_TRUE(TypedPrefs::StoreIntArray("BestScores", c.values));
    EXPECT_EQ(prefs.getString("BestScores"), c.text);
    EXPECT_EQ(TypedPrefs::LoadIntArray("BestScores"), c.values) << c.text;
  }
  struct FloatCase {
    Floats values;
    const char* text;
  };
  // These values are exact in binary, so both the text and the comparison after loading can be
  // exact.
  const FloatCase floatCases[] = {
      {{}, "AA=="},
      {{1.5f}, "AAAAwD8="},
      {{1.0f, 0.5f, 0.25f}, "AAAAgD8AAAA/AACAPg=="},
  };
  for (const FloatCase& c : floatCases) {
    ASSERT_TRUE(TypedPrefs::StoreFloatArray("Weights", c.values));
    EXPECT_EQ(prefs.getString("Weights"), c.text);
    EXPECT_EQ(TypedPrefs::LoadFloatArray("Weights"), c.values) << c.text;
  }
  // The default grey: 00, 00 00 00 3F three times, 00 00 80 3F.
  ASSERT_TRUE(TypedPrefs::StoreColor("CarBodyColor", {0.5f, 0.5f, 0.5f, 1.0f}));
  EXPECT_EQ(prefs.getString("CarBodyColor"), "AAAAAD8AAAA/AAAAPwAAgD8=");
  // Loading returns an empty array for an unreadable block as well, so only the missing error
  // shows that the stored empty arrays were really understood.
  EXPECT_TRUE(errors.empty());
}

// Covers both ends of the range and the sign change. The store's result is not checked here; a
// failed write would show as an empty array in the comparison.
TEST_F(TypedPrefsTest, ExtremeIntsComeBackUnchanged) {
  const Ints values = {std::numeric_limits<std::int32_t>::min(), -1, 0, std::numeric_limits<std::int32_t>::max()};
  TypedPrefs::StoreIntArray("BestScores", values);
  EXPECT_EQ(TypedPrefs::LoadIntArray("BestScores"), values);
}

TEST_F(TypedPrefsTest, AnUnreadableArrayReadsAsEmptyAfterALoggedErrorAndStaysStored) {
  struct Case {
    const char* text;
    bool asInts;  // read with LoadIntArray, otherwise LoadFloatArray
    std::string error;
  };
  // Two checks decide the message. Text that does not decode to a type byte plus whole four-byte
  // elements is corrupt, whichever loader reads it; 5 bytes after the code fail because 5 is not a
  // multiple of 4. A block of valid length whose code belongs to another type is "not a ...
  // array". The key's name is part of both messages.
  const Case cases[] = {
      {"AAAAwD8=", true, "Key is not a Int32 array"},     // a float array read as ints
      {"AQUAAAA=", false, "Key is not a Float array"},    // an int array read as floats
      {"AgEAAAA=", true, "Key is not a Int32 array"},     // type code 2 (bool), unknown here
      {"AgE=", true, "Corrupt preference file for Key"},  // the length is checked before the code
      {"AQIDBAUG", true, "Corrupt preference file for Key"},  // 6 bytes: 5 after the code
      {"AQIDBAUG", false, "Corrupt preference file for Key"},
      {"", true, "Corrupt preference file for Key"},  // no type byte at all
      // Not Base64: the game never stores such text, so it is treated like a corrupt block.
      {"not base64!", true, "Corrupt preference file for Key"},
      {"AQ=A", false, "Corrupt preference file for Key"},
  };
  for (const Case& c : cases) {
    errors.clear();
    prefs.setString("Key", c.text);
    bool empty = c.asInts ? TypedPrefs::LoadIntArray("Key").empty() : TypedPrefs::LoadFloatArray("Key").empty();
    EXPECT_TRUE(empty) << c.text;
    // Comparing the whole list also rules out a second message for the same read.
    EXPECT_EQ(errors, std::vector<std::string>{c.error}) << c.text;
    // A failed load must not erase or rewrite the entry; the player's data stays as it was.
    EXPECT_EQ(prefs.getString("Key"), c.text);
  }
}

// Absence is the normal state of a new profile, so it gives the same empty result as an unreadable
// block but without the error.
TEST_F(TypedPrefsTest, AnAbsentArrayReadsAsEmptySilently) {
  EXPECT_TRUE(TypedPrefs::LoadIntArray("BestScores").empty());
  EXPECT_TRUE(TypedPrefs::LoadFloatArray("Weights").empty());
  EXPECT_TRUE(errors.empty());
}

TEST_F(TypedPrefsTest, LoadColorFallsBackToTheDefaultOnlyWhenTheKeyIsAbsent) {
  const glm::vec4 grey(0.5f, 0.5f, 0.5f, 1.0f);
  const glm::vec4 transparentBlack(0.0f);
  EXPECT_EQ(TypedPrefs::LoadColor("BodyColor", grey), grey);

  // Three components are too few for a colour. The key exists, so the result is all zeros and not
  // the grey default.
  TypedPrefs::StoreFloatArray("BodyColor", Floats{1.0f, 0.0f, 0.0f});
  EXPECT_EQ(TypedPrefs::LoadColor("BodyColor", grey), transparentBlack);

  // Components after the fourth are ignored, so the 9.0 has no effect.
  TypedPrefs::StoreFloatArray("BodyColor", Floats{0.1f, 0.2f, 0.3f, 0.4f, 9.0f});
  EXPECT_EQ(TypedPrefs::LoadColor("BodyColor", grey), glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));

  // An int array has four elements here but the wrong type, so it counts as unreadable and again
  // gives zeros, not the default.
  TypedPrefs::StoreIntArray("BodyColor", Ints{1, 2, 3, 4});
  EXPECT_EQ(TypedPrefs::LoadColor("BodyColor", grey), transparentBlack);
  // Only the wrong type is logged; the arrays of three and five floats pass without a message.
  EXPECT_EQ(errors, std::vector<std::string>{"BodyColor is not a Float array"});
}

TEST_F(TypedPrefsTest, AColourComesBackBitForBit) {
  // Values that a conversion through decimal text or arithmetic could change: rounded fractions,
  // negative zero, the smallest denormal, infinity and a NaN with its own payload bits.
  const glm::vec4 colours[] = {
      {0.1f, 0.7f, 1.0f / 3.0f, 0.999999f},
      {-0.0f, std::numeric_limits<float>::denorm_min(), 1e30f, std::numeric_limits<float>::infinity()},
      {std::nanf("0x123"), 0.0f, -1.0f, 2.0f},
  };
  for (const glm::vec4& colour : colours) {
    ASSERT_TRUE(TypedPrefs::StoreColor("BodyColor", colour));
    // The fallback of 0.5 in every component matches none of the colours, so falling back to it
    // would be noticed.
    glm::vec4 back = TypedPrefs::LoadColor("BodyColor", glm::vec4(0.5f));
    // The bits are compared because == would reject the NaN even when it is intact and would
    // accept 0.0 in place of -0.0.
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(std::bit_cast<std::uint32_t>(back[i]), std::bit_cast<std::uint32_t>(colour[i])) << "component " << i;
  }
}

// Each setter passes the store's refusal on to its caller, whether it writes an int or an encoded
// text. The last check makes sure that a refused write leaves no key behind.
TEST_F(TypedPrefsTest, AWriteTheStoreRefusesReturnsFalse) {
  prefs.setRefuseWrites(true);
  EXPECT_FALSE(TypedPrefs::StoreBool("Shadows", true));
  EXPECT_FALSE(TypedPrefs::StoreColor("BodyColor", glm::vec4(1.0f)));
  EXPECT_FALSE(TypedPrefs::StoreFloatArray("Weights", Floats{1.0f}));
  EXPECT_FALSE(TypedPrefs::StoreIntArray("BestScores", Ints{1}));
  EXPECT_FALSE(prefs.hasKey("Shadows"));
}

}  // namespace
