#pragma once
// Mission progress: "levels" counts the level buttons open on the level-select screen. The
// missions stand at build indices 1, 2, 3 ... in button order, so winning the scene of build
// index b opens button b (counting from 0), the next mission's.
#include <string_view>

namespace levels {

inline constexpr std::string_view kKey = "levels";

// The unlock rule every winning trigger runs: store the active scene's build index + 1 when
// it is not below the stored value (read with default 0). Never lowers the value.
void unlockAfterWin();
// The same for a given build index (what the rule does with the active scene's).
void unlockAfterWinning(int buildIndex);
// Whether the level-select screen opens the button of the mission at this build index (button
// buildIndex - 1 is open while it is below "levels", read with the screen's default 1).
bool isOpen(int buildIndex);

}  // namespace levels
