#pragma once
// The process-wide state a run leaves behind: the active preferences store and what the
// built-in memory store was given while none was active, the cached scene singletons, the
// quality level, the audio listener's volume and pause, static events, switches set from the
// command line, counters a component keeps for the whole run. resetRunState() puts all of it back as a fresh process has it, so
// a second run in the same process and every test start as the first did.
//
// Each layer registers the state it keeps, once, where it registers its components (the
// engine's own core state is always known); the executable and every test fixture call
// resetRunState() before and after a run, with no engine running.
#include <functional>
#include <string>

namespace eng {

// Registers how to reset one piece of process-wide state; a second registration of the same
// name replaces the first.
void addRunStateReset(const std::string& name, std::function<void()> reset);
// Every registered reset, in the order of registration.
void resetRunState();

namespace detail {
// Scene singletons register their cache here on first use (engine/core/Scene.h).
void addSceneSingletonReset(void (*reset)());
}  // namespace detail

}  // namespace eng
