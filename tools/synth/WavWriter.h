#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "SampleBuffer.h"

// 16-bit PCM RIFF/WAVE: the one format every audio loader reads without surprises.
class WavWriter {
public:
    static std::vector<std::uint8_t> encode(const SampleBuffer& buffer);
    // Always rewrites, even identical bytes: the build compares file times to decide whether
    // the sounds are older than the synthesiser.
    static void write(const SampleBuffer& buffer, const std::filesystem::path& path);
};
