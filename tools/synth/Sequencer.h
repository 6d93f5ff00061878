#pragma once

#include <string_view>
#include <vector>

#include "Instrument.h"
#include "SampleBuffer.h"

// A loop of whole bars on a grid of steps (sixteenth notes by default). Sounds are placed on
// steps; anything that rings past the end wraps round to the start, so the finished loop
// repeats without a seam. Positions are fractional steps so that swing and flams are possible.
class Sequencer {
public:
    Sequencer(int sampleRate, double bpm, int bars, int stepsPerBar = 16);

    int totalSteps() const { return totalSteps_; }
    int stepsPerBar() const { return stepsPerBar_; }
    double stepSeconds() const { return stepSeconds_; }
    std::size_t loopFrames() const { return dry_.frames(); }

    // pan -1 (left) .. 1 (right); echoSend feeds the shared echo bus.
    void place(const std::vector<float>& sound, double step, float gain, float pan, float echoSend = 0.0f);
    void play(Instrument& instrument, int midiNote, double step, double lengthSteps, float velocity,
              float pan, float echoSend = 0.0f);
    void playChord(Instrument& instrument, const std::vector<int>& notes, double step, double lengthSteps,
                   float velocity, float echoSend = 0.0f);

    // One character per step from firstStep on: 'X' accent, 'x' hit, 'o' ghost note,
    // anything else rest. swing delays the off-beat sixteenths by that fraction of a step.
    template <typename MakeSound>
    void pattern(std::string_view hits, int firstStep, MakeSound&& makeSound, float gain, float pan,
                 double swing = 0.0, float echoSend = 0.0f)
    {
        for (std::size_t i = 0; i < hits.size(); ++i) {
            const float accent = accentOf(hits[i]);
            if (accent <= 0.0f)
                continue;
            const int step = firstStep + static_cast<int>(i);
            place(makeSound(), step + swingOffset(step, swing), gain * accent, pan, echoSend);
        }
    }

    // Mixes the dry bus with a stereo echo of the send bus (different delay per side, for
    // width) and normalises to the given peak.
    SampleBuffer mixdown(double leftEchoSteps, double rightEchoSteps, float echoFeedback, float echoLevel,
                         float peak) const;

private:
    static std::vector<float> withSoftOnset(const std::vector<float>& sound);
    static void glue(SampleBuffer& mix);
    static float accentOf(char symbol);
    static double swingOffset(int step, double swing);
    std::size_t frameOf(double step) const;

    int sampleRate_;
    int stepsPerBar_;
    int totalSteps_;
    double stepSeconds_;
    SampleBuffer dry_;
    SampleBuffer echoSend_;
};
