#include "Instrument.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "StateVariableFilter.h"

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kMiddleC = 261.63;

double wrapPhase(double phase) { return phase - std::floor(phase); }
}  // namespace

Instrument::Instrument(Patch patch, double sampleRate, std::uint64_t seed)
    : patch_(patch), sampleRate_(sampleRate), prng_(seed)
{
}

std::vector<Oscillator> Instrument::makeUnison()
{
    // Random start phases: copies starting in phase would add up to one spike at every note's
    // start and then drift apart the same way on every note.
    std::vector<Oscillator> oscillators;
    const int copies = std::max(patch_.unison, 1);
    for (int i = 0; i < copies; ++i)
        oscillators.emplace_back(patch_.waveform, sampleRate_, copies == 1 ? 0.0 : prng_.uniform());
    return oscillators;
}

std::vector<double> Instrument::unisonDetuneRatios() const
{
    // Copies spread evenly across the detune range, the outermost ones detuneCents apart.
    const int copies = std::max(patch_.unison, 1);
    std::vector<double> ratios;
    for (int i = 0; i < copies; ++i) {
        const double spread = copies == 1 ? 0.0 : static_cast<double>(i) / (copies - 1) - 0.5;
        ratios.push_back(std::exp2(spread * patch_.detuneCents / 1200.0));
    }
    return ratios;
}

double Instrument::cutoffAt(double t, double keyTrackedCutoff, float velocity) const
{
    const double envelope = patch_.cutoffEnvOctaves * velocity * Envelope::strike(t, patch_.cutoffEnvDecay);
    return keyTrackedCutoff * std::exp2(envelope);
}

double Instrument::sourceSample(double t, double frequencyHz, Voice& voice) const
{
    double value = 0.0;
    if (patch_.fmRatio > 0.0) {
        const double index = patch_.fmIndex * Envelope::strike(t, patch_.fmDecay);
        value = std::sin(kTwoPi * voice.carrierPhase + index * std::sin(kTwoPi * voice.modulatorPhase));
        voice.carrierPhase = wrapPhase(voice.carrierPhase + frequencyHz / sampleRate_);
        voice.modulatorPhase = wrapPhase(voice.modulatorPhase + frequencyHz * patch_.fmRatio / sampleRate_);
    } else {
        for (std::size_t i = 0; i < voice.oscillators.size(); ++i)
            value += voice.oscillators[i].next(frequencyHz * voice.detuneRatios[i]);
        // Divide by the square root: detuned copies add in power, not in amplitude.
        value /= std::sqrt(static_cast<double>(voice.oscillators.size()));
    }
    if (patch_.subOctaveLevel > 0.0) {
        value += patch_.subOctaveLevel * std::sin(kTwoPi * voice.subPhase);
        voice.subPhase = wrapPhase(voice.subPhase + 0.5 * frequencyHz / sampleRate_);
    }
    return value;
}

std::vector<float> Instrument::render(double frequencyHz, double gateSeconds, float velocity)
{
    const auto frames = static_cast<std::size_t>(patch_.amp.totalSeconds(gateSeconds) * sampleRate_);
    std::vector<float> out(frames);
    Voice voice{makeUnison(), unisonDetuneRatios()};
    StateVariableFilter filter(StateVariableFilter::Mode::LowPass, sampleRate_);
    const bool filtered = patch_.cutoffHz < 18000.0 || patch_.cutoffEnvOctaves > 0.0;
    const double keyTrackedCutoff = patch_.cutoffHz * std::pow(frequencyHz / kMiddleC, patch_.cutoffKeyTrack);

    // The filter envelope moves at a control rate of 1/16 of the audio rate (2.8 kHz here):
    // far faster than any sweep, at a sixteenth of the cost.
    constexpr std::size_t kControlPeriod = 16;
    double cutoff = keyTrackedCutoff;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / sampleRate_;
        if (i % kControlPeriod == 0)
            cutoff = cutoffAt(t, keyTrackedCutoff, velocity);
        double pitch = frequencyHz;
        if (patch_.vibratoCents > 0.0)
            pitch *= std::exp2(patch_.vibratoCents / 1200.0 * std::sin(kTwoPi * patch_.vibratoHz * t));
        double value = sourceSample(t, pitch, voice);
        if (filtered)
            value = filter.process(static_cast<float>(value), cutoff, patch_.resonance);
        const double tremolo =
            patch_.tremoloDepth > 0.0 ? 1.0 - patch_.tremoloDepth * 0.5 * (1.0 - std::cos(kTwoPi * patch_.tremoloHz * t)) : 1.0;
        out[i] = static_cast<float>(value * tremolo * patch_.amp.level(t, gateSeconds) * velocity * patch_.level);
    }
    return out;
}
