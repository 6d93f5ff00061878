#pragma once

#include "SampleBuffer.h"

// An idling four-cylinder, four-stroke engine as a one-second loop. The game speeds it up
// with the revs, so the loop holds a whole number of firings and every other component
// repeats a whole number of times too: it joins its own start without a seam.
class EngineLoop {
public:
    static constexpr int kFiringsPerLoop = 32;  // 960 rpm: two firings per crank turn
    static constexpr int kCylinders = 4;

    static SampleBuffer render(int sampleRate);
};
