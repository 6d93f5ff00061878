/*
 * Samples keyframe tracks and reads clips from JSON. The reading runs top down: a clip reads its
 * tracks, a track its keys, each through readObject, which rejects unknown fields. The track
 * reader also enforces what sampling relies on, keys sorted by time. A clip given as a string is
 * loaded through the assets instead, and loadAsset feeds the file's JSON back into the same clip
 * reader.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <array>

namespace eng {

std::span<const char* const> enumNames(AnimatedProperty) {
  static constexpr std::array<const char*, 4> names{"position", "rotation", "scale", "fieldOfView"};
  return names;
}

glm::vec3 AnimationTrack::sample(float time) const {
  if (keys.empty()) return glm::vec3(0.0f);
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // Time lies strictly between the first and last key here, so next is a real key and has one
  // before it. With keys at 0, 1, 1 and 2, time 1 finds the key at 2, so prev is the second key at
  // 1 and the value jumps there.
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  auto prev = next - 1;
  float span = next->time - prev->time;
  float f = span > 0 ? (time - prev->time) / span : 1.0f;
  return glm::mix(prev->value, next->value, f);
}

// A positive length wins even over later keys; a clip with neither length nor keys lasts 0.
float AnimationClip::duration() const {
  if (length > 0) return length;
  float last = 0;
  for (const AnimationTrack& t : tracks)
    if (!t.keys.empty()) last = std::max(last, t.keys.back().time);
  return last;
}

// The callback returns false for a key it does not know, which turns a misspelt field into an
// error at that field.
template <class Read>
static void readObject(const json& j, const FieldContext& ctx, const char* what, Read read) {
  if (!j.is_object()) ctx.fail(std::string("expected ") + what);
  for (auto& [key, value] : j.items())
    if (!read(key, value, ctx.at(key))) ctx.at(key).fail("no field \"" + key + "\" in " + what);
}

void readField(const json& j, Keyframe& out, const FieldContext& ctx) {
  bool hasValue = false;
  readObject(j, ctx, "a key (time and value)", [&](const std::string& key, const json& v, const FieldContext& at) {
    if (key == "time") return readField(v, out.time, at), true;
    if (key != "value") return false;
    hasValue = true;
    // A bare number fills x alone, the component a field of view is read from.
    if (v.is_number()) {
      float x = 0;
      readField(v, x, at);
      out.value = glm::vec3(x, 0.0f, 0.0f);
    } else {
      readField(v, out.value, at);
    }
    return true;
  });
  if (!hasValue) ctx.fail("a key needs a \"value\"");
}

void readField(const json& j, AnimationTrack& out, const FieldContext& ctx) {
  readObject(j, ctx, "a track (path, property, keys)", [&](const std::string& key, const json& v, const FieldContext& at) {
    if (key == "path") return readField(v, out.path, at), true;
    if (key == "property") return readField(v, out.property, at), true;
    if (key == "keys") return readField(v, out.keys, at), true;
    return false;
  });
  if (out.keys.empty()) ctx.fail("a track needs at least one key");
  // Equal times pass, which allows a sudden jump between two values.
  for (std::size_t i = 1; i < out.keys.size(); ++i)
    if (out.keys[i].time < out.keys[i - 1].time) ctx.at("keys").at(i).fail("keys must be in time order");
}

std::shared_ptr<AnimationClip> AnimationClip::loadAsset(Assets& assets, const std::string& name) {
  json file = assets.readJson(name);
  FieldContext ctx;
  ctx.file = name;
  ctx.assets = &assets;
  auto clip = std::make_shared<AnimationClip>();
  readField(file, *clip, ctx);
  return clip;
}

void readField(const json& j, AnimationClip& out, const FieldContext& ctx) {
  if (j.is_string()) {
    std::string name = j.get<std::string>();
    try {
      // Copies the loaded clip into out; a failure is reported again from here, so the message
      // also names the place that refers to the file.
      out = *ctx.assets->load<AnimationClip>(name);
    } catch (const ContentError& e) {
      ctx.fail("cannot load animation \"" + name + "\": " + e.what());
    }
    return;
  }
  readObject(j, ctx, "an animation (name, loop, length, tracks)", [&](const std::string& key, const json& v, const FieldContext& at) {
    if (key == "name") return readField(v, out.name, at), true;
    if (key == "loop") return readField(v, out.loop, at), true;
    if (key == "length") return readField(v, out.length, at), true;
    if (key == "tracks") return readField(v, out.tracks, at), true;
    return false;
  });
}

}  // namespace eng
