#pragma once

#include "SampleBuffer.h"

// The garage and menu loop: slow, swung lounge in F major (electric piano, round bass,
// soft kit, a vibraphone tune), calm enough to sit under menus for minutes.
class MenuMusic {
public:
    static SampleBuffer render(int sampleRate);
};
