#include "DrumKit.h"

#include <cmath>
#include <numbers>

#include "Biquad.h"
#include "Envelope.h"
#include "Oscillator.h"

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;
}

DrumKit::DrumKit(double sampleRate, std::uint64_t seed) : sampleRate_(sampleRate), noise_(seed) {}

std::size_t DrumKit::frames(double seconds) const { return static_cast<std::size_t>(seconds * sampleRate_); }

std::vector<float> DrumKit::kick(double punch)
{
    // A sine whose pitch falls fast from a knock to a boom; the short noise click gives the
    // beater's attack that lets a kick cut through on small speakers.
    std::vector<float> out(frames(0.5));
    auto click = Biquad::highPass(sampleRate_, 2500.0, 0.7);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate_;
        const double pitch = 48.0 + (60.0 + 140.0 * punch) * std::exp(-t / 0.035);
        phase += pitch / sampleRate_;
        const double body = std::sin(kTwoPi * phase) * Envelope::strike(t, 0.45);
        const double beater = click.process(noise_.white()) * Envelope::strike(t, 0.012);
        out[i] = static_cast<float>(std::tanh(1.6 * body) / std::tanh(1.6) + 0.35 * punch * beater);
    }
    return out;
}

std::vector<float> DrumKit::snare()
{
    // Two drum-head modes plus the rattle of the snares (band-limited noise) ringing longer.
    std::vector<float> out(frames(0.35));
    auto wires = Biquad::bandPass(sampleRate_, 4200.0, 0.6);
    auto body = Biquad::highPass(sampleRate_, 900.0, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate_;
        const double head = 0.6 * std::sin(kTwoPi * 185.0 * t) + 0.4 * std::sin(kTwoPi * 330.0 * t);
        const double rattle = wires.process(body.process(noise_.white()));
        out[i] = static_cast<float>(0.55 * head * Envelope::strike(t, 0.12) + 1.4 * rattle * Envelope::strike(t, 0.28));
    }
    return out;
}

std::vector<float> DrumKit::clap()
{
    // Several hands a few milliseconds apart: a run of short bursts, then one diffuse tail.
    std::vector<float> out(frames(0.4));
    auto band = Biquad::bandPass(sampleRate_, 1250.0, 1.4);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate_;
        double gate = 0.0;
        for (int burst = 0; burst < 3; ++burst)
            gate += Envelope::strike(t - burst * 0.011, 0.02) * (t >= burst * 0.011 ? 1.0 : 0.0);
        gate += 0.6 * Envelope::strike(t - 0.033, 0.25) * (t >= 0.033 ? 1.0 : 0.0);
        out[i] = static_cast<float>(2.2 * band.process(noise_.white()) * gate);
    }
    return out;
}

std::vector<float> DrumKit::rim()
{
    // A cross-stick: a woody knock, mostly one high mode with a little noise.
    std::vector<float> out(frames(0.12));
    auto band = Biquad::bandPass(sampleRate_, 1800.0, 3.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate_;
        const double knock = std::sin(kTwoPi * 1650.0 * t) * Envelope::strike(t, 0.035) +
                             0.5 * std::sin(kTwoPi * 420.0 * t) * Envelope::strike(t, 0.05);
        out[i] = static_cast<float>(0.6 * knock + 1.2 * band.process(noise_.white()) * Envelope::strike(t, 0.02));
    }
    return out;
}

std::vector<float> DrumKit::metallicHat(double t60Seconds)
{
    // Six square waves at unrelated frequencies make a dense, clangorous spectrum that plain
    // noise lacks; the high-pass keeps only the sizzle.
    static constexpr double kPartials[] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    std::vector<Oscillator> oscillators;
    for (std::size_t k = 0; k < std::size(kPartials); ++k)
        oscillators.emplace_back(Waveform::Square, sampleRate_, 0.13 * static_cast<double>(k));
    std::vector<float> out(frames(t60Seconds * 1.1));
    auto highPass = Biquad::highPass(sampleRate_, 7000.0, 0.7);
    auto presence = Biquad::peaking(sampleRate_, 10000.0, 1.0, 6.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate_;
        double metal = 0.0;
        for (std::size_t k = 0; k < oscillators.size(); ++k)
            metal += oscillators[k].next(kPartials[k] * 1.7);
        const double source = metal / 6.0 + 0.5 * noise_.white();
        const float shaped = presence.process(highPass.process(static_cast<float>(source)));
        out[i] = static_cast<float>(shaped * Envelope::strike(t, t60Seconds));
    }
    return out;
}

std::vector<float> DrumKit::closedHat() { return metallicHat(0.06); }

std::vector<float> DrumKit::openHat() { return metallicHat(0.4); }

std::vector<float> DrumKit::shaker()
{
    std::vector<float> out(frames(0.1));
    auto band = Biquad::bandPass(sampleRate_, 6500.0, 1.2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate_;
        // A soft attack: beads hit the shell over a few milliseconds, not all at once.
        const double swell = std::min(1.0, t / 0.012);
        out[i] = static_cast<float>(band.process(noise_.white()) * swell * Envelope::strike(t, 0.08));
    }
    return out;
}

std::vector<float> DrumKit::cymbal()
{
    std::vector<float> out(frames(2.0));
    auto highPass = Biquad::highPass(sampleRate_, 3500.0, 0.7);
    auto shimmer = Biquad::peaking(sampleRate_, 7500.0, 0.8, 5.0);
    static constexpr double kModes[] = {431.0, 587.0, 845.0, 1137.0, 1503.0, 2211.0};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate_;
        double ring = 0.0;
        for (double mode : kModes)
            ring += std::sin(kTwoPi * mode * 3.1 * t + mode);
        const double source = noise_.white() + 0.05 * ring;
        out[i] = static_cast<float>(shimmer.process(highPass.process(static_cast<float>(source))) *
                                    Envelope::strike(t, 1.9));
    }
    return out;
}
