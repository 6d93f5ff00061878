#pragma once
// A sound loaded from a WAV file of the content folder. The samples stay on the CPU as 16-bit
// interleaved frames so that a clip keeps its length and can be played (silently) with no audio
// device; the OpenAL buffer is made on first use once a device is open.
//
// A headless run has no device and never hears a sample: there a clip is loaded from its
// chunk headers alone (checked as fully as a decode checks them, so a bad file still fails at
// load) and its samples are read from the file the first time something asks for them.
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
  static constexpr bool kLoadsOffMainThread = true;  // a background load's worker may load it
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
  std::size_t frames() const { return frames_; }
  // Seconds at normal pitch.
  float length() const { return float(double(frames()) / double(sampleRate_)); }
  // Read from the file now if the clip was loaded without them; a file that has gone or changed
  // since is logged and heard as silence.
  const std::vector<std::int16_t>& samples() const;
  bool samplesLoaded() const { return !source_; }

  // The OpenAL buffer holding the samples on the open device, uploaded on first call; 0 when
  // no device is open or the upload failed (already logged).
  unsigned alBuffer();
  // Called by the device before it closes: the buffer dies with it.
  void forgetAlBuffer();

 private:
  struct Source;  // where the samples of a clip loaded without them lie
  AudioClip(std::string file, int sampleRate, int channels, std::vector<std::int16_t> samples);
  AudioClip(std::string file, std::unique_ptr<Source> source);
  void releaseAlBuffer();
  void readSamples() const;

  std::string file_;
  std::string name_;
  int sampleRate_;
  int channels_;
  std::size_t frames_;
  mutable std::vector<std::int16_t> samples_;
  mutable std::unique_ptr<Source> source_;
  unsigned buffer_ = 0;
  std::uint64_t bufferDevice_ = 0;  // the device generation the buffer belongs to
};

}  // namespace eng
