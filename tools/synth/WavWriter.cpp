/*
 * Turns a sample buffer into the bytes of a 16-bit PCM WAV file and puts them on disk. encode lays
 * down a 44-byte header and then the samples in the order the buffer holds them, byte by byte
 * through the little-endian helpers, so the host's byte order does not matter. write encodes the
 * whole sound in memory before it opens the path, and throws when the opening or the writing
 * fails.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace {

void putU16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void putU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xff));
}

void putTag(std::vector<std::uint8_t>& out, const char (&tag)[5])
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}

std::int16_t toPcm16(float sample)
{
    // Clamp rather than wrap: an overflow that wraps turns into a full-scale spike.
    const double scaled = std::clamp(static_cast<double>(sample), -1.0, 1.0) * 32767.0;
    // Rounds to the nearest step, halves away from zero: 0.5 scales to 16383.5 and becomes 16384.
    // Full scale is symmetric, from -32767 to 32767.
    return static_cast<std::int16_t>(std::lround(scaled));
}

}  // namespace

std::vector<std::uint8_t> WavWriter::encode(const SampleBuffer& buffer)
{
    const auto channels = static_cast<std::uint16_t>(buffer.channels());
    const auto rate = static_cast<std::uint32_t>(buffer.sampleRate());
    const std::uint16_t blockAlign = channels * 2;
    const auto dataBytes = static_cast<std::uint32_t>(buffer.samples().size() * 2);

    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // This size leaves out the tag and the size field themselves: 1000 bytes of samples give 1036
    // here in a file of 1044.
    putU32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putU32(out, 16);
    putU16(out, 1);  // PCM
    putU16(out, channels);
    putU32(out, rate);
    putU32(out, rate * blockAlign);
    putU16(out, blockAlign);
    putU16(out, 16);
    putTag(out, "data");
    putU32(out, dataBytes);
    for (float s : buffer.samples())
        putU16(out, static_cast<std::uint16_t>(toPcm16(s)));
    return out;
}

void WavWriter::write(const SampleBuffer& buffer, const std::filesystem::path& path)
{
    const auto bytes = encode(buffer);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("failed writing " + path.string());
}
