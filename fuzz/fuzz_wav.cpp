// WAV bytes from the fuzzer: decoded, or refused with a ContentError; what is decoded is whole
// frames of the channels it claims.
#include "engine/audio/WavDecoder.h"
#include "engine/core/ContentError.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    eng::WavDecoder::Result result = eng::WavDecoder::decode("fuzz.wav", {data, size});
    if (result.channels < 1 || result.channels > 2 || result.sampleRate <= 0 || result.samples.empty() ||
        result.samples.size() % std::size_t(result.channels) != 0)
      std::abort();
  } catch (const eng::ContentError&) {
  }
  return 0;
}
