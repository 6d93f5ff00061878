#pragma once

#include <cstddef>
#include <vector>

// Interleaved float audio with its format. Everything is rendered in float at full range
// [-1, 1] and only turned into 16-bit integers by the WAV writer.
class SampleBuffer {
public:
    SampleBuffer(int sampleRate, int channels, std::size_t frames);
    static SampleBuffer fromMono(int sampleRate, std::vector<float> samples);

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    double seconds() const { return static_cast<double>(frames()) / sampleRate_; }

    float at(std::size_t frame, int channel) const;
    float& at(std::size_t frame, int channel);
    const std::vector<float>& samples() const { return samples_; }

    // Adds a mono voice starting at a frame. With wrap, whatever runs past the end continues
    // at the start, which is how a loop's ringing tails flow across the seam.
    void addMono(const std::vector<float>& voice, std::size_t startFrame, float gainLeft,
                 float gainRight, bool wrap);

    float peak() const;
    // Scales to an exact peak so that no file clips and levels between files are chosen, not
    // accidental.
    void normalisePeak(float targetPeak);
    // One-shots start and end on silence so the game can cut them anywhere without a click.
    void fadeEdges(double fadeInSeconds, double fadeOutSeconds);

private:
    int sampleRate_;
    int channels_;
    std::vector<float> samples_;
};
