#pragma once
// Reads the RIFF/WAVE files the game ships: PCM of 8, 16, 24 or 32 bits and 32- or 64-bit
// float, mono or stereo, any sample rate, plain or "extensible" headers. Everything becomes
// 16-bit frames because that is what every OpenAL implementation plays without extensions.
#include <cstddef>
#include <cstdint>
#include <functional>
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
  struct Format {
    int tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;
    int bitsPerSample = 0;
  };
  // What a file holds and where its samples lie, known from its chunk headers alone.
  struct Layout {
    Format format;
    std::size_t dataOffset = 0;  // bytes from the start of the file
    std::size_t dataSize = 0;
    std::size_t frames() const { return dataSize / std::size_t(format.blockAlign); }
  };
  // Fills `into` from `offset` of the file; the range always lies within the file's size.
  using ReadAt = std::function<void(std::size_t offset, std::span<std::uint8_t> into)>;

  // Throws ContentError naming `file` and the fault.
  static Result decode(const std::string& file, std::span<const std::uint8_t> bytes);
  // The checks of decode, reading only the chunk headers and the format of a file of `size` bytes.
  static Layout scan(const std::string& file, std::size_t size, const ReadAt& readAt);
  // The samples of a scanned file's data chunk as 16-bit frames.
  static std::vector<std::int16_t> convert(const Format& format, std::span<const std::uint8_t> data);

 private:
  WavDecoder(const std::string& file, std::size_t size, const ReadAt& readAt) : file_(file), size_(size), readAt_(readAt) {}
  Layout run();
  Format readFormat(std::span<const std::uint8_t> chunk) const;
  void checkFormat(const Format& format) const;
  [[noreturn]] void fail(const std::string& problem) const;

  const std::string& file_;
  std::size_t size_;
  const ReadAt& readAt_;
};

}  // namespace eng
