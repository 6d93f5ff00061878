#include "ImpactSound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Biquad.h"
#include "Envelope.h"
#include "NoiseSource.h"
#include "Prng.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

class Layers {
public:
    Layers(const ImpactRecipe& recipe, int sampleRate)
        : recipe_(recipe), rate_(sampleRate), frames_(static_cast<std::size_t>(recipe.seconds * sampleRate)),
          prng_(recipe.seed), noise_(recipe.seed * 7919 + 1)
    {
    }

    std::vector<float> thud()
    {
        // Mass meeting mass: a low sine sagging in pitch, and low-passed noise for the body.
        std::vector<float> out(frames_);
        auto body = Biquad::lowPass(rate_, 250.0, 0.7);
        double phase = 0.0;
        for (std::size_t i = 0; i < frames_; ++i) {
            const double t = time(i);
            phase += recipe_.thudHz * (1.0 + 0.8 * std::exp(-t / 0.04)) / rate_;
            const double tone = std::sin(kTwoPi * phase) * Envelope::strike(t, 0.3);
            const double rumble = body.process(noise_.white()) * Envelope::strike(t, 0.45);
            out[i] = static_cast<float>(recipe_.thudLevel * (0.8 * tone + 1.5 * rumble));
        }
        return out;
    }

    std::vector<float> crunch()
    {
        // Buckling sheet metal is a rapid irregular series of snaps. Each snap is a tiny noise
        // burst; the panel modes ring after every one, which is what makes it sound like a
        // car body and not like gravel.
        std::vector<float> excitation(frames_);
        double t = 0.0;
        while (t < recipe_.crunchSeconds) {
            const double progress = t / recipe_.crunchSeconds;
            const double rate = recipe_.crunchRate * (1.0 - 0.8 * progress);
            addSnap(excitation, t, (1.0 - progress) * prng_.range(0.4, 1.0));
            t += -std::log(1.0 - prng_.uniform()) / rate;  // random gaps, as in any crumpling
        }
        std::vector<float> out(frames_);
        for (double mode : recipe_.panelModesHz) {
            auto resonator = Biquad::bandPass(rate_, mode * prng_.range(0.97, 1.03), recipe_.panelQ);
            for (std::size_t i = 0; i < frames_; ++i)
                out[i] += resonator.process(excitation[i]);
        }
        // A narrow band-pass passes little of a click's energy, hence the large gain; the
        // low-passed clicks themselves add the crackle between the rings.
        auto crackle = Biquad::lowPass(rate_, 2500.0, 0.7);
        for (std::size_t i = 0; i < frames_; ++i)
            out[i] = static_cast<float>(recipe_.crunchLevel * (5.0 * out[i] + 0.2 * crackle.process(excitation[i])));
        return out;
    }

    std::vector<float> ring()
    {
        // A struck plate's modes are inharmonic; each pair is slightly detuned so the ring
        // beats, and higher modes die sooner, as they do in real metal.
        static constexpr double kRatios[] = {1.0, 1.47, 2.09, 2.56, 3.18, 3.87, 4.65, 5.43};
        std::vector<float> out(frames_);
        for (std::size_t k = 0; k < std::size(kRatios); ++k) {
            const double frequency = recipe_.ringHz * kRatios[k] * prng_.range(0.985, 1.015);
            const double amplitude = recipe_.ringLevel / std::pow(static_cast<double>(k + 1), 0.6);
            const double t60 = recipe_.ringT60 / (1.0 + 0.35 * static_cast<double>(k));
            const double beat = prng_.range(1.5, 5.0);
            const double phase = prng_.uniform() * kTwoPi;
            for (std::size_t i = 0; i < frames_; ++i) {
                const double t = time(i);
                const double wobble = 1.0 - 0.3 * (0.5 - 0.5 * std::cos(kTwoPi * beat * t));
                out[i] += static_cast<float>(amplitude * wobble * std::sin(kTwoPi * frequency * t + phase) *
                                             Envelope::strike(t, t60));
            }
        }
        return out;
    }

    std::vector<float> debris()
    {
        std::vector<float> out(frames_);
        for (int n = 0; n < recipe_.debrisCount; ++n) {
            const double start = prng_.range(0.06, recipe_.seconds * 0.7);
            const double frequency = prng_.range(recipe_.debrisLowHz, recipe_.debrisHighHz);
            const double t60 = prng_.range(0.04, 0.14);
            const double level = recipe_.debrisLevel * prng_.range(0.4, 1.0);
            for (std::size_t i = frameAt(start); i < frames_; ++i) {
                const double t = time(i) - start;
                if (t > t60)
                    break;
                // The upper partial is left out where it would fold back below Nyquist.
                const double upper = frequency * 2.7 < 0.45 * rate_ ? 0.5 * std::sin(kTwoPi * frequency * 2.7 * t) : 0.0;
                const double ping = std::sin(kTwoPi * frequency * t) + upper;
                // Half a millisecond of attack: a small piece hitting the road clicks less
                // than an instant start would.
                const double attack = std::min(1.0, t / 0.0005);
                out[i] += static_cast<float>(level * ping * attack * Envelope::strike(t, t60));
            }
        }
        return out;
    }

