#pragma once

#include "SampleBuffer.h"

// The race loop: four-on-the-floor electronic in A minor at 126 BPM, with a rolling bass,
// off-beat chord stabs, a sixteenth arpeggio and a lead that joins for the second half.
class GameplayMusic {
public:
    static SampleBuffer render(int sampleRate);
};
