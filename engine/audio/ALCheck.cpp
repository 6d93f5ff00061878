/*
 * Turns OpenAL's error flags into a log line and a false result. The context flag and the device
 * flag are separate and have their own code tables, hence the two naming functions and the two
 * kinds of check.
 */
#include "engine/audio/ALCheck.h"

#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>

namespace eng::al {

namespace {

const char* errorName(ALenum error) {
  switch (error) {
    case AL_INVALID_NAME: return "invalid name";
    case AL_INVALID_ENUM: return "invalid enum";
    case AL_INVALID_VALUE: return "invalid value";
    case AL_INVALID_OPERATION: return "invalid operation";
    case AL_OUT_OF_MEMORY: return "out of memory";
    default: return "unknown error";
  }
}

const char* deviceErrorName(ALCenum error) {
  switch (error) {
    case ALC_INVALID_DEVICE: return "invalid device";
    case ALC_INVALID_CONTEXT: return "invalid context";
    case ALC_INVALID_ENUM: return "invalid enum";
    case ALC_INVALID_VALUE: return "invalid value";
    case ALC_OUT_OF_MEMORY: return "out of memory";
    default: return "unknown error";
  }
}

}  // namespace

// alGetError() clears the flag as it reads it, so one check covers all calls since the previous
// one, and a second check in a row would succeed.
bool succeeded(std::string_view what) {
  ALenum error = alGetError();
  if (error == AL_NO_ERROR) return true;
  log::errorf("OpenAL: {} failed: {} (0x{:x})", what, errorName(error), unsigned(error));
  return false;
}

bool succeeded(std::string_view what, bool& alreadyReported) {
  // The flag is still read once the logging has stopped; left set, it would be blamed on the next
  // caller's check.
  if (alreadyReported) return alGetError() == AL_NO_ERROR;
  bool ok = succeeded(what);
  alreadyReported = !ok;
  return ok;
}

bool deviceSucceeded(ALCdevice* device, std::string_view what) {
  ALCenum error = alcGetError(device);
  if (error == ALC_NO_ERROR) return true;
  log::errorf("OpenAL device: {} failed: {} (0x{:x})", what, deviceErrorName(error), unsigned(error));
  return false;
}

void clearError() { alGetError(); }

}  // namespace eng::al
