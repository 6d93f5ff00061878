#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "Biquad.h"
#include "EngineLoop.h"
#include "SignalMeasures.h"
#include "SoundCatalogue.h"
#include "WavWriter.h"

using namespace signal_measures;

namespace {

// Rendering the music takes a second or two, so each sound is rendered once per test program
// and only when a test asks for it (CTest runs every test in a process of its own).
const SampleBuffer& sound(const std::string& name)
{
    static std::map<std::string, SampleBuffer> cache;
    if (auto found = cache.find(name); found != cache.end())
        return found->second;
    for (const auto& entry : SoundCatalogue::entries())
        if (entry.name == name)
            return cache.emplace(name, entry.render(SoundCatalogue::kSampleRate)).first->second;
    throw std::out_of_range("no sound named " + name);
}

std::map<std::string, const SampleBuffer*> rendered()
{
    std::map<std::string, const SampleBuffer*> all;
    for (const auto& entry : SoundCatalogue::entries())
        all.emplace(entry.name, &sound(entry.name));
    return all;
}

bool isMusic(const std::string& name) { return name.ends_with("_music"); }

std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t u16(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

std::string tag(const std::vector<std::uint8_t>& b, std::size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); }

std::vector<std::string> split(const std::string& list)
{
    std::vector<std::string> out;
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, ',');)
        out.push_back(item);
    return out;
}

struct CrashFingerprint {
    double lowShare;
    double highShare;
    double halfEnergySeconds;
};

std::ostream& operator<<(std::ostream& out, const CrashFingerprint& p)
{
    return out << "{low " << p.lowShare << ", high " << p.highShare << ", half energy at " << p.halfEnergySeconds
               << " s}";
}

double energy(const std::vector<float>& x)
{
    double sum = 0.0;
    for (float s : x)
        sum += static_cast<double>(s) * s;
    return sum;
}

CrashFingerprint fingerprint(const std::vector<float>& x)
{
    auto low = x;
    Biquad::lowPass(44100, 250.0, 0.707).process(low);
    auto high = x;
    Biquad::highPass(44100, 2000.0, 0.707).process(high);
    const double total = energy(x);
    double running = 0.0;
    std::size_t half = 0;
    while (half < x.size() && running < 0.5 * total) {
        running += static_cast<double>(x[half]) * x[half];
        ++half;
    }
    return {energy(low) / total, energy(high) / total, static_cast<double>(half) / 44100.0};
}

double relativeDifference(double a, double b) { return std::fabs(a - b) / std::max(a, b); }

}  // namespace

TEST(SoundCatalogue, HoldsEverySoundTheGameAndTheBuildExpect)
{
    std::set<std::string> names;
    for (const auto& entry : SoundCatalogue::entries())
        names.insert(entry.name);
    const std::set<std::string> required = {"crash1", "crash2", "crash3", "label_slide", "purchase",
                                            "counting_points", "menu_music", "gameplay_music", "engine_loop",
                                            "tyre_squeal", "countdown_beep", "countdown_go", "ui_click"};
    EXPECT_EQ(names, required);
    // The build's list of output files: a sound missing there would never be rebuilt.
    const auto buildList = split(DRIFT_SOUND_NAMES);
    EXPECT_EQ(std::set<std::string>(buildList.begin(), buildList.end()), names);
    EXPECT_EQ(buildList.size(), names.size());
}

TEST(SoundCatalogue, LengthsFitTheirUse)
{
    struct Range {
        double minSeconds;
        double maxSeconds;
    };
    const std::map<std::string, Range> ranges = {
        {"crash1", {0.5, 1.5}},        {"crash2", {0.5, 1.5}},         {"crash3", {0.5, 1.5}},
        {"label_slide", {0.2, 0.4}},   {"purchase", {0.4, 0.8}},       {"counting_points", {0.02, 0.1}},
        {"countdown_beep", {0.15, 0.5}}, {"countdown_go", {0.3, 1.0}}, {"ui_click", {0.01, 0.1}},
        {"engine_loop", {0.8, 1.2}},   {"tyre_squeal", {0.8, 1.2}},    {"menu_music", {20.0, 40.0}},
        {"gameplay_music", {20.0, 40.0}},
    };
    for (const auto& [name, range] : ranges) {
        EXPECT_GE(sound(name).seconds(), range.minSeconds) << name;
        EXPECT_LE(sound(name).seconds(), range.maxSeconds) << name;
    }
}

