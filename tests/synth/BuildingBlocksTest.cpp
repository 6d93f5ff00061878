/*
 * Tests the synth's building blocks one at a time against results that can be worked out by hand:
 * pitches, gains, levels and sample positions. Signals go in as steady sines, seeded noise,
 * constants or a single impulse, and the output is read sample by sample or through the helpers of
 * signal_measures. Where a part works on a loop, the tests check that what runs past the end
 * arrives at the start. Each test builds its own objects, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Biquad.h"
#include "Envelope.h"
#include "FeedbackDelay.h"
#include "NoiseSource.h"
#include "NoteTable.h"
#include "Oscillator.h"
#include "Prng.h"
#include "SampleBuffer.h"
#include "Sequencer.h"
#include "SignalMeasures.h"
#include "StateVariableFilter.h"

using namespace signal_measures;

namespace {
// The sequencer test's literal 7875 holds only at this rate, and a buffer of kRate samples lasts
// one second.
constexpr int kRate = 44100;
}

TEST(NoteTable, NamesMapToEqualTemperedPitches)
{
    struct Case {
        const char* name;
        int midi;
        double hz;
    };
    // B#3 is MIDI 60, the same key as C4: the octave number belongs to the letter, so B3 (59) is
    // raised by one without changing octave.
    const Case cases[] = {{"A4", 69, 440.0},   {"C4", 60, 261.6256}, {"A0", 21, 27.5},
                          {"C#5", 73, 554.3653}, {"Bb2", 46, 116.5409}, {"B#3", 60, 261.6256}};
    for (const auto& c : cases) {
        EXPECT_EQ(NoteTable::midi(c.name), c.midi) << c.name;
        EXPECT_NEAR(NoteTable::frequency(c.name), c.hz, 1e-3) << c.name;
    }
    // The double space is deliberate: a run of spaces must count as one separator, not produce an
    // empty name.
    EXPECT_EQ(NoteTable::chord("A3 C4  E4"), (std::vector<int>{57, 60, 64}));
}

TEST(NoteTable, RejectsMalformedNames)
{
    // Letter, octave and accidental each go wrong in turn, and lower case is refused as well.
    for (const char* bad : {"H4", "C", "4", "", "Cx4", "c4"})
        EXPECT_THROW(NoteTable::midi(bad), std::invalid_argument) << bad;
}

TEST(Prng, SameSeedSameStreamAndUniformInUnitRange)
{
    Prng a(7), b(7), c(8);
    double sum = 0.0;
    bool differs = false;
    for (int i = 0; i < 100000; ++i) {
        const double x = a.uniform();
        // The streams must be drawn in lockstep, one value each per pass, or the comparison means
        // nothing. ASSERT stops at the first mismatch instead of reporting up to 100000 of them.
        ASSERT_EQ(x, b.uniform());
        differs = differs || x != c.uniform();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        sum += x;
    }
    EXPECT_TRUE(differs);
    // The mean of 100000 uniform values strays by about 0.289 / sqrt(100000) = 0.0009, so 0.01
    // leaves ample room.
    EXPECT_NEAR(sum / 100000.0, 0.5, 0.01);
}

TEST(Oscillator, EveryWaveformRunsAtItsFrequencyWithinFullScale)
{
    for (auto waveform : {Waveform::Sine, Waveform::Triangle, Waveform::Saw, Waveform::Square}) {
        Oscillator osc(waveform, kRate, 0.25);
        std::vector<float> out(kRate);
        for (float& s : out)
            s = osc.next(441.0);
        const int cycles = risingZeroCrossings(out);
        // One second at 441 Hz holds 441 cycles of 100 samples. The count may be one off because a
        // crossing needs a negative sample before it, which the very first sample lacks.
        EXPECT_NEAR(cycles, 441, 1) << static_cast<int>(waveform);
        SampleBuffer buffer = SampleBuffer::fromMono(kRate, out);
        EXPECT_LT(buffer.peak(), 1.2f) << static_cast<int>(waveform);
        // A full-scale triangle or saw has an RMS of 1/sqrt(3) = 0.577, the lowest of the four
        // shapes, so 0.5 suits them all.
        EXPECT_GT(rms(out), 0.5) << static_cast<int>(waveform);
    }
}

TEST(Filters, PassAndStopTheRightBands)
{
    struct Case {
        std::string name;
        std::function<float(float)> filter;
        double hz;
        double minGain;
        double maxGain;
    };
    auto lp = Biquad::lowPass(kRate, 1000.0, 0.707);
    auto hp = Biquad::highPass(kRate, 1000.0, 0.707);
    auto bp = Biquad::bandPass(kRate, 1000.0, 5.0);
    StateVariableFilter svfLow(StateVariableFilter::Mode::LowPass, kRate);
    StateVariableFilter svfHigh(StateVariableFilter::Mode::HighPass, kRate);
    StateVariableFilter svfBand(StateVariableFilter::Mode::BandPass, kRate);
    // The lambdas hold references, so cases that share a filter also share its state, and one case
    // starts with what the last left behind. Measuring only the settled half keeps that out of the
    // result.
    std::vector<Case> cases = {
        {"biquad low-pass, pass band", [&](float x) { return lp.process(x); }, 100.0, 0.95, 1.05},
        {"biquad low-pass, stop band", [&](float x) { return lp.process(x); }, 10000.0, 0.0, 0.02},
        {"biquad high-pass, pass band", [&](float x) { return hp.process(x); }, 10000.0, 0.95, 1.05},
        {"biquad high-pass, stop band", [&](float x) { return hp.process(x); }, 100.0, 0.0, 0.02},
        {"biquad band-pass, centre", [&](float x) { return bp.process(x); }, 1000.0, 0.95, 1.05},
        {"biquad band-pass, an octave off", [&](float x) { return bp.process(x); }, 2000.0, 0.0, 0.2},
        {"svf low-pass, stop band", [&](float x) { return svfLow.process(x, 1000.0, 0.707); }, 10000.0, 0.0, 0.02},
        {"svf high-pass, stop band", [&](float x) { return svfHigh.process(x, 1000.0, 0.707); }, 100.0, 0.0, 0.02},
        {"svf band-pass, centre", [&](float x) { return svfBand.process(x, 1000.0, 5.0); }, 1000.0, 0.95, 1.05},
    };
    for (auto& c : cases) {
        auto x = sine(c.hz, kRate, kRate / 2);
        std::vector<float> y(x.size());
        for (std::size_t i = 0; i < x.size(); ++i)
            y[i] = c.filter(x[i]);
        const std::size_t settled = x.size() / 2;  // skip the filter's start-up transient
        // The second half is 11025 samples, a quarter of a second, which is 25 whole cycles even
        // at 100 Hz.
        const double gain = rms(y, settled) / rms(x, settled);
        EXPECT_GE(gain, c.minGain) << c.name;
        EXPECT_LE(gain, c.maxGain) << c.name;
    }
}

TEST(Filters, LoopFilteringMatchesAnEndlesslyRepeatedInput)
{
    // The loop output must be what the filter gives on the second of three repetitions of the
    // input; only then does it join its own start without a click.
    NoiseSource noise(3);
    std::vector<float> loop(4000);
    for (float& s : loop)
        s = noise.white();
    std::vector<float> repeated;
    for (int i = 0; i < 3; ++i)
        repeated.insert(repeated.end(), loop.begin(), loop.end());

    auto biquadLoop = loop;
    // Each run gets a fresh filter, so the loop and the long version both begin from rest.
    Biquad::lowPass(kRate, 300.0, 4.0).processLoop(biquadLoop);
    auto biquadLong = repeated;
    Biquad::lowPass(kRate, 300.0, 4.0).process(biquadLong);

    auto svfLoop = loop;
    StateVariableFilter(StateVariableFilter::Mode::BandPass, kRate).processLoop(svfLoop, 500.0, 6.0);
    auto svfLong = repeated;
    StateVariableFilter svf(StateVariableFilter::Mode::BandPass, kRate);
    for (float& s : svfLong)
        s = svf.process(s, 500.0, 6.0);

    for (std::size_t i = 0; i < loop.size(); ++i) {
        // The offset of one loop length picks the second repetition; the first still contains the
        // filter's start from rest.
        ASSERT_NEAR(biquadLoop[i], biquadLong[loop.size() + i], 1e-4) << i;
        ASSERT_NEAR(svfLoop[i], svfLong[loop.size() + i], 1e-4) << i;
    }
}

TEST(Envelope, AttackSustainReleaseAndStrike)
{
    const Envelope env(0.01, 0.2, 0.5, 0.3);
    EXPECT_DOUBLE_EQ(env.level(0.0, 1.0), 0.0);
    EXPECT_NEAR(env.level(0.01, 1.0), 1.0, 1e-9);
    EXPECT_NEAR(env.level(0.9, 1.0), 0.5, 1e-3);
    // Halfway through the 0.3 s release the level must be under 0.025. A straight-line release
    // would still be at 0.25 there.
    EXPECT_LT(env.level(1.15, 1.0), 0.5 * 0.05);
    EXPECT_DOUBLE_EQ(env.level(1.3, 1.0), 0.0);
    EXPECT_DOUBLE_EQ(env.totalSeconds(1.0), 1.3);
    EXPECT_NEAR(Envelope::strike(0.5, 0.5), 0.001, 1e-9);  // -60 dB at t60
}

TEST(SampleBuffer, FadesToSilenceAndNormalisesToTheExactPeak)
{
    auto buffer = SampleBuffer::fromMono(kRate, std::vector<float>(1000, 0.25f));
    buffer.fadeEdges(0.001, 0.002);
    EXPECT_EQ(buffer.at(0, 0), 0.0f);
    EXPECT_NEAR(buffer.at(999, 0), 0.0f, 1e-3);
    // The fades cover about 44 samples at the front and 88 at the back, so sample 500 must be
    // untouched.
    EXPECT_EQ(buffer.at(500, 0), 0.25f);
    buffer.normalisePeak(0.8f);
    EXPECT_FLOAT_EQ(buffer.peak(), 0.8f);
}

TEST(Sequencer, LoopIsWholeBarsAndTailsWrapToTheStart)
{
    Sequencer seq(kRate, 84.0, 8);
    EXPECT_EQ(seq.totalSteps(), 128);
    EXPECT_EQ(seq.loopFrames(), 128u * 7875u);  // a sixteenth at 84 BPM is 7875 samples

    const std::vector<float> tail(20000, 0.5f);
    // The tail starts 7875 samples before the loop's end, so 20000 - 7875 = 12125 samples wrap
    // round. The checks below look 10 samples to either side of that point.
    seq.place(tail, seq.totalSteps() - 1, 1.0f, 0.0f);
    const auto mix = seq.mixdown(4.0, 4.0, 0.0f, 0.0f, 0.5f);
    const std::size_t lastStepStart = seq.loopFrames() - 7875;
    EXPECT_GT(mix.at(lastStepStart + 100, 0), 0.1f);
    EXPECT_GT(mix.at(20000 - 7875 - 10, 0), 0.1f) << "the part past the end belongs at the start";
    EXPECT_EQ(mix.at(20000 - 7875 + 10, 0), 0.0f);
    EXPECT_FLOAT_EQ(mix.at(lastStepStart + 100, 0), mix.at(lastStepStart + 100, 1)) << "centre pan";
}

TEST(FeedbackDelay, EchoOfTheLoopsEndArrivesAtItsStart)
{
    std::vector<float> loop(1000, 0.0f);
    // A lone impulse makes each echo readable as a single sample.
    loop[900] = 1.0f;
    FeedbackDelay delay(300, 0.5f, 0.0f);
    const auto wet = delay.wetLoop(loop);
    EXPECT_NEAR(wet[200], 1.0f, 1e-6);  // 900 + 300 wraps to 200
    EXPECT_NEAR(wet[500], 0.5f, 1e-6);  // the second repeat, fed back at half level
    EXPECT_NEAR(wet[900], 0.0f, 1e-6);  // no dry signal in the wet output
}
