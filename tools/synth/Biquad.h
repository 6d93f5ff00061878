#pragma once

#include <vector>

// Second-order IIR section with the well-known "audio EQ cookbook" designs. Used where a
// fixed filter is needed (resonant modes of struck metal, shaping bands); sweeps use the
// state-variable filter, which retunes cheaply and stably.
class Biquad {
public:
    static Biquad lowPass(double sampleRate, double cutoffHz, double q);
    static Biquad highPass(double sampleRate, double cutoffHz, double q);
    // Unity gain at the centre, so a bank of high-Q band-passes excited by one impulse rings
    // every mode at a comparable level.
    static Biquad bandPass(double sampleRate, double centreHz, double q);
    static Biquad peaking(double sampleRate, double centreHz, double q, double gainDb);

    float process(float x);
    void process(std::vector<float>& samples);
    // Filters a buffer as if it repeated forever: the first pass only warms the state up with
    // the loop's own end, the second pass writes. The output then joins its start seamlessly.
    void processLoop(std::vector<float>& samples);
    void reset();

private:
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2);

    double b0_, b1_, b2_, a1_, a2_;
    double z1_ = 0.0, z2_ = 0.0;
};
