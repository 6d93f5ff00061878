/*
 * Stores interleaved samples in one vector and mixes, scales and fades them in place. The frame
 * count is derived from the vector's length and the channel count. Mixing doesn't clamp, so
 * overlapping voices can sum past 1 until normalisePeak scales the whole buffer.
 */
#include "SampleBuffer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

SampleBuffer::SampleBuffer(int sampleRate, int channels, std::size_t frames)
    : sampleRate_(sampleRate), channels_(channels),
      samples_(frames * static_cast<std::size_t>(channels), 0.0f)
{
    if (sampleRate <= 0 || channels < 1 || channels > 2)
        throw std::invalid_argument("SampleBuffer: unsupported format");
}

SampleBuffer SampleBuffer::fromMono(int sampleRate, std::vector<float> samples)
{
    // Starting with zero frames lets the constructor check the rate before the samples are moved
    // in.
    SampleBuffer buffer(sampleRate, 1, 0);
    buffer.samples_ = std::move(samples);
    return buffer;
}

float SampleBuffer::at(std::size_t frame, int channel) const
{
    // The caller keeps both indices in range; stereo frame 3, channel 1 is index 7.
    return samples_[frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel)];
}

float& SampleBuffer::at(std::size_t frame, int channel)
{
    return samples_[frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel)];
}

void SampleBuffer::addMono(const std::vector<float>& voice, std::size_t startFrame, float gainLeft,
                           float gainRight, bool wrap)
{
    const std::size_t total = frames();
    // Also keeps the modulo below from dividing by zero.
    if (total == 0)
        return;
    for (std::size_t i = 0; i < voice.size(); ++i) {
        std::size_t frame = startFrame + i;
        if (frame >= total) {
            if (!wrap)
                break;
            // The modulo lets a voice lap a short loop repeatedly: with 100 frames, frame 250
            // lands on 50.
            frame %= total;
        }
        if (channels_ == 1) {
            // Mono takes the average of the two gains, so 1.0 and 0.5 give 0.75.
            at(frame, 0) += voice[i] * 0.5f * (gainLeft + gainRight);
        } else {
            at(frame, 0) += voice[i] * gainLeft;
            at(frame, 1) += voice[i] * gainRight;
        }
    }
}

float SampleBuffer::peak() const
{
    float result = 0.0f;
    for (float s : samples_)
        result = std::max(result, std::fabs(s));
    return result;
}

void SampleBuffer::normalisePeak(float targetPeak)
{
    const float current = peak();
    // Silence stays as it is, since the gain would divide by zero.
    if (current <= 0.0f)
        return;
    const float gain = targetPeak / current;
    for (float& s : samples_)
        s *= gain;
}

void SampleBuffer::fadeEdges(double fadeInSeconds, double fadeOutSeconds)
{
    const std::size_t total = frames();
    // Each ramp is capped at the buffer's length; where the two overlap, their gains multiply.
    const auto fadeIn = std::min(total, static_cast<std::size_t>(fadeInSeconds * sampleRate_));
    const auto fadeOut = std::min(total, static_cast<std::size_t>(fadeOutSeconds * sampleRate_));
    // Raised-cosine ramps: a linear ramp's corner is itself faintly audible on loud starts.
    for (std::size_t i = 0; i < fadeIn; ++i) {
        const float g = 0.5f - 0.5f * std::cos(3.14159265358979 * static_cast<double>(i) / fadeIn);
        for (int c = 0; c < channels_; ++c)
            at(i, c) *= g;
    }
    for (std::size_t i = 0; i < fadeOut; ++i) {
        // Counts back from the end, so the last frame gets gain 0.
        const std::size_t frame = total - 1 - i;
        const float g = 0.5f - 0.5f * std::cos(3.14159265358979 * static_cast<double>(i) / fadeOut);
        for (int c = 0; c < channels_; ++c)
            at(frame, c) *= g;
    }
}
