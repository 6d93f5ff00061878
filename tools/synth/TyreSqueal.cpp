#include "TyreSqueal.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "Biquad.h"
#include "NoiseSource.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

struct Wobble {
    double hz;     // whole number of cycles per second, so the loop closes
    double depth;  // in Hz of pitch swing
    double phase;
};

constexpr Wobble kWobbles[] = {{3.0, 28.0, 0.3}, {7.0, 12.0, 1.9}, {13.0, 6.0, 4.1}};

// The phase of the wavering tone in closed form. Integrating the frequency analytically
// means that after exactly one second the phase is exactly kPitchHz cycles on: the wobbles
// integrate to zero over their whole cycles.
double tonePhase(double t)
{
    double phase = TyreSqueal::kPitchHz * t;
    for (const auto& w : kWobbles)
        phase += w.depth / (kTwoPi * w.hz) * (std::sin(kTwoPi * w.hz * t + w.phase) - std::sin(w.phase));
    return phase;
}

std::vector<float> screech(std::size_t frames, int sampleRate)
{
    std::vector<float> out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double p = kTwoPi * tonePhase(t);
        const double tone = std::sin(p) + 0.45 * std::sin(2.0 * p + 0.7) + 0.2 * std::sin(3.0 * p + 1.3);
        // Stick-slip chatter: fast irregular amplitude flutter, the rasp in a squeal.
        const double chatter = 1.0 - 0.25 * (0.5 + 0.5 * std::sin(kTwoPi * 61.0 * t)) -
                               0.15 * (0.5 + 0.5 * std::sin(kTwoPi * 23.0 * t + 1.0));
        out[i] = static_cast<float>(tone * chatter);
    }
    return out;
}

std::vector<float> scrub(std::size_t frames, int sampleRate)
{
    // Noise narrowed around the pitch blurs the tone into a screech, plus broad hiss for the
    // rubber scrubbing the road.
    NoiseSource noise(5150);
    std::vector<float> raw(frames);
    for (float& s : raw)
        s = noise.white();
    auto narrow = raw;
    Biquad::bandPass(sampleRate, TyreSqueal::kPitchHz, 12.0).processLoop(narrow);
    auto broad = raw;
    Biquad::bandPass(sampleRate, 3200.0, 0.9).processLoop(broad);
    std::vector<float> out(frames);
    for (std::size_t i = 0; i < frames; ++i)
        out[i] = 2.5f * narrow[i] + 0.25f * broad[i];
    return out;
}

}  // namespace

SampleBuffer TyreSqueal::render(int sampleRate)
{
    const auto frames = static_cast<std::size_t>(sampleRate);
    auto out = screech(frames, sampleRate);
    const auto noise = scrub(frames, sampleRate);
    for (std::size_t i = 0; i < frames; ++i)
        out[i] = 0.6f * out[i] + noise[i];
    // Tame the top so the squeal is shrill without being painful at full slip.
    Biquad::lowPass(sampleRate, 6000.0, 0.7).processLoop(out);
    Biquad::highPass(sampleRate, 300.0, 0.7).processLoop(out);
    auto sound = SampleBuffer::fromMono(sampleRate, std::move(out));
    sound.normalisePeak(0.7f);
    return sound;
}