TEST(SoundCatalogue, WavFilesHaveValidHeadersAndMatchingLengths)
{
    for (const auto& [name, buffer] : rendered()) {
        const auto bytes = WavWriter::encode(*buffer);
        ASSERT_GE(bytes.size(), 44u) << name;
        EXPECT_EQ(tag(bytes, 0), "RIFF") << name;
        EXPECT_EQ(u32(bytes, 4), bytes.size() - 8) << name;
        EXPECT_EQ(tag(bytes, 8), "WAVE") << name;
        EXPECT_EQ(tag(bytes, 12), "fmt ") << name;
        EXPECT_EQ(u32(bytes, 16), 16u) << name;
        EXPECT_EQ(u16(bytes, 20), 1u) << name << ": PCM";
        const auto channels = u16(bytes, 22);
        EXPECT_EQ(channels, isMusic(name) ? 2u : 1u) << name;
        EXPECT_EQ(u32(bytes, 24), 44100u) << name;
        EXPECT_EQ(u32(bytes, 28), 44100u * channels * 2) << name;
        EXPECT_EQ(u16(bytes, 32), channels * 2u) << name;
        EXPECT_EQ(u16(bytes, 34), 16u) << name;
        EXPECT_EQ(tag(bytes, 36), "data") << name;
        EXPECT_EQ(u32(bytes, 40), buffer->frames() * channels * 2) << name;
        EXPECT_EQ(bytes.size(), 44 + buffer->frames() * channels * 2) << name;
    }
}

TEST(WavWriter, QuantisesRoundsAndClampsInsteadOfWrapping)
{
    const auto bytes = WavWriter::encode(SampleBuffer::fromMono(44100, {0.0f, 0.5f, -1.0f, 1.5f, -3.0f}));
    const std::vector<std::int16_t> expected = {0, 16384, -32767, 32767, -32767};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(static_cast<std::int16_t>(u16(bytes, 44 + 2 * i)), expected[i]) << i;
}

TEST(SoundCatalogue, LevelsStayBelowFullScaleAndAreNotSilent)
{
    for (const auto& [name, buffer] : rendered()) {
        EXPECT_LE(buffer->peak(), 0.9f) << name;
        EXPECT_GE(buffer->peak(), 0.4f) << name;
        for (int c = 0; c < buffer->channels(); ++c)
            EXPECT_GT(rms(channel(*buffer, c)), 0.03) << name;
    }
}

TEST(SoundCatalogue, OneShotsStartAndEndInSilence)
{
    for (const auto& entry : SoundCatalogue::entries()) {
        if (entry.loops)
            continue;
        const auto samples = channel(sound(entry.name), 0);
        EXPECT_LT(std::fabs(samples.front()), 1e-3) << entry.name;
        EXPECT_LT(std::fabs(samples.back()), 1e-3) << entry.name;
    }
}

TEST(SoundCatalogue, LoopsJoinTheirStartWithoutAClick)
{
    // A seamless loop's last-to-first step is just another step of the signal, so it lies
    // inside the spread of its neighbour steps; so does its bend (change of slope), which a
    // loop cut from a longer render rarely matches even when its step lands small by luck.
    // The exactness of the wrapping itself is tested on the building blocks.
    for (const auto& entry : SoundCatalogue::entries()) {
        if (!entry.loops)
            continue;
        const auto& buffer = sound(entry.name);
        for (int c = 0; c < buffer.channels(); ++c) {
            const auto measure = seam(channel(buffer, c));
            EXPECT_LE(measure.seamStep, measure.typicalStep) << entry.name << " channel " << c;
            EXPECT_LE(measure.seamBend, measure.typicalBend) << entry.name << " channel " << c;
        }
    }
}

