#pragma once
// An output group of sources ("Music", "Effects") with its own volume, so that a whole kind
// of sound can be turned down in one place. Groups may nest; a source hears the product of
// its group's volume and every parent's.
#include "engine/core/Assets.h"

#include <memory>
#include <string>

namespace eng {

class AudioMixerGroup {
 public:
  // The group of that name, made on first use; the same object for every caller of the run.
  static std::shared_ptr<AudioMixerGroup> named(const std::string& name);
  // Content refers to groups by name ("outputAudioMixerGroup": "Music").
  static std::shared_ptr<AudioMixerGroup> loadAsset(Assets& assets, const std::string& name);

  explicit AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent = nullptr);

  const std::string& name() const { return name_; }
  float volume() const { return volume_; }
  void setVolume(float volume);  // clamped to 0..1
  const std::shared_ptr<AudioMixerGroup>& parent() const { return parent_; }
  void setParent(std::shared_ptr<AudioMixerGroup> parent);
  // This group's volume times its parents'.
  float effectiveVolume() const;

 private:
  std::string name_;
  float volume_ = 1.0f;
  std::shared_ptr<AudioMixerGroup> parent_;
};

}  // namespace eng
