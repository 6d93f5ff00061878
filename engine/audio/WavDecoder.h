#pragma once
// Reads the RIFF/WAVE files the game ships: PCM of 8, 16, 24 or 32 bits and 32- or 64-bit
// float, mono or stereo, any sample rate, plain or "extensible" headers. Everything becomes
// 16-bit frames because that is what every OpenAL implementation plays without extensions.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace eng {

class WavDecoder {
 public:
  struct Result {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;  // interleaved
  };
  // Throws ContentError naming `file` and the fault.
  static Result decode(const std::string& file, std::span<const std::uint8_t> bytes);

 private:
  struct Format {
    int tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;
    int bitsPerSample = 0;
  };
  WavDecoder(const std::string& file, std::span<const std::uint8_t> bytes) : file_(file), bytes_(bytes) {}
  Result run();
  Format readFormat(std::span<const std::uint8_t> chunk) const;
  void checkFormat(const Format& format) const;
  std::vector<std::int16_t> convert(const Format& format, std::span<const std::uint8_t> data) const;
  [[noreturn]] void fail(const std::string& problem) const;

  const std::string& file_;
  std::span<const std::uint8_t> bytes_;
};

}  // namespace eng
