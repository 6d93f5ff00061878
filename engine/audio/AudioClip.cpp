#include "engine/audio/AudioClip.h"

#include "engine/audio/ALCheck.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/WavDecoder.h"
#include "engine/core/ContentError.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace eng {

namespace {

std::vector<std::uint8_t> readFileBytes(const Assets& assets, const std::string& name) {
  auto path = assets.resolve(name);
  // A folder opens as a stream too, and then tells a size no buffer can have.
  std::error_code ec;
  if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec))
    throw ContentError(name, "", "the sound file " + path.string() + " is not a file (a folder?)");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(name, "", "cannot open the sound file " + path.string());
  // Music runs to megabytes: one sized read, not a byte-by-byte stream walk at load time.
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  std::vector<std::uint8_t> bytes(size > 0 ? std::size_t(size) : 0);
  if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
    throw ContentError(name, "", "cannot read the sound file " + path.string());
  return bytes;
}

}  // namespace

AudioClip::AudioClip(std::string file, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : file_(std::move(file)), name_(std::filesystem::path(file_).stem().string()), sampleRate_(sampleRate),
      channels_(channels), samples_(std::move(samples)) {}

AudioClip::~AudioClip() { releaseAlBuffer(); }

std::shared_ptr<AudioClip> AudioClip::loadAsset(Assets& assets, const std::string& name) {
  auto bytes = readFileBytes(assets, name);
  return fromWavBytes(name, bytes);
}

std::shared_ptr<AudioClip> AudioClip::fromWavBytes(const std::string& file, std::span<const std::uint8_t> bytes) {
  WavDecoder::Result decoded = WavDecoder::decode(file, bytes);
  return std::shared_ptr<AudioClip>(new AudioClip(file, decoded.sampleRate, decoded.channels, std::move(decoded.samples)));
}

std::shared_ptr<AudioClip> AudioClip::fromSamples(const std::string& name, int sampleRate, int channels,
                                                  std::vector<std::int16_t> interleaved) {
  if (sampleRate <= 0 || (channels != 1 && channels != 2) || interleaved.empty() || interleaved.size() % std::size_t(channels))
    throw ContentError(name, "", "a clip needs a positive rate, one or two channels and whole frames");
  return std::shared_ptr<AudioClip>(new AudioClip(name, sampleRate, channels, std::move(interleaved)));
}

unsigned AudioClip::alBuffer() {
  AudioDevice* device = AudioDevice::current();
  if (!device) return 0;
  if (buffer_ && bufferDevice_ == device->generation()) return buffer_;
  buffer_ = 0;
  al::clearError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (!al::succeeded("creating a buffer for " + file_)) return 0;
  ALenum format = channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  alBufferData(buffer, format, samples_.data(), ALsizei(samples_.size() * sizeof(std::int16_t)), sampleRate_);
  if (!al::succeeded("uploading the samples of " + file_)) {
    alDeleteBuffers(1, &buffer);
    al::succeeded("deleting the refused buffer of " + file_);
    return 0;
  }
  buffer_ = buffer;
  bufferDevice_ = device->generation();
  device->trackBuffer(*this);
  return buffer_;
}

void AudioClip::forgetAlBuffer() {
  if (buffer_) {
    ALuint buffer = buffer_;
    alDeleteBuffers(1, &buffer);
    al::succeeded("deleting the buffer of " + file_);
  }
  buffer_ = 0;
  bufferDevice_ = 0;
}

void AudioClip::releaseAlBuffer() {
  AudioDevice* device = AudioDevice::current();
  if (!buffer_ || !device || device->generation() != bufferDevice_) return;
  device->untrackBuffer(*this);
  forgetAlBuffer();
}

}  // namespace eng
