/*
 * Turns WAV bytes into 16-bit samples in two stages. The scan walks the chunks through a read
 * callback, noting the format and where the sample data lies, and checks both only after the walk,
 * so the two chunks may come in either order. The conversion then relies on those checks and does
 * none itself. Any problem throws a ContentError naming the file.
 */
#include "engine/audio/WavDecoder.h"

#include "engine/core/ContentError.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>

namespace eng {

namespace {

constexpr int kFormatPcm = 1;
constexpr int kFormatFloat = 3;
constexpr int kFormatExtensible = 0xFFFE;

// Putting the value together byte by byte gives little-endian order on any host and needs no
// alignment.
std::uint32_t readU32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t readU16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

// Float samples beyond full scale clip, as a sound card would. A NaN (no sound at all) is
// silence: clamp passes it through and its conversion to an integer would be undefined.
std::int16_t clampToInt16(double value) {
  if (std::isnan(value)) return 0;
  // Scaling by 32767 keeps both ends in range: 1.0 gives 32767 and -1.0 gives -32767.
  double scaled = std::round(std::clamp(value, -1.0, 1.0) * 32767.0);
  return std::int16_t(scaled);
}

// Expects a tag and bit size that checkFormat has accepted: a float that is not 32 bits is read as
// 64, and the default case below stands for 32-bit PCM. The memcpy calls allow for samples at
// unaligned addresses.
std::int16_t decodeSample(const std::uint8_t* p, int tag, int bits) {
  if (tag == kFormatFloat) {
    if (bits == 32) {
      float f;
      std::memcpy(&f, p, sizeof f);
      return clampToInt16(f);
    }
    double d;
    std::memcpy(&d, p, sizeof d);
    return clampToInt16(d);
  }
  switch (bits) {
    // Silence is 128 and becomes 0; 0 becomes -32768 and 255 becomes 32512.
    case 8: return std::int16_t((int(p[0]) - 128) * 256);  // 8-bit WAV is unsigned
    case 16: return std::int16_t(readU16(p));
    case 24: return std::int16_t(readU16(p + 1));          // keep the top 16 of 24 bits
    default: return std::int16_t(readU16(p + 2));          // 32-bit: the top 16 bits
  }
}

}  // namespace

WavDecoder::Result WavDecoder::decode(const std::string& file, std::span<const std::uint8_t> bytes) {
  // This reader checks no bounds; run only asks for ranges it has already compared with the size.
  ReadAt fromBytes = [bytes](std::size_t offset, std::span<std::uint8_t> into) {
    // An empty chunk reads nothing: its span may have no memory behind it at all.
    if (!into.empty()) std::memcpy(into.data(), bytes.data() + offset, into.size());
  };
  Layout layout = scan(file, bytes.size(), fromBytes);
  Result result;
  result.sampleRate = layout.format.sampleRate;
  result.channels = layout.format.channels;
  result.samples = convert(layout.format, bytes.subspan(layout.dataOffset, layout.dataSize));
  return result;
}

WavDecoder::Layout WavDecoder::scan(const std::string& file, std::size_t size, const ReadAt& readAt) {
  return WavDecoder(file, size, readAt).run();
}

// Always throws, so code after a failed check can rely on what was checked, such as run reading
// its optionals.
void WavDecoder::fail(const std::string& problem) const { throw ContentError(file_, "", problem); }

WavDecoder::Layout WavDecoder::run() {
  std::uint8_t header[12];
  // A file under 12 bytes is not read at all, and the size test comes first below so that the
  // unfilled header is never compared.
  if (size_ >= sizeof header) readAt_(0, header);
  if (size_ < sizeof header || std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0)
    fail("not a WAV file (no RIFF/WAVE header)");
  std::optional<Format> format;
  std::optional<Layout> data;
  std::size_t at = 12;
  while (at + 8 <= size_) {
    std::uint8_t chunkHeader[8];
    readAt_(at, chunkHeader);
    std::string id(reinterpret_cast<const char*>(chunkHeader), 4);
    std::size_t chunkSize = readU32(chunkHeader + 4);
    std::size_t bodyStart = at + 8;
    // The loop condition keeps this subtraction from wrapping, and comparing with the remainder
    // avoids adding an untested size to an offset.
    if (chunkSize > size_ - bodyStart)
      fail(fmt::format("chunk \"{}\" claims {} bytes but the file ends after {}", id, chunkSize, size_ - bodyStart));
    if (id == "fmt ") {
      // Only the fields read; an extensible header's sub-format ends at byte 26.
      std::vector<std::uint8_t> body(std::min<std::size_t>(chunkSize, 26));
      readAt_(bodyStart, body);
      // readFormat reads up to byte 15 unconditionally, so a shorter body must be refused before
      // the call.
      if (chunkSize < 16) fail(fmt::format("\"fmt \" chunk of {} bytes is too short", chunkSize));
      format = readFormat(body);
    }
    // The format stays empty until the walk is over; a later data chunk replaces an earlier one.
    if (id == "data") data = Layout{{}, bodyStart, chunkSize};
    // A 5-byte body starting at 20 puts the next chunk at 26. If the last padding byte is absent,
    // the position passes the end and the loop simply stops.
    at = bodyStart + chunkSize + (chunkSize & 1);  // chunks are padded to an even size
  }
  if (!format) fail("no \"fmt \" chunk");
  if (!data) fail("no \"data\" chunk");
  // Must come before the division below: it guarantees a frame size of at least 1.
  checkFormat(*format);
  if (data->dataSize % std::size_t(format->blockAlign) != 0)
    fail(fmt::format("data chunk of {} bytes is not a whole number of {}-byte frames", data->dataSize, format->blockAlign));
  if (data->dataSize == 0) fail("the data chunk holds no samples");
  data->format = *format;
  return *data;
}

WavDecoder::Format WavDecoder::readFormat(std::span<const std::uint8_t> chunk) const {
  Format f;
  f.tag = readU16(chunk.data());
  f.channels = readU16(chunk.data() + 2);
  // A rate too large for int turns negative here, and checkFormat refuses it.
  f.sampleRate = int(readU32(chunk.data() + 4));
  f.blockAlign = readU16(chunk.data() + 12);
  f.bitsPerSample = readU16(chunk.data() + 14);
  if (f.tag == kFormatExtensible) {
    // The real encoding is the first two bytes of the sub-format GUID at offset 24.
    if (chunk.size() < 26) fail("extensible \"fmt \" chunk is too short for its sub-format");
    // Replacing the tag lets checkFormat and the conversion treat extensible files like plain
    // ones.
    f.tag = readU16(chunk.data() + 24);
  }
  return f;
}

void WavDecoder::checkFormat(const Format& f) const {
  if (f.tag != kFormatPcm && f.tag != kFormatFloat)
    fail(fmt::format("unsupported encoding {} (only PCM and float samples are read)", f.tag));
  if (f.channels != 1 && f.channels != 2) fail(fmt::format("{} channels (only mono and stereo are played)", f.channels));
  if (f.sampleRate <= 0) fail("sample rate is 0");
  bool pcmBits = f.bitsPerSample == 8 || f.bitsPerSample == 16 || f.bitsPerSample == 24 || f.bitsPerSample == 32;
  bool floatBits = f.bitsPerSample == 32 || f.bitsPerSample == 64;
  if ((f.tag == kFormatPcm && !pcmBits) || (f.tag == kFormatFloat && !floatBits))
    fail(fmt::format("unsupported sample size of {} bits", f.bitsPerSample));
  // Stereo at 24 bits must give 2 * 24 / 8 = 6 bytes.
  if (f.blockAlign != f.channels * f.bitsPerSample / 8)
    fail(fmt::format("frame size {} does not match {} channels of {} bits", f.blockAlign, f.channels, f.bitsPerSample));
}

std::vector<std::int16_t> WavDecoder::convert(const Format& f, std::span<const std::uint8_t> data) {
  std::size_t bytesPerSample = std::size_t(f.bitsPerSample / 8);
  // Counts samples across channels, still interleaved: 12 bytes of 16-bit stereo are 6 samples, or
  // 3 frames.
  std::size_t count = data.size() / bytesPerSample;
  std::vector<std::int16_t> samples(count);
  // 16-bit PCM is most sounds and all the music: the bytes already are the samples.
  if (f.tag == kFormatPcm && f.bitsPerSample == 16 && std::endian::native == std::endian::little) {
    std::memcpy(samples.data(), data.data(), count * sizeof(std::int16_t));
    return samples;
  }
  for (std::size_t i = 0; i < count; ++i) samples[i] = decodeSample(data.data() + i * bytesPerSample, f.tag, f.bitsPerSample);
  return samples;
}

}  // namespace eng
