/*
 * Shares one mixer group per name and multiplies volumes up the parent chain. The walks along
 * parents end because setParent() refuses a link that would close a ring.
 */
#include "engine/audio/AudioMixerGroup.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <map>

namespace eng {

std::shared_ptr<AudioMixerGroup> AudioMixerGroup::named(const std::string& name) {
  static std::map<std::string, std::shared_ptr<AudioMixerGroup>> groups;
  // The map is static and holds shared pointers, so a group keeps its volume even when no source
  // uses it.
  auto& group = groups[name];
  if (!group) group = std::make_shared<AudioMixerGroup>(name);
  return group;
}

std::shared_ptr<AudioMixerGroup> AudioMixerGroup::loadAsset(Assets&, const std::string& name) {
  if (name.empty()) throw ContentError(name, "", "a mixer group needs a name");
  return named(name);
}

AudioMixerGroup::AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent)
    : name_(std::move(name)), parent_(std::move(parent)) {}

void AudioMixerGroup::setVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioMixerGroup::setParent(std::shared_ptr<AudioMixerGroup> parent) {
  // Searches the new parent and its ancestors for this group: with B under A, A.setParent(B) meets
  // A and is refused.
  for (auto* p = parent.get(); p; p = p->parent_.get())
    if (p == this) {
      log::errorf("Audio: mixer group \"{}\" cannot be its own parent", name_);
      return;
    }
  parent_ = std::move(parent);
}

float AudioMixerGroup::effectiveVolume() const {
  // A volume of 0.5 under a parent at 0.8 gives 0.4.
  float v = volume_;
  for (auto* p = parent_.get(); p; p = p->parent_.get()) v *= p->volume_;
  return v;
}

}  // namespace eng
