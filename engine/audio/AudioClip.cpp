/*
 * Builds clips from WAV bytes, from ready-made frames or, in a headless run, from a file's layout
 * alone, and uploads them to OpenAL on demand. A clip made from a layout holds a Source until
 * samples() is first called; readSamples() then trades it for the frames. alBuffer() takes its
 * data through samples() and notes the device generation beside the buffer id, which is how a clip
 * outlives one device and uploads again to the next.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/ALCheck.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/WavDecoder.h"
#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace eng {

namespace {

std::filesystem::path soundFilePath(const Assets& assets, const std::string& name) {
  auto path = assets.resolve(name);
  // A folder opens as a stream too, and then tells a size no buffer can have.
  std::error_code ec;
  // A path that does not exist passes this test; the caller's attempt to open it reports that
  // case.
  if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec))
    throw ContentError(name, "", "the sound file " + path.string() + " is not a file (a folder?)");
  return path;
}

// Leaves the stream at its start, ready for reading. A failed tellg() gives -1, which becomes 0
// here instead of a huge unsigned size.
std::size_t streamSize(std::ifstream& in) {
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  return size > 0 ? std::size_t(size) : 0;
}

std::vector<std::uint8_t> readFileBytes(const Assets& assets, const std::string& name) {
  auto path = soundFilePath(assets, name);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(name, "", "cannot open the sound file " + path.string());
  // Music runs to megabytes: one sized read, not a byte-by-byte stream walk at load time.
  std::vector<std::uint8_t> bytes(streamSize(in));
  // An empty file skips the read and goes on as zero bytes, so it is the WAV decoder that judges
  // it.
  if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
    throw ContentError(name, "", "cannot read the sound file " + path.string());
  return bytes;
}

// True only if the whole span was filled: a read that meets the end of the file early sets the
// fail bit.
bool readAt(std::ifstream& in, std::size_t offset, std::span<std::uint8_t> into) {
  in.seekg(std::streamoff(offset));
  return bool(in.read(reinterpret_cast<char*>(into.data()), std::streamsize(into.size())));
}

}  // namespace

// What readSamples() needs to find the frames again. The layout's offsets fit the file as it was
// scanned, so its size is kept to notice a change.
struct AudioClip::Source {
  std::filesystem::path path;
  std::size_t fileSize;
  WavDecoder::Layout layout;
};

// A frame is one sample per channel: 6 samples on 2 channels are 3 frames. frames_ is declared
// before samples_, so the size is taken before the vector is moved away; keep that order.
AudioClip::AudioClip(std::string file, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : file_(std::move(file)), name_(std::filesystem::path(file_).stem().string()), sampleRate_(sampleRate),
      channels_(channels), frames_(samples.size() / std::size_t(channels)), samples_(std::move(samples)) {}

// Reads the layout through the parameter before moving it into source_, which works because
// source_ is declared after the other members set here.
AudioClip::AudioClip(std::string file, std::unique_ptr<Source> source)
    : file_(std::move(file)), name_(std::filesystem::path(file_).stem().string()),
      sampleRate_(source->layout.format.sampleRate), channels_(source->layout.format.channels),
      frames_(source->layout.frames()), source_(std::move(source)) {}

AudioClip::~AudioClip() { releaseAlBuffer(); }

std::shared_ptr<AudioClip> AudioClip::loadAsset(Assets& assets, const std::string& name) {
  // With a device the samples are wanted soon, and reading them then would stall a frame.
  if (!Engine::exists() || !Engine::get().headless()) return fromWavBytes(name, readFileBytes(assets, name));
  auto path = soundFilePath(assets, name);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(name, "", "cannot open the sound file " + path.string());
  const std::size_t size = streamSize(in);
  WavDecoder::ReadAt read = [&](std::size_t offset, std::span<std::uint8_t> into) {
    if (!readAt(in, offset, into)) throw ContentError(name, "", "cannot read the sound file " + path.string());
  };
  // scan() fetches the parts it wants through the callback, which throws on a short read, so a
  // truncated file fails at load.
  WavDecoder::Layout layout = WavDecoder::scan(name, size, read);
  return std::shared_ptr<AudioClip>(new AudioClip(name, std::make_unique<Source>(Source{path, size, layout})));
}

const std::vector<std::int16_t>& AudioClip::samples() const {
  if (source_) readSamples();
  return samples_;
}

void AudioClip::readSamples() const {
  // Taking source_ out first makes this a single attempt: whether or not the read works,
  // samplesLoaded() is true afterwards and the file is not tried again.
  std::unique_ptr<Source> source = std::move(source_);
  const WavDecoder::Layout& layout = source->layout;
  std::ifstream in(source->path, std::ios::binary);
  std::vector<std::uint8_t> data(layout.dataSize);
  if (in && streamSize(in) == source->fileSize && readAt(in, layout.dataOffset, data)) {
    samples_ = WavDecoder::convert(layout.format, data);
    return;
  }
  log::errorf("{}: the sound file {} has gone or changed since it was loaded; the clip plays silent", file_,
              source->path.string());
  // The silence has as many frames as the layout promised, so length() still holds: 1000 stereo
  // frames become 2000 zeros.
  samples_.assign(frames_ * std::size_t(channels_), 0);
}

std::shared_ptr<AudioClip> AudioClip::fromWavBytes(const std::string& file, std::span<const std::uint8_t> bytes) {
  WavDecoder::Result decoded = WavDecoder::decode(file, bytes);
  return std::shared_ptr<AudioClip>(new AudioClip(file, decoded.sampleRate, decoded.channels, std::move(decoded.samples)));
}

std::shared_ptr<AudioClip> AudioClip::fromSamples(const std::string& name, int sampleRate, int channels,
                                                  std::vector<std::int16_t> interleaved) {
  // Refuses samples that do not fill the last frame, such as 5 values for 2 channels. The channel
  // test comes before the remainder, so there is no division by zero.
  if (sampleRate <= 0 || (channels != 1 && channels != 2) || interleaved.empty() || interleaved.size() % std::size_t(channels))
    throw ContentError(name, "", "a clip needs a positive rate, one or two channels and whole frames");
  return std::shared_ptr<AudioClip>(new AudioClip(name, sampleRate, channels, std::move(interleaved)));
}

unsigned AudioClip::alBuffer() {
  AudioDevice* device = AudioDevice::current();
  if (!device) return 0;
  if (buffer_ && bufferDevice_ == device->generation()) return buffer_;
  // An id from another device generation means nothing on this one, so it is dropped without a
  // delete call.
  buffer_ = 0;
  al::clearError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (!al::succeeded("creating a buffer for " + file_)) return 0;
  ALenum format = channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  const std::vector<std::int16_t>& frames = samples();
  alBufferData(buffer, format, frames.data(), ALsizei(frames.size() * sizeof(std::int16_t)), sampleRate_);
  if (!al::succeeded("uploading the samples of " + file_)) {
    alDeleteBuffers(1, &buffer);
    al::succeeded("deleting the refused buffer of " + file_);
    return 0;
  }
  // Stored only after a successful upload, so a failed one is tried again on the next call.
  // Tracking lets the device call forgetAlBuffer() before it closes.
  buffer_ = buffer;
  bufferDevice_ = device->generation();
  device->trackBuffer(*this);
  return buffer_;
}

// Does not look at the generation: the caller must know that the buffer's own device is still open
// and its context current.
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
  // Untracked first, so that the device keeps no pointer to a clip being destroyed.
  device->untrackBuffer(*this);
  forgetAlBuffer();
}

}  // namespace eng
