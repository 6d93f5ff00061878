/*
 * Opens and closes the one OpenAL device and owns the sources, filters and clip buffers made on
 * it. Both open functions construct the object, then call createContext(), which makes it the
 * current device and looks up the optional extensions. Ids handed out are recorded in sets, and
 * closeEverything() empties these before it destroys the context and closes the device. Clips and
 * sources compare generation() with the one they noted to see whether their ids still belong to
 * the open device.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/ALCheck.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <vector>

namespace eng {

namespace {

AudioDevice* currentDevice = nullptr;
// Raised before use, so the first device gets generation 1 and 0 can stand for no device.
std::uint64_t lastGeneration = 0;

std::string deviceName(ALCdevice* device) {
  const ALCchar* name = nullptr;
  // The enumerate-all extension is asked for first; the plain specifier is the fallback when it is
  // absent or gives no name.
  if (alcIsExtensionPresent(device, "ALC_ENUMERATE_ALL_EXT")) name = alcGetString(device, ALC_ALL_DEVICES_SPECIFIER);
  if (!name) name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  return name ? name : "unnamed device";
}

}  // namespace

AudioDevice* AudioDevice::current() { return currentDevice; }

// Takes over the device handle, which closeEverything() closes. The object does not become the
// current device until createContext() succeeds.
AudioDevice::AudioDevice(ALCdevice* device, bool loopback, int sampleRate)
    : device_(device), loopback_(loopback), sampleRate_(sampleRate), generation_(++lastGeneration),
      name_(deviceName(device)) {}

std::unique_ptr<AudioDevice> AudioDevice::openDefault() {
  if (currentDevice) {
    log::error("Audio: a device is already open; the audio layer drives one device at a time");
    return nullptr;
  }
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    log::warning("Audio: no audio output device could be opened; the game runs silently");
    return nullptr;
  }
  std::unique_ptr<AudioDevice> result(new AudioDevice(device, false, 0));
  // createContext() has already logged and cleaned up when it fails, so the destructor that runs
  // here finds nothing left to close.
  if (!result->createContext(nullptr)) return nullptr;
  ALCint frequency = 0;
  alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
  // The rate stays 0 if it cannot be read; playback goes on regardless.
  if (al::deviceSucceeded(device, "reading the output rate")) result->sampleRate_ = frequency;
  log::infof("Audio: playing on \"{}\" at {} Hz", result->name_, result->sampleRate_);
  return result;
}

std::unique_ptr<AudioDevice> AudioDevice::openLoopback(int sampleRate) {
  if (currentDevice) {
    log::error("Audio: a device is already open; the audio layer drives one device at a time");
    return nullptr;
  }
  // Asked of the null device, because the functions that open a loopback device have to be found
  // before there is one.
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    log::error("Audio: this OpenAL has no loopback device (ALC_SOFT_loopback)");
    return nullptr;
  }
  auto openLoopbackDevice = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto isFormatSupported =
      reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  // An extension can be announced while a function pointer is null, so all three are checked
  // before the first is called.
  if (!openLoopbackDevice || !isFormatSupported || !render) {
    log::error("Audio: the loopback functions of OpenAL could not be found");
    return nullptr;
  }
  ALCdevice* device = openLoopbackDevice(nullptr);
  if (!device) {
    log::error("Audio: the loopback device could not be opened");
    return nullptr;
  }
  std::unique_ptr<AudioDevice> result(new AudioDevice(device, true, sampleRate));
  result->renderSamples_ = render;
  if (!isFormatSupported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    log::errorf("Audio: the loopback device cannot render stereo float at {} Hz", sampleRate);
    // Closed here and then nulled, so that the destructor does not close the same handle a second
    // time.
    alcCloseDevice(device);
    result->device_ = nullptr;
    return nullptr;
  }
  // Without HRTF the rendered signal is a plain pan of the sources, which tests can reason about.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                               ALC_FREQUENCY, sampleRate, ALC_HRTF_SOFT, ALC_FALSE, 0};
  if (!result->createContext(attributes)) return nullptr;
  return result;
}

bool AudioDevice::createContext(const ALCint* attributes) {
  context_ = alcCreateContext(device_, attributes);
  if (!context_ || !alcMakeContextCurrent(context_)) {
    // The device error is read before closeEverything() runs, whose own calls would replace or
    // clear it.
    al::deviceSucceeded(device_, "creating the audio context");
    log::errorf("Audio: no context on \"{}\"; the game runs silently", name_);
    closeEverything();
    return false;
  }
  currentDevice = this;
  // Starts the new context with a clear flag, so that the check below speaks of the distance model
  // alone.
  al::clearError();
  // Distance fall-off is computed by the sources themselves (so it also works without a
  // device); OpenAL only pans and applies Doppler.
  alDistanceModel(AL_NONE);
  al::succeeded("turning off OpenAL's distance model");
  loadEfx();
  sourceRadius_ = alIsExtensionPresent("AL_EXT_SOURCE_RADIUS");
  return true;
}

// EFX is optional and all or nothing: hasEfx() looks at genFilters alone, so a partly found set is
// wiped to keep the other pointers from being called while null.
void AudioDevice::loadEfx() {
  if (!alcIsExtensionPresent(device_, "ALC_EXT_EFX")) {
    log::warning("Audio: OpenAL has no EFX; low- and high-pass filters are not heard");
    return;
  }
  efx_.genFilters = reinterpret_cast<LPALGENFILTERS>(alGetProcAddress("alGenFilters"));
  efx_.deleteFilters = reinterpret_cast<LPALDELETEFILTERS>(alGetProcAddress("alDeleteFilters"));
  efx_.filteri = reinterpret_cast<LPALFILTERI>(alGetProcAddress("alFilteri"));
  efx_.filterf = reinterpret_cast<LPALFILTERF>(alGetProcAddress("alFilterf"));
  if (!efx_.genFilters || !efx_.deleteFilters || !efx_.filteri || !efx_.filterf) {
    log::warning("Audio: the EFX filter functions are missing; low- and high-pass filters are not heard");
    efx_ = Efx{};
  }
}

AudioDevice::~AudioDevice() { closeEverything(); }

// Can run twice, as after a failed createContext() followed by the destructor: handles are nulled
// and sets emptied on the first pass. The order matters, since OpenAL refuses to delete a buffer
// in use by a source and to close a device that still has contexts or buffers.
void AudioDevice::closeEverything() {
  if (context_) {
    // Sources first: a buffer still attached to a source cannot be deleted.
    for (ALuint source : sources_) alDeleteSources(1, &source);
    al::succeeded("deleting the sources of the closing device");
    sources_.clear();
    if (hasEfx())
      for (ALuint filter : filters_) efx_.deleteFilters(1, &filter);
    filters_.clear();
    // Walks a copy, so the loop does not depend on the set staying unchanged while clips give up
    // their buffers.
    std::vector<AudioClip*> clips(buffers_.begin(), buffers_.end());
    for (AudioClip* clip : clips) clip->forgetAlBuffer();
    buffers_.clear();
    al::succeeded("deleting the buffers of the closing device");
    // The context must stop being current before it is destroyed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    al::deviceSucceeded(device_, "destroying the audio context");
    context_ = nullptr;
  }
  if (device_ && !alcCloseDevice(device_)) log::errorf("Audio: closing \"{}\" failed", name_);
  device_ = nullptr;
  if (currentDevice == this) currentDevice = nullptr;
}

bool AudioDevice::renderSamples(std::span<float> interleavedStereo) {
  if (!loopback_ || !renderSamples_) {
    log::error("Audio: renderSamples needs the loopback device");
    return false;
  }
  // The count is in stereo frames, not floats: a span of 960 floats asks for 480 frames.
  renderSamples_(device_, interleavedStereo.data(), ALCsizei(interleavedStereo.size() / 2));
  return al::deviceSucceeded(device_, "rendering loopback samples");
}

ALuint AudioDevice::createSource() {
  ALuint source = 0;
  // A fault left by an earlier call would otherwise make this creation look failed, and the new
  // source would be lost without being recorded.
  al::clearError();
  alGenSources(1, &source);
  if (!al::succeeded("creating a source")) return 0;
  sources_.insert(source);
  return source;
}

void AudioDevice::deleteSource(ALuint source) {
  // An id that is not in the set, such as 0 or one already deleted, is ignored, so deleting twice
  // does no harm.
  if (!source || !sources_.erase(source)) return;
  alDeleteSources(1, &source);
  al::succeeded("deleting a source");
}

ALuint AudioDevice::createFilter() {
  if (!hasEfx()) return 0;
  ALuint filter = 0;
  al::clearError();
  efx_.genFilters(1, &filter);
  if (!al::succeeded("creating a filter")) return 0;
  filters_.insert(filter);
  return filter;
}

// Returns false without logging when there is no EFX or no filter; a refusal by OpenAL is logged.
bool AudioDevice::setFilterType(ALuint filter, ALenum type) {
  if (!hasEfx() || !filter) return false;
  efx_.filteri(filter, AL_FILTER_TYPE, type);
  return al::succeeded("choosing a filter type");
}

void AudioDevice::deleteFilter(ALuint filter) {
  // An id gets into filters_ only through createFilter(), which needs EFX, so the function pointer
  // below is set whenever the erase succeeds.
  if (!filter || !filters_.erase(filter)) return;
  efx_.deleteFilters(1, &filter);
  al::succeeded("deleting a filter");
}

bool AudioDevice::setFilterGain(ALuint filter, ALenum parameter, float gain) {
  if (!hasEfx() || !filter) return false;
  efx_.filterf(filter, parameter, gain);
  return al::succeeded("setting a filter gain");
}

}  // namespace eng
