/*
 * Selects a clip from the states by name hash and hands a pointer to it to the playback, which
 * then advances with each update. Enabling starts the entry state; Play switches to another or
 * restarts the current one.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

void Animator::describeFields(FieldList<Animator>& f) {
  f.add("states", &Animator::states).add("defaultState", &Animator::defaultState).add("speed", &Animator::speed);
}

int Animator::StringToHash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  // Bytes are taken as unsigned, since a signed char above 127 would sign-extend and alter the
  // hash.
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return int(h);
}

// When names repeat, the first match wins.
const AnimationClip* Animator::stateByHash(int hash) const {
  for (const AnimationClip& s : states)
    if (StringToHash(s.name) == hash) return &s;
  return nullptr;
}

// A default name that matches nothing is logged and falls back to the first state; null means
// there are no states.
const AnimationClip* Animator::entryState() const {
  if (states.empty()) return nullptr;
  if (defaultState.empty()) return &states.front();
  if (const AnimationClip* s = stateByHash(StringToHash(defaultState))) return s;
  log::errorf("animator on {}: no state \"{}\" to start with", gameObject().path(), defaultState);
  return &states.front();
}

void Animator::Play(int stateHash) {
  // Hash 0 picks the clip already in playback, or the entry state if none was started.
  const AnimationClip* state = stateHash == 0 ? playback_.clip() : stateByHash(stateHash);
  if (stateHash == 0 && !state) state = entryState();
  if (!state) {
    log::errorf("animator on {}: no state with hash {}", gameObject().path(), stateHash);
    return;
  }
  playback_.start(state);
  playback_.apply(gameObject());
}

int Animator::currentStateHash() const { return playback_.clip() ? StringToHash(playback_.clip()->name) : 0; }

const std::string& Animator::currentStateName() const {
  static const std::string none;
  return playback_.clip() ? playback_.clip()->name : none;
}

void Animator::onEnabled() {
  playback_.start(entryState());
  playback_.apply(gameObject());
}

void Animator::onUpdate() { playback_.advance(Engine::get().time().deltaTime() * speed, gameObject()); }

}  // namespace eng
