#include "EngineLoop.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "Biquad.h"
#include "Envelope.h"
#include "NoiseSource.h"
#include "Prng.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// No two cylinders burn alike; the uneven pattern repeating every four firings is the lope
// that tells an ear "engine" rather than "buzz".
constexpr std::array<double, EngineLoop::kCylinders> kCylinderStrength = {1.0, 0.82, 0.93, 0.76};

// One combustion: a sharp pressure rise and fall, with a burst of turbulent noise.
double firingPulse(double t, double noise)
{
    if (t < 0.0)
        return 0.0;
    constexpr double kRise = 0.0005;
    const double pressure = (t / kRise) * std::exp(1.0 - t / kRise);
    return pressure + 0.6 * noise * Envelope::strike(t, 0.012);
}

std::vector<float> firingTrain(std::size_t frames, int sampleRate)
{
    Prng prng(4242);
    NoiseSource noise(4243);
    std::vector<float> train(frames);
    const double period = static_cast<double>(frames) / EngineLoop::kFiringsPerLoop;
    const auto pulseFrames = static_cast<std::size_t>(0.02 * sampleRate);
    for (int firing = 0; firing < EngineLoop::kFiringsPerLoop; ++firing) {
        // Half a period late: the loop then starts and ends between two firings, so even
        // starting it cold does not open on the sharp edge of a pulse.
        const double start = (firing + 0.5) * period;
        const double strength = kCylinderStrength[firing % EngineLoop::kCylinders] * prng.range(0.94, 1.06);
        const auto first = static_cast<std::size_t>(std::ceil(start));
        for (std::size_t i = 0; i < pulseFrames; ++i) {
            const double t = (static_cast<double>(first + i) - start) / sampleRate;
            // Modulo: the last firing's tail belongs to the start of the loop.
            train[(first + i) % frames] += static_cast<float>(strength * firingPulse(t, noise.white()));
        }
    }
    return train;
}

std::vector<float> exhaust(const std::vector<float>& train, int sampleRate)
{
    // The pipes and silencer turn clicks into a throb: resonances of the exhaust and the
    // block, all filtered as a loop so that their ringing carries over the seam.
    std::vector<float> out(train.size());
    struct Resonance {
        double hz;
        double q;
        double gain;
    };
    // The upper resonances carry the engine on small speakers, which play little below
    // 200 Hz; without them an idle is a felt hum and nothing more.
    static constexpr Resonance kResonances[] = {{95.0, 1.8, 1.0},   {190.0, 2.5, 0.6}, {410.0, 3.0, 0.7},
                                                {650.0, 2.5, 0.55}, {900.0, 2.0, 0.4}, {1600.0, 1.5, 0.25}};
    for (const auto& resonance : kResonances) {
        auto band = train;
        Biquad::bandPass(sampleRate, resonance.hz, resonance.q).processLoop(band);
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] += static_cast<float>(resonance.gain * band[i]);
    }
    return out;
}

void addRotationHarmonics(std::vector<float>& out, int sampleRate)
{
    // Whole-number multiples of the half-firing rate (the crank's own turn): they repeat a
    // whole number of times per loop and give the low, steady hum under the throb.
    Prng prng(4244);
    const double firingHz = EngineLoop::kFiringsPerLoop * static_cast<double>(sampleRate) / out.size();
    for (int order = 1; order <= 12; ++order) {
        const double hz = firingHz * order / 2.0;
        const double level = 0.05 / order * (order % 2 == 0 ? 1.6 : 0.7);
        const double phase = prng.uniform() * kTwoPi;
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] += static_cast<float>(level * std::sin(kTwoPi * hz * static_cast<double>(i) / sampleRate + phase));
    }
}

void addValveTrain(std::vector<float>& out, int sampleRate)
{
    // Valves seating: a faint, fast metallic ticking at twice the firing rate, the
    // mechanical layer that separates an engine from an exhaust note.
    NoiseSource noise(4246);
    std::vector<float> ticks(out.size());
    const double period = static_cast<double>(out.size()) / (2 * EngineLoop::kFiringsPerLoop);
    const auto tickFrames = static_cast<std::size_t>(0.003 * sampleRate);
    for (int tick = 0; tick < 2 * EngineLoop::kFiringsPerLoop; ++tick) {
        const auto first = static_cast<std::size_t>(std::llround((tick + 0.25) * period));
        for (std::size_t i = 0; i < tickFrames; ++i) {
            const double t = static_cast<double>(i) / sampleRate;
            ticks[(first + i) % ticks.size()] += static_cast<float>(noise.white() * Envelope::strike(t, 0.003));
        }
    }
    Biquad::bandPass(sampleRate, 2800.0, 2.0).processLoop(ticks);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] += 0.05f * ticks[i];
}

void addIntakeNoise(std::vector<float>& out, int sampleRate)
{
    NoiseSource noise(4245);
    std::vector<float> air(out.size());
    for (float& s : air)
        s = noise.white();
    Biquad::bandPass(sampleRate, 1400.0, 0.8).processLoop(air);
    Biquad::lowPass(sampleRate, 2500.0, 0.7).processLoop(air);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] += 0.03f * air[i];
}

}  // namespace

SampleBuffer EngineLoop::render(int sampleRate)
{
    const auto frames = static_cast<std::size_t>(sampleRate);
    auto out = exhaust(firingTrain(frames, sampleRate), sampleRate);
    SampleBuffer probe = SampleBuffer::fromMono(sampleRate, out);
    // Scale the throb to a known level before adding the fixed-level hum and air to it.
    const float throbPeak = probe.peak();
    for (float& s : out)
        s *= 0.6f / throbPeak;
    addRotationHarmonics(out, sampleRate);
    addValveTrain(out, sampleRate);
    addIntakeNoise(out, sampleRate);
    Biquad::highPass(sampleRate, 25.0, 0.7).processLoop(out);
    Biquad::lowPass(sampleRate, 4000.0, 0.7).processLoop(out);
    auto sound = SampleBuffer::fromMono(sampleRate, std::move(out));
    sound.normalisePeak(0.8f);
    return sound;
}
