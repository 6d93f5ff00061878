#pragma once
// The one open OpenAL output: a playback device with its context, or a loopback device that
// renders on request (tests measure what would be heard). Clips upload their buffers to it
// and voices make their sources on it; closing it frees all of them, so nothing of OpenAL
// outlives the device. With no device open the rest of the audio layer runs silently.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_set>

namespace eng {

class AudioClip;

class AudioDevice {
 public:
  // The system's default output (OpenAL's null output under ALSOFT_DRIVERS=null); null when
  // none can be opened, after logging why.
  static std::unique_ptr<AudioDevice> openDefault();
  // Renders interleaved stereo float frames at sampleRate on each renderSamples call.
  static std::unique_ptr<AudioDevice> openLoopback(int sampleRate);
  // The device that is open now, or null.
  static AudioDevice* current();

  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;
  ~AudioDevice();

  const std::string& name() const { return name_; }
  bool isLoopback() const { return loopback_; }
  int sampleRate() const { return sampleRate_; }
  // Changes with every device opened, so a buffer or source can tell that it belongs to a closed one.
  std::uint64_t generation() const { return generation_; }
  bool hasEfx() const { return efx_.genFilters != nullptr; }
  bool hasSourceRadius() const { return sourceRadius_; }

  // Loopback only: fills the frames with what the sources play next; false on failure.
  bool renderSamples(std::span<float> interleavedStereo);

  // Sources, filters and buffers made on this device; 0 when OpenAL refused (already logged).
  ALuint createSource();
  void deleteSource(ALuint source);
  ALuint createFilter();
  bool setFilterType(ALuint filter, ALenum type);
  void deleteFilter(ALuint filter);
  bool setFilterGain(ALuint filter, ALenum parameter, float gain);
  void trackBuffer(AudioClip& clip) { buffers_.insert(&clip); }
  void untrackBuffer(AudioClip& clip) { buffers_.erase(&clip); }

 private:
  struct Efx {
    LPALGENFILTERS genFilters = nullptr;
    LPALDELETEFILTERS deleteFilters = nullptr;
    LPALFILTERI filteri = nullptr;
    LPALFILTERF filterf = nullptr;
  };
  AudioDevice(ALCdevice* device, bool loopback, int sampleRate);
  bool createContext(const ALCint* attributes);
  void loadEfx();
  void closeEverything();

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  bool loopback_ = false;
  int sampleRate_ = 0;
  std::uint64_t generation_ = 0;
  std::string name_;
  Efx efx_;
  bool sourceRadius_ = false;
  LPALCRENDERSAMPLESSOFT renderSamples_ = nullptr;
  std::unordered_set<ALuint> sources_;
  std::unordered_set<ALuint> filters_;
  std::unordered_set<AudioClip*> buffers_;
};

}  // namespace eng
