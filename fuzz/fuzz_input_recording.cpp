// Bytes of an input recording (a golden run, a ghost in a profile) from the fuzzer: read, or
// refused with an InputRecordingError. Each input is tried as it is and with its closing
// checksum made right, so that the fuzzer gets past the checksum into the frames. What is read
// writes back to bytes that read the same.
#include "vehicle/InputRecording.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

std::uint64_t fnv1a(const std::uint8_t* data, std::size_t size) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= data[i];
    hash *= 0x100000001b3ull;
  }
  return hash;
}

void readAndCheck(const std::vector<std::uint8_t>& bytes) {
  try {
    veh::InputRecording recording = veh::InputRecording::fromBytes(bytes, "fuzz.rec");
    std::vector<std::uint8_t> written = recording.toBytes();
    if (veh::InputRecording::fromBytes(written, "fuzz.rec").toBytes() != written) std::abort();
  } catch (const veh::InputRecordingError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  readAndCheck(bytes);
  if (size > 8) {
    std::uint64_t sum = fnv1a(data, size - 8);
    for (int i = 0; i < 8; ++i) bytes[size - 8 + std::size_t(i)] = std::uint8_t(sum >> (8 * i));
    readAndCheck(bytes);
  }
  return 0;
}
