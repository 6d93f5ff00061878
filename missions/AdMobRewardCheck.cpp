/*
 * Takes the pause notification and leaves all state untouched.
 */
#include "missions/AdMobRewardCheck.h"

void AdMobRewardCheck::OnApplicationPause(bool /*paused*/) {}
