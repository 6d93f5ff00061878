#pragma once

#include "SampleBuffer.h"

// A tyre squeal as a one-second loop whose level the game rides with the sideways slip.
// Rubber stick-slip on asphalt sings near a kilohertz with a wavering pitch and a raspy,
// noisy edge; every periodic part repeats a whole number of times per loop.
class TyreSqueal {
public:
    static constexpr double kPitchHz = 1020.0;

    static SampleBuffer render(int sampleRate);
};