    std::vector<float> impactBurst()
    {
        // The first few milliseconds are broadband: the sound of the hit itself.
        std::vector<float> out(frames_);
        auto tone = Biquad::lowPass(rate_, 5000.0, 0.7);
        for (std::size_t i = 0; i < frames_; ++i)
            out[i] = static_cast<float>(tone.process(noise_.white()) * Envelope::strike(time(i), 0.07));
        return out;
    }

private:
    double time(std::size_t frame) const { return static_cast<double>(frame) / rate_; }
    std::size_t frameAt(double seconds) const { return static_cast<std::size_t>(seconds * rate_); }

    void addSnap(std::vector<float>& out, double start, double level)
    {
        const std::size_t first = frameAt(start);
        const std::size_t length = static_cast<std::size_t>(prng_.range(0.0005, 0.003) * rate_);
        for (std::size_t i = 0; i < length && first + i < out.size(); ++i)
            out[first + i] += static_cast<float>(level * noise_.white());
    }

    const ImpactRecipe& recipe_;
    int rate_;
    std::size_t frames_;
    Prng prng_;
    NoiseSource noise_;
};

void mixInto(std::vector<float>& mix, const std::vector<float>& layer, double gain)
{
    for (std::size_t i = 0; i < mix.size(); ++i)
        mix[i] += static_cast<float>(gain * layer[i]);
}

// The first hit is far louder than the crunch and ring that carry the sound; soft clipping
// brings them closer, the way a close microphone overloading on a crash does.
void saturate(std::vector<float>& mix, double drive)
{
    float peak = 0.0f;
    for (float s : mix)
        peak = std::max(peak, std::fabs(s));
    if (peak <= 0.0f)
        return;
    for (float& s : mix)
        s = static_cast<float>(std::tanh(drive * s / peak) / std::tanh(drive));
}

}  // namespace

SampleBuffer ImpactSound::render(const ImpactRecipe& recipe, int sampleRate)
{
    Layers layers(recipe, sampleRate);
    std::vector<float> mix(static_cast<std::size_t>(recipe.seconds * sampleRate));
    mixInto(mix, layers.impactBurst(), 0.6);
    mixInto(mix, layers.thud(), 1.0);
    mixInto(mix, layers.crunch(), 1.0);
    mixInto(mix, layers.ring(), 1.0);
    mixInto(mix, layers.debris(), 1.0);
    // Remove sub-audio offset left by the asymmetric thud; speakers only turn it into a pop.
    Biquad::highPass(sampleRate, 30.0, 0.7).process(mix);
    saturate(mix, 2.5);
    auto sound = SampleBuffer::fromMono(sampleRate, std::move(mix));
    sound.fadeEdges(0.002, 0.08);
    sound.normalisePeak(0.89f);
    return sound;
}

ImpactRecipe ImpactSound::heavyCrunch()
{
    ImpactRecipe r;
    r.seed = 101;
    r.seconds = 1.1;
    r.thudHz = 58.0;
    r.thudLevel = 2.0;
    r.crunchSeconds = 0.45;
    r.crunchRate = 420.0;
    r.crunchLevel = 1.2;
    r.panelModesHz = {310.0, 540.0, 890.0, 1420.0, 2100.0};
    r.panelQ = 7.0;
    r.ringHz = 330.0;
    r.ringLevel = 0.4;
    r.ringT60 = 1.0;
    r.debrisCount = 4;
    r.debrisLevel = 0.12;
    return r;
}

ImpactRecipe ImpactSound::metalBang()
{
    ImpactRecipe r;
    r.seed = 202;
    r.seconds = 0.9;
    r.thudHz = 85.0;
    r.thudLevel = 0.5;
    r.crunchSeconds = 0.12;
    r.crunchRate = 250.0;
    r.crunchLevel = 0.7;
    r.panelModesHz = {640.0, 1180.0, 1900.0, 3100.0};
    r.panelQ = 14.0;
    r.ringHz = 610.0;
    r.ringLevel = 0.7;
    r.ringT60 = 0.85;
    r.debrisCount = 3;
    r.debrisLevel = 0.1;
    return r;
}

ImpactRecipe ImpactSound::shatter()
{
    ImpactRecipe r;
    r.seed = 303;
    r.seconds = 1.2;
    r.thudHz = 70.0;
    r.thudLevel = 0.9;
    r.crunchSeconds = 0.3;
    r.crunchRate = 320.0;
    r.crunchLevel = 0.9;
    r.panelModesHz = {450.0, 820.0, 1330.0, 2500.0};
    r.panelQ = 9.0;
    r.ringHz = 470.0;
    r.ringLevel = 0.3;
    r.ringT60 = 0.5;
    r.debrisCount = 22;
    r.debrisLevel = 0.28;
    r.debrisLowHz = 3500.0;
    r.debrisHighHz = 9000.0;
    return r;
}
