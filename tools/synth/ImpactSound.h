#pragma once

#include <cstdint>
#include <vector>

#include "SampleBuffer.h"

// What makes one collision sound unlike another. A crash is heard as three layers: the low
// thud of masses meeting, the crunch of panels buckling (a burst of clicks exciting the
// panels' resonant modes) and the ring of struck metal, plus debris settling afterwards.
struct ImpactRecipe {
    std::uint64_t seed = 1;
    double seconds = 1.0;
    double thudHz = 70.0;
    double thudLevel = 1.0;
    double crunchSeconds = 0.25;   // how long the panels keep buckling
    double crunchRate = 300.0;     // clicks per second at the start; thins out over time
    double crunchLevel = 1.0;
    std::vector<double> panelModesHz = {420.0, 760.0, 1250.0, 2300.0};
    double panelQ = 9.0;
    double ringHz = 520.0;         // lowest mode of the ringing part
    double ringLevel = 0.5;
    double ringT60 = 0.6;
    int debrisCount = 6;           // small parts and glass falling after the hit
    double debrisLevel = 0.2;
    double debrisLowHz = 2500.0;
    double debrisHighHz = 6000.0;
};

class ImpactSound {
public:
    static SampleBuffer render(const ImpactRecipe& recipe, int sampleRate);

    // A heavy side-on hit: big thud, long crunch, dull ring.
    static ImpactRecipe heavyCrunch();
    // A sharp glancing bang against a barrier: little thud, bright clang.
    static ImpactRecipe metalBang();
    // A hit that breaks things: medium crunch and a scatter of glass and bits.
    static ImpactRecipe shatter();
};
