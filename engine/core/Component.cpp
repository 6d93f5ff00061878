/*
 * Ties a component's enabled flag to a refresh of its object, and hands its timed routines to the
 * engine's shared routine list, reached through the object's scene. Both startRoutine overloads
 * return 0 when they refuse.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {

Scene& Component::scene() const { return gameObject_->scene(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before it is attached there is no object to refresh, so only the flag changes.
  if (gameObject_) gameObject_->refreshComponents();
}

std::uint64_t Component::startRoutine(Routine routine) {
  if (!running_) {
    log::warningf("{} on \"{}\" cannot start a routine while inactive", typeName_, gameObject_->name);
    return 0;
  }
  // Stays set after the routine ends: stopOwnRoutines may then search for nothing, but it cannot
  // skip a routine started here.
  hasStartedRoutines_ = true;
  return scene().engine().routines().start(*this, std::move(routine));
}

void Component::stopOwnRoutines() {
  if (hasStartedRoutines_) scene().engine().routines().stopAllOf(*this);
}

void Component::stopRoutine(std::uint64_t id) { scene().engine().routines().stop(id); }

void Component::stopAllRoutines() { scene().engine().routines().stopAllOf(*this); }

void Component::registerRoutine(std::string name, std::function<Routine()> make) {
  namedRoutines_[std::move(name)] = std::move(make);
}

std::uint64_t Component::startRoutine(std::string_view name) {
  auto it = namedRoutines_.find(std::string(name));
  if (it == namedRoutines_.end()) {
    log::errorf("{} has no routine named \"{}\"", typeName_, name);
    return 0;
  }
  return startRoutine(it->second());
}

}  // namespace eng
