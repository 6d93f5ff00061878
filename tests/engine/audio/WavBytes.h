#pragma once
// Builds WAV files byte by byte, so that tests can make exactly the header a fault needs.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testwav {

struct Layout {
  int tag = 1;  // 1 PCM, 3 float, 0xFFFE extensible
  int channels = 1;
  int sampleRate = 8000;
  int bits = 16;
  int subFormat = 1;  // for extensible headers
};

inline void put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}
inline void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}
inline void putTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(tag[i]));
}

inline std::vector<std::uint8_t> formatChunk(const Layout& l) {
  std::vector<std::uint8_t> body;
  int blockAlign = l.channels * l.bits / 8;
  put16(body, unsigned(l.tag));
  put16(body, unsigned(l.channels));
  put32(body, std::uint32_t(l.sampleRate));
  put32(body, std::uint32_t(l.sampleRate * blockAlign));
  put16(body, unsigned(blockAlign));
  put16(body, unsigned(l.bits));
  if (l.tag == 0xFFFE) {
    put16(body, 22);
    put16(body, unsigned(l.bits));
    put32(body, 0);
    put16(body, unsigned(l.subFormat));
    const std::uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    body.insert(body.end(), guidTail, guidTail + 14);
  }
  return body;
}

inline void putChunk(std::vector<std::uint8_t>& out, const char* tag, const std::vector<std::uint8_t>& body) {
  putTag(out, tag);
  put32(out, std::uint32_t(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() & 1) out.push_back(0);
}

// A complete file of the given chunks, with the RIFF size filled in.
inline std::vector<std::uint8_t> riff(const std::vector<std::pair<const char*, std::vector<std::uint8_t>>>& chunks) {
  std::vector<std::uint8_t> out;
  out.reserve(64);
  putTag(out, "RIFF");
  put32(out, 0);
  putTag(out, "WAVE");
  for (auto& [tag, body] : chunks) putChunk(out, tag, body);
  std::uint32_t size = std::uint32_t(out.size() - 8);
  std::memcpy(out.data() + 4, &size, 4);
  return out;
}

inline std::vector<std::uint8_t> wav(const Layout& l, const std::vector<std::uint8_t>& data) {
  return riff({{"fmt ", formatChunk(l)}, {"data", data}});
}

// 16-bit frames as the bytes of a data chunk.
inline std::vector<std::uint8_t> pcm16(const std::vector<std::int16_t>& samples) {
  std::vector<std::uint8_t> out;
  for (auto s : samples) put16(out, std::uint16_t(s));
  return out;
}

// A mono 16-bit file of `seconds` held at one level (0 is silence): a clip that only has to exist.
inline std::vector<std::uint8_t> steadyClip(float seconds, int sampleRate = 8000, std::int16_t level = 1000) {
  std::vector<std::int16_t> samples(std::size_t(seconds * float(sampleRate)), level);
  return wav({1, 1, sampleRate, 16}, pcm16(samples));
}

}  // namespace testwav
