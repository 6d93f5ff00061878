// The wrap must give what std::remainder gives, bit for bit: the step's slip and steering maths
// feed the physics, and a race must drive the same with it as without.
#include "vehicle/AngleWrap.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

TEST(AngleWrapTest, GivesTheRemainderToTheBit) {
  const float pi = glm::pi<float>();
  const float inf = std::numeric_limits<float>::infinity();
  const float cases[] = {
      0.0f, -0.0f, 1e-30f, 1.0f, -2.5f,
      pi, -pi, std::nextafter(pi, inf), std::nextafter(-pi, -inf), std::nextafter(pi, 0.0f),  // the edges of the shortcut
      2 * pi, -2 * pi, 3 * pi, 7.0f, -9.5f, 1e6f, -3.3e7f,                                    // beyond half a turn
      inf, -inf, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::denorm_min(),
  };
  for (float a : cases) {
    const float expected = std::remainder(a, 2.0f * pi), got = veh::wrapAngle(a);
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(got)) << a;
      continue;
    }
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(expected)) << a;
  }
  EXPECT_EQ(veh::remainderOf(-7.5f, 5.0f), std::remainder(-7.5f, 5.0f));  // a tie beyond half: to the even multiple
}

}  // namespace
