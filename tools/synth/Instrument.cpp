#include "Instrument.h"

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
    // Random start phases: unison copies all starting in phase would give every note the same
    // sharp flam at its start.
    std::vector<Oscillator> oscillators;
    const int copies = patch_.unison < 1 ? 1 : patch_.unison;
    for (int i = 0; i < copies; ++i)
        oscillators.emplace_back(patch_.waveform, sampleRate_, copies == 1 ? 0.0 : prng_.uniform());
    return oscillators;
}

double Instrument::unisonDetuneRatio(std::size_t index) const
{
    const int copies = patch_.unison < 1 ? 1 : patch_.unison;
    if (copies == 1)
        return 1.0;
    const double spread = static_cast<double>(index) / (copies - 1) - 0.5;  // -0.5 .. 0.5
    return std::pow(2.0, spread * patch_.detuneCents / 1200.0);
}

double Instrument::cutoffAt(double t, double frequencyHz, float velocity) const
{
    const double keyTrack = std::pow(frequencyHz / kMiddleC, patch_.cutoffKeyTrack);
    const double envelope = patch_.cutoffEnvOctaves * velocity * Envelope::strike(t, patch_.cutoffEnvDecay);
    return patch_.cutoffHz * keyTrack * std::pow(2.0, envelope);
}

double Instrument::sourceSample(double t, double frequencyHz, std::vector<Oscillator>& oscillators,
                                double& carrierPhase, double& modulatorPhase, double& subPhase) const
{
    double value = 0.0;
    if (patch_.fmRatio > 0.0) {
        const double index = patch_.fmIndex * Envelope::strike(t, patch_.fmDecay);
        value = std::sin(kTwoPi * carrierPhase + index * std::sin(kTwoPi * modulatorPhase));
        carrierPhase = wrapPhase(carrierPhase + frequencyHz / sampleRate_);
        modulatorPhase = wrapPhase(modulatorPhase + frequencyHz * patch_.fmRatio / sampleRate_);
    } else {
        for (std::size_t i = 0; i < oscillators.size(); ++i)
            value += oscillators[i].next(frequencyHz * unisonDetuneRatio(i));
        // Divide by the square root: detuned copies add in power, not in amplitude.
        value /= std::sqrt(static_cast<double>(oscillators.size()));
    }
    if (patch_.subOctaveLevel > 0.0) {
        value += patch_.subOctaveLevel * std::sin(kTwoPi * subPhase);
        subPhase = wrapPhase(subPhase + 0.5 * frequencyHz / sampleRate_);
    }
    return value;
}

std::vector<float> Instrument::render(double frequencyHz, double gateSeconds, float velocity)
{
    const auto frames = static_cast<std::size_t>(patch_.amp.totalSeconds(gateSeconds) * sampleRate_);
    std::vector<float> out(frames);
    auto oscillators = makeUnison();
    StateVariableFilter filter(StateVariableFilter::Mode::LowPass, sampleRate_);
    const bool filtered = patch_.cutoffHz < 18000.0 || patch_.cutoffEnvOctaves > 0.0;
    double carrierPhase = 0.0, modulatorPhase = 0.0, subPhase = 0.0;

    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / sampleRate_;
        const double vibrato = std::pow(2.0, patch_.vibratoCents / 1200.0 * std::sin(kTwoPi * patch_.vibratoHz * t));
        const double pitch = frequencyHz * vibrato;
        double value = sourceSample(t, pitch, oscillators, carrierPhase, modulatorPhase, subPhase);
        if (filtered)
            value = filter.process(static_cast<float>(value), cutoffAt(t, frequencyHz, velocity), patch_.resonance);
        const double tremolo = 1.0 - patch_.tremoloDepth * 0.5 * (1.0 - std::cos(kTwoPi * patch_.tremoloHz * t));
        out[i] = static_cast<float>(value * tremolo * patch_.amp.level(t, gateSeconds) * velocity * patch_.level);
    }
    return out;
}
