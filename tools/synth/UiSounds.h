#pragma once

#include "SampleBuffer.h"

// The short sounds of menus and the race start. Each is a finished one-shot that starts and
// ends on silence.
class UiSounds {
public:
    static SampleBuffer labelSlide(int sampleRate);
    static SampleBuffer purchase(int sampleRate);
    static SampleBuffer countingPoints(int sampleRate);
    static SampleBuffer countdownBeep(int sampleRate);
    static SampleBuffer countdownGo(int sampleRate);
    static SampleBuffer click(int sampleRate);
};