TEST(SoundCatalogue, EngineLoopThrobsAtItsFiringRate)
{
    // An engine, not a tone or a hiss: the waveform repeats with each firing, and the
    // four-cylinder pattern repeats every four firings even more closely.
    const auto samples = channel(sound("engine_loop"), 0);
    const double firing = static_cast<double>(samples.size()) / EngineLoop::kFiringsPerLoop;
    const auto lag = [&](double firings) { return static_cast<std::size_t>(std::lround(firings * firing)); };
    EXPECT_GT(circularCorrelation(samples, lag(1)), 0.6);
    EXPECT_GT(circularCorrelation(samples, lag(EngineLoop::kCylinders)), circularCorrelation(samples, lag(1)));
    EXPECT_LT(circularCorrelation(samples, lag(0.5)), 0.3);
}

TEST(SoundCatalogue, EngineLoopIsHeardOnSmallSpeakers)
{
    // Laptop speakers play little below 300 Hz: an idle with all its energy down there is
    // silent on them. Yet it stays a low sound, not a hiss.
    const auto samples = channel(sound("engine_loop"), 0);
    const auto shareAbove = [&](double hz) {
        auto high = samples;
        Biquad::highPass(44100, hz, 0.707).processLoop(high);
        return energy(high) / energy(samples);
    };
    EXPECT_GT(shareAbove(300.0), 0.08);
    EXPECT_LT(shareAbove(1200.0), 0.1);
}

TEST(SoundCatalogue, MusicSpansBassToCymbals)
{
    // Each piece has a bass and kick, a middle of chords and tune, and hats on top; a voice
    // that went silent or lost its filter shows up as a band out of proportion.
    for (const std::string name : {"menu_music", "gameplay_music"}) {
        const auto left = channel(sound(name), 0);
        auto bass = left;
        Biquad::lowPass(44100, 150.0, 0.707).process(bass);
        auto top = left;
        Biquad::highPass(44100, 6000.0, 0.707).process(top);
        auto middle = left;
        Biquad::bandPass(44100, 800.0, 0.5).process(middle);
        const double total = energy(left);
        EXPECT_GT(energy(bass) / total, 0.25) << name;
        EXPECT_LT(energy(bass) / total, 0.8) << name;
        EXPECT_GT(energy(middle) / total, 0.08) << name;
        EXPECT_GT(energy(top) / total, 0.003) << name;
        EXPECT_LT(energy(top) / total, 0.1) << name;
    }
}

TEST(SoundCatalogue, CrashesSoundDifferentFromEachOther)
{
    // Not just different noise: each pair must differ audibly in weight (share of energy in
    // the thud band), brightness (share above 2 kHz) or how long the sound carries on.
    const std::vector<std::string> crashes = {"crash1", "crash2", "crash3"};
    std::vector<CrashFingerprint> prints;
    for (const auto& name : crashes)
        prints.push_back(fingerprint(channel(sound(name), 0)));
    for (std::size_t a = 0; a < crashes.size(); ++a) {
        for (std::size_t b = a + 1; b < crashes.size(); ++b) {
            const auto x = channel(sound(crashes[a]), 0);
            const auto y = channel(sound(crashes[b]), 0);
            EXPECT_LT(std::fabs(correlation(x, y)), 0.3) << crashes[a] << " vs " << crashes[b];
            const double difference = std::max({relativeDifference(prints[a].lowShare, prints[b].lowShare),
                                                relativeDifference(prints[a].highShare, prints[b].highShare),
                                                relativeDifference(prints[a].halfEnergySeconds, prints[b].halfEnergySeconds)});
            EXPECT_GT(difference, 0.25) << crashes[a] << " " << prints[a] << " vs " << crashes[b] << " " << prints[b];
        }
    }
}

TEST(SoundCatalogue, WritesEveryFileWithTheSameBytesOnEveryRun)
{
    // The program's own path (render, encode, write) against a second, in-process rendering:
    // any use of time, uninitialised memory or shared state between sounds shows up here.
    // Per process, so that two builds testing at once do not share a folder.
    const auto folder = std::filesystem::temp_directory_path() / ("drift_synth_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    SoundCatalogue::writeAll(folder / "sounds");
    for (const auto& [name, buffer] : rendered()) {
        std::ifstream file(folder / "sounds" / (name + ".wav"), std::ios::binary);
        ASSERT_TRUE(file) << name;
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes, WavWriter::encode(*buffer)) << name;
    }
    std::filesystem::remove_all(folder);
}
