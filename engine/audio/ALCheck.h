#pragma once
// OpenAL reports faults through a sticky error flag rather than return values, so every call
// that can fail is followed by one of these; a fault is logged with what was being done and
// never thrown, because a sound that cannot play must not stop the game.
#include <AL/alc.h>

#include <string_view>

namespace eng::al {

// True when the last OpenAL calls raised no error; otherwise logs "<what>: <error>".
bool succeeded(std::string_view what);
// The same, but logs only the first fault of a caller that runs every frame.
bool succeeded(std::string_view what, bool& alreadyReported);
// The same for the device-level (ALC) error flag of `device`.
bool deviceSucceeded(ALCdevice* device, std::string_view what);
// Clears a pending error so that the next check reports only what follows.
void clearError();

}  // namespace eng::al
