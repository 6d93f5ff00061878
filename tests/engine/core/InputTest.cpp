// Keys by name through a press: held while down, "went down" and "went up" for one frame each.
// Names too long to be kept inline are looked up the same way as short ones.
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <string>

namespace core_test {
namespace {

struct KeyState {
  bool held, wentDown, wentUp;
  bool operator==(const KeyState&) const = default;
};

KeyState stateOf(const eng::Input& input, const std::string& name) {
  return {input.key(name), input.keyDown(name), input.keyUp(name)};
}

TEST(InputTest, AKeyIsHeldWhileDownAndWentDownOrUpForOneFrame) {
  for (const std::string name : {"A", "Gamepad Left Shoulder"}) {
    SCOPED_TRACE(name);
    eng::Input input;
    input.setKey(name, true);
    EXPECT_EQ(stateOf(input, name), (KeyState{true, true, false}));
    EXPECT_EQ(stateOf(input, name.substr(0, name.size() - 1)), (KeyState{false, false, false}));
    input.beginFrame();
    EXPECT_EQ(stateOf(input, name), (KeyState{true, false, false}));
    input.setKey(name, false);
    EXPECT_EQ(stateOf(input, name), (KeyState{false, false, true}));
    input.beginFrame();
    EXPECT_EQ(stateOf(input, name), (KeyState{false, false, false}));
  }
}

}  // namespace
}  // namespace core_test
