#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "SampleBuffer.h"

// Every sound the game ships, by file name. The one list that the program, the build and
// the tests all go through.
struct SoundEntry {
    std::string name;  // file name without ".wav"
    bool loops;        // loops must join seamlessly; one-shots must start and end silent
    std::function<SampleBuffer(int sampleRate)> render;
};

class SoundCatalogue {
public:
    static constexpr int kSampleRate = 44100;

    static const std::vector<SoundEntry>& entries();
    // Renders and writes every sound as NAME.wav into folder, creating it if needed.
    static void writeAll(const std::filesystem::path& folder);
};
