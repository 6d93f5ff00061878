#include "Sequencer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "FeedbackDelay.h"
#include "NoteTable.h"

Sequencer::Sequencer(int sampleRate, double bpm, int bars, int stepsPerBar)
    : sampleRate_(sampleRate), stepsPerBar_(stepsPerBar), totalSteps_(bars * stepsPerBar),
      stepSeconds_(60.0 / bpm * 4.0 / stepsPerBar),
      dry_(sampleRate, 2, static_cast<std::size_t>(std::llround(totalSteps_ * stepSeconds_ * sampleRate))),
      echoSend_(sampleRate, 1, dry_.frames())
{
}

std::size_t Sequencer::frameOf(double step) const
{
    double wrapped = std::fmod(step, static_cast<double>(totalSteps_));
    if (wrapped < 0.0)
        wrapped += totalSteps_;
    return static_cast<std::size_t>(std::llround(wrapped * stepSeconds_ * sampleRate_)) % loopFrames();
}

void Sequencer::place(const std::vector<float>& sound, double step, float gain, float pan, float echoSend)
{
    // Constant-power panning keeps a sound equally loud wherever it sits.
    const double angle = (pan + 1.0) * std::numbers::pi / 4.0;
    const auto left = static_cast<float>(gain * std::cos(angle) * std::numbers::sqrt2);
    const auto right = static_cast<float>(gain * std::sin(angle) * std::numbers::sqrt2);
    const std::size_t start = frameOf(step);
    const auto softened = withSoftOnset(sound);
    dry_.addMono(softened, start, left, right, true);
    if (echoSend > 0.0f)
        echoSend_.addMono(softened, start, gain * echoSend, gain * echoSend, true);
}

std::vector<float> Sequencer::withSoftOnset(const std::vector<float>& sound)
{
    // A sound that starts at full level is a one-sample step, a click on top of the hit. Half
    // a millisecond of ramp is too short to blunt a drum but removes the step, also where a
    // downbeat meets the loop's seam.
    constexpr std::size_t kRampFrames = 24;
    auto out = sound;
    for (std::size_t i = 0; i < std::min(kRampFrames, out.size()); ++i)
        out[i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / kRampFrames));
    return out;
}

void Sequencer::play(Instrument& instrument, int midiNote, double step, double lengthSteps, float velocity,
                     float pan, float echoSend)
{
    place(instrument.render(NoteTable::frequency(midiNote), lengthSteps * stepSeconds_, velocity), step, 1.0f,
          pan, echoSend);
}

void Sequencer::playChord(Instrument& instrument, const std::vector<int>& notes, double step,
                          double lengthSteps, float velocity, float echoSend)
{
    // Spread the chord's notes across the stereo field, low notes left to high notes right,
    // the way a keyboard sounds from the player's seat.
    const auto count = static_cast<double>(notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const double pan = count > 1 ? -0.5 + static_cast<double>(i) / (count - 1) : 0.0;
        play(instrument, notes[i], step, lengthSteps, velocity / static_cast<float>(std::sqrt(count)),
             static_cast<float>(pan), echoSend);
    }
}

void Sequencer::glue(SampleBuffer& mix)
{
    // Gentle soft clipping of the loudest kick peaks so that normalising lifts the whole mix,
    // not just the drums. It acts sample by sample, so the loop's seam is untouched.
    constexpr double kDrive = 1.6;
    mix.normalisePeak(1.0f);
    for (std::size_t i = 0; i < mix.frames(); ++i)
        for (int c = 0; c < mix.channels(); ++c)
            mix.at(i, c) = static_cast<float>(std::tanh(kDrive * mix.at(i, c)) / std::tanh(kDrive));
}

float Sequencer::accentOf(char symbol)
{
    switch (symbol) {
    case 'X':
        return 1.0f;
    case 'x':
        return 0.7f;
    case 'o':
        return 0.35f;
    default:
        return 0.0f;
    }
}

double Sequencer::swingOffset(int step, double swing)
{
    // Swing pushes the second eighth of each beat late; on a sixteenth grid that is the
    // third sixteenth of every four.
    return step % 4 == 2 ? swing : 0.0;
}

SampleBuffer Sequencer::mixdown(double leftEchoSteps, double rightEchoSteps, float echoFeedback, float echoLevel,
                                float peak) const
{
    SampleBuffer mix = dry_;
    const auto delayFrames = [this](double steps) {
        return static_cast<std::size_t>(std::llround(steps * stepSeconds_ * sampleRate_));
    };
    FeedbackDelay left(delayFrames(leftEchoSteps), echoFeedback, 0.35f);
    FeedbackDelay right(delayFrames(rightEchoSteps), echoFeedback, 0.35f);
    const auto wetLeft = left.wetLoop(echoSend_.samples());
    const auto wetRight = right.wetLoop(echoSend_.samples());
    for (std::size_t i = 0; i < mix.frames(); ++i) {
        mix.at(i, 0) += echoLevel * wetLeft[i];
        mix.at(i, 1) += echoLevel * wetRight[i];
    }
    glue(mix);
    mix.normalisePeak(peak);
    return mix;
}
