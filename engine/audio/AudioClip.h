#pragma once
// A sound loaded from a WAV file of the content folder. The samples stay on the CPU as 16-bit
// interleaved frames so that a clip keeps its length and can be played (silently) with no audio
// device; the OpenAL buffer is made on first use once a device is open.
#include "engine/core/Assets.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
 public:
  // name: a path under the assets root, e.g. "sounds/crash1.wav". Throws ContentError naming
  // the file and what is wrong with it.
  static std::shared_ptr<AudioClip> loadAsset(Assets& assets, const std::string& name);
  // The bytes of a WAV file; `file` is only used to name the clip and in error messages.
  static std::shared_ptr<AudioClip> fromWavBytes(const std::string& file, std::span<const std::uint8_t> bytes);
  // Interleaved 16-bit frames made in code (tests, generated sounds).
  static std::shared_ptr<AudioClip> fromSamples(const std::string& name, int sampleRate, int channels,
                                                std::vector<std::int16_t> interleaved);

  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;
  ~AudioClip();

  // The file's own name without folder and extension ("crash1"), as emitters are named after it.
  const std::string& name() const { return name_; }
  const std::string& file() const { return file_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  std::size_t frames() const { return samples_.size() / std::size_t(channels_); }
  // Seconds at normal pitch.
  float length() const { return float(double(frames()) / double(sampleRate_)); }
  const std::vector<std::int16_t>& samples() const { return samples_; }

  // The OpenAL buffer holding the samples on the open device, uploaded on first call; 0 when
  // no device is open or the upload failed (already logged).
  unsigned alBuffer();
  // Called by the device before it closes: the buffer dies with it.
  void forgetAlBuffer();

 private:
  AudioClip(std::string file, int sampleRate, int channels, std::vector<std::int16_t> samples);
  void releaseAlBuffer();

  std::string file_;
  std::string name_;
  int sampleRate_;
  int channels_;
  std::vector<std::int16_t> samples_;
  unsigned buffer_ = 0;
  std::uint64_t bufferDevice_ = 0;  // the device generation the buffer belongs to
};

}  // namespace eng
