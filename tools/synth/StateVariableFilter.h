#pragma once

#include <vector>

// Trapezoidal state-variable filter (low, band and high outputs at once). Unlike a biquad it
// stays stable and free of zipper noise when its cutoff moves every sample, which every
// filter sweep here needs.
class StateVariableFilter {
public:
    enum class Mode { LowPass, BandPass, HighPass };

    StateVariableFilter(Mode mode, double sampleRate);

    // resonance is the filter's Q: 0.707 is flat, higher values ring at the cutoff.
    float process(float x, double cutoffHz, double resonance);
    // Fixed-tuning loop filtering, warmed up on the loop itself (see Biquad::processLoop).
    void processLoop(std::vector<float>& samples, double cutoffHz, double resonance);

private:
    // Retuning costs a tan(); callers that sweep slowly can hold the cutoff for a few samples
    // and the coefficients are then reused.
    void tune(double cutoffHz, double resonance);

    Mode mode_;
    double sampleRate_;
    double ic1_ = 0.0, ic2_ = 0.0;
    double tunedCutoff_ = -1.0, tunedResonance_ = -1.0;
    double k_ = 0.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
};
