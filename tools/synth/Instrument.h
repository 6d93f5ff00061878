#pragma once

#include <cstdint>
#include <vector>

#include "Envelope.h"
#include "Oscillator.h"
#include "Prng.h"

// Everything that makes one melodic voice sound like itself. A patch is plain data so that a
// piece of music reads as a list of instruments followed by the notes they play.
struct Patch {
    Waveform waveform = Waveform::Saw;
    int unison = 1;              // detuned copies of the oscillator, for width and shimmer
    double detuneCents = 0.0;    // spread between the outermost unison copies
    double subOctaveLevel = 0.0; // sine an octave below, for weight under a bass
    // Two-operator FM replaces the oscillator when fmRatio > 0: a sine carrier modulated by a
    // sine at fmRatio times the note. A decaying index gives electric-piano and bell tones.
    double fmRatio = 0.0;
    double fmIndex = 0.0;
    double fmDecay = 1.0;        // seconds for the index to fall by 60 dB
    double cutoffHz = 20000.0;   // low-pass cutoff with the filter envelope closed
    double cutoffEnvOctaves = 0.0;
    double cutoffEnvDecay = 0.3;
    double cutoffKeyTrack = 0.0; // 1 = the cutoff moves with the pitch, keeping timbre even
    double resonance = 0.707;
    Envelope amp{0.005, 0.4, 0.7, 0.2};
    double vibratoHz = 0.0;
    double vibratoCents = 0.0;
    double tremoloHz = 0.0;
    double tremoloDepth = 0.0;
    double level = 1.0;
};

// Renders single notes of a patch, each a finished mono sound including its release tail.
class Instrument {
public:
    Instrument(Patch patch, double sampleRate, std::uint64_t seed);

    std::vector<float> render(double frequencyHz, double gateSeconds, float velocity);

private:
    // The running state of one note while it renders.
    struct Voice {
        std::vector<Oscillator> oscillators;
        std::vector<double> detuneRatios;
        double carrierPhase = 0.0;
        double modulatorPhase = 0.0;
        double subPhase = 0.0;
    };

    double sourceSample(double t, double frequencyHz, Voice& voice) const;
    double cutoffAt(double t, double keyTrackedCutoff, float velocity) const;
    std::vector<Oscillator> makeUnison();
    std::vector<double> unisonDetuneRatios() const;

    Patch patch_;
    double sampleRate_;
    Prng prng_;
};
