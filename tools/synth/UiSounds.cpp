#include "UiSounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "Biquad.h"
#include "Envelope.h"
#include "NoiseSource.h"
#include "NoteTable.h"
#include "Oscillator.h"
#include "StateVariableFilter.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

std::vector<float> silence(double seconds, int sampleRate)
{
    return std::vector<float>(static_cast<std::size_t>(seconds * sampleRate), 0.0f);
}

double timeOf(std::size_t frame, int sampleRate) { return static_cast<double>(frame) / sampleRate; }

SampleBuffer finish(std::vector<float> samples, int sampleRate, double fadeIn, double fadeOut, float peak)
{
    auto sound = SampleBuffer::fromMono(sampleRate, std::move(samples));
    sound.fadeEdges(fadeIn, fadeOut);
    sound.normalisePeak(peak);
    return sound;
}

// A small bell: inharmonic partials in the proportions of a struck bar or coin, the upper
// ones dying sooner. Added into out from a start time.
void addBell(std::vector<float>& out, int sampleRate, double startSeconds, double hz, double t60, double level)
{
    static constexpr double kRatios[] = {1.0, 2.76, 5.40, 8.93};
    static constexpr double kLevels[] = {1.0, 0.45, 0.2, 0.08};
    for (std::size_t i = static_cast<std::size_t>(startSeconds * sampleRate); i < out.size(); ++i) {
        const double t = timeOf(i, sampleRate) - startSeconds;
        double value = 0.0;
        for (std::size_t k = 0; k < std::size(kRatios); ++k) {
            const double partialHz = hz * kRatios[k];
            if (partialHz < sampleRate * 0.45)
                value += kLevels[k] * std::sin(kTwoPi * partialHz * t) * Envelope::strike(t, t60 / (1.0 + k));
        }
        // A millisecond of attack: a struck bell starts fast, but not with a click.
        out[i] += static_cast<float>(level * value * std::min(1.0, t / 0.001));
    }
}

// A held electronic tone for the countdown: a soft square with a quick attack, gated, so it
// is unmistakable over engine noise but not harsh.
std::vector<float> beepTone(int sampleRate, double seconds, double gate, const std::vector<double>& pitches)
{
    auto out = silence(seconds, sampleRate);
    const Envelope env(0.004, 0.3, 0.8, seconds - gate);
    std::vector<Oscillator> oscillators;
    for (std::size_t k = 0; k < pitches.size(); ++k)
        oscillators.emplace_back(Waveform::Square, sampleRate, 0.0);
    StateVariableFilter soften(StateVariableFilter::Mode::LowPass, sampleRate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double value = 0.0;
        for (std::size_t k = 0; k < pitches.size(); ++k)
            value += oscillators[k].next(pitches[k]);
        value = soften.process(static_cast<float>(value / pitches.size()), 3500.0, 0.7);
        out[i] = static_cast<float>(value * env.level(timeOf(i, sampleRate), gate));
    }
    return out;
}

}  // namespace

SampleBuffer UiSounds::labelSlide(int sampleRate)
{
    // Air rushing past: noise through a band-pass that sweeps up while the level swells and
    // falls, like something flying in from the side.
    auto out = silence(0.3, sampleRate);
    NoiseSource noise(601);
    StateVariableFilter band(StateVariableFilter::Mode::BandPass, sampleRate);
    const double length = static_cast<double>(out.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double x = static_cast<double>(i) / length;
        const double cutoff = 500.0 * std::pow(10.0, 1.0 * x);  // 500 Hz to 5 kHz
        const double swell = std::pow(std::sin(std::numbers::pi * x), 1.6);
        out[i] = static_cast<float>(band.process(noise.white(), cutoff, 1.8) * swell);
    }
    return finish(std::move(out), sampleRate, 0.005, 0.02, 0.5f);
}

SampleBuffer UiSounds::purchase(int sampleRate)
{
    // Cha-ching: the rattle of the till drawer, then two coin bells a fourth apart, rising.
    auto out = silence(0.6, sampleRate);
    NoiseSource noise(602);
    auto drawer = Biquad::highPass(sampleRate, 2500.0, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<float>(0.5 * drawer.process(noise.white()) * Envelope::strike(timeOf(i, sampleRate), 0.05));
    addBell(out, sampleRate, 0.0, NoteTable::frequency("B5"), 0.18, 0.6);
    addBell(out, sampleRate, 0.085, NoteTable::frequency("E6"), 0.55, 0.8);
    return finish(std::move(out), sampleRate, 0.001, 0.06, 0.6f);
}

SampleBuffer UiSounds::countingPoints(int sampleRate)
{
    // Short and bright enough to play twenty times a second without smearing into a tone.
    auto out = silence(0.045, sampleRate);
    addBell(out, sampleRate, 0.0, 2600.0, 0.035, 1.0);
    return finish(std::move(out), sampleRate, 0.0005, 0.01, 0.45f);
}

SampleBuffer UiSounds::countdownBeep(int sampleRate)
{
    return finish(beepTone(sampleRate, 0.3, 0.2, {NoteTable::frequency("A5")}), sampleRate, 0.002, 0.02, 0.55f);
}

SampleBuffer UiSounds::countdownGo(int sampleRate)
{
    // An octave above the beeps with the beep's pitch under it, held longer: clearly the
    // last one and clearly "go".
    const std::vector<double> pitches = {NoteTable::frequency("A6"), NoteTable::frequency("A5") * 1.002};
    return finish(beepTone(sampleRate, 0.7, 0.5, pitches), sampleRate, 0.002, 0.03, 0.6f);
}

SampleBuffer UiSounds::click(int sampleRate)
{
    // A soft tick with a falling blip: reads as a physical button, not a beep.
    auto out = silence(0.04, sampleRate);
    NoiseSource noise(603);
    auto tick = Biquad::bandPass(sampleRate, 4000.0, 1.5);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i, sampleRate);
        phase += (900.0 + 600.0 * std::exp(-t / 0.006)) / sampleRate;
        const double blip = std::sin(kTwoPi * phase) * Envelope::strike(t, 0.03);
        const double snap = tick.process(noise.white()) * Envelope::strike(t, 0.004);
        out[i] = static_cast<float>(0.7 * blip + 1.2 * snap);
    }
    return finish(std::move(out), sampleRate, 0.0005, 0.008, 0.45f);
}
