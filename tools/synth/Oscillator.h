#pragma once

enum class Waveform { Sine, Triangle, Saw, Square };

// A phase-accumulating oscillator. The frequency is passed per sample so that pitch sweeps,
// vibrato and FM need no separate code paths.
class Oscillator {
public:
    Oscillator(Waveform waveform, double sampleRate, double startPhase = 0.0);

    float next(double frequencyHz);
    double phase() const { return phase_; }

private:
    float sawBandLimited(double increment) const;
    float squareBandLimited(double increment) const;

    Waveform waveform_;
    double sampleRate_;
    double phase_;  // in cycles, [0, 1)
};
