#pragma once
// A keyframed animation of an object and its named children, as written in a scene file:
//
//   {"name": "Pop", "loop": false, "tracks": [
//     {"path": "", "property": "scale", "keys": [{"time": 0, "value": [1,1,1]}, {"time": 0.1, "value": [1.3,1.3,1]}]},
//     {"path": "Rig/Camera", "property": "fieldOfView", "keys": [{"time": 0, "value": 60}, {"time": 2, "value": 40}]}]}
//
// Instead of the object, a clip may be given as the name of a file holding one (e.g.
// "animations/Pop.json"), so many labels can share one pop without copies of it.
//
// Values between keys are interpolated linearly; rotations are Euler degrees, interpolated per
// axis so that a key of 360 after 0 turns a full circle. Before the first key a track holds its
// first value, after the last its last.
#include "engine/core/Fields.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {

enum class AnimatedProperty { Position, Rotation, Scale, FieldOfView };
std::span<const char* const> enumNames(AnimatedProperty);

struct Keyframe {
  float time = 0;
  glm::vec3 value{0.0f};  // a field of view uses x
};

struct AnimationTrack {
  std::string path;  // of a descendant, "" for the animated object itself
  AnimatedProperty property = AnimatedProperty::Position;
  std::vector<Keyframe> keys;

  glm::vec3 sample(float time) const;
};

struct AnimationClip {
  std::string name;
  bool loop = false;
  float length = 0;  // seconds; when not given, the time of the last key of any track
  std::vector<AnimationTrack> tracks;

  float duration() const;
  // A clip file under the assets folder; throws ContentError naming the file and the field.
  static std::shared_ptr<AnimationClip> loadAsset(Assets& assets, const std::string& name);
  static constexpr bool kLoadsOffMainThread = true;  // a background load's worker may load it
};

void readField(const json& j, Keyframe& out, const FieldContext& ctx);
void readField(const json& j, AnimationTrack& out, const FieldContext& ctx);
void readField(const json& j, AnimationClip& out, const FieldContext& ctx);

}  // namespace eng
