/*
 * Turns JSON values into typed component fields and rejects a value of the wrong shape or range by
 * throwing through the context's fail, so code after a failed check never runs. Nested readers
 * pass down a child context that only points to its parent, and the full location is put together
 * when an error or a kept context needs it. References to objects work in two stages: the path is
 * checked at once, while the lookup is queued in the context's deferred list and needs the finder
 * to know the file's objects by the time it runs.
 */
#include "engine/core/Fields.h"

#include "engine/core/Layers.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace eng {

// Recurses to the root context and appends one key or index per level: a root at "/a/0" read
// through at("size") and at(1) gives "/a/0/size/1".
std::string FieldContext::fullPointer() const {
  if (!parent_) return pointer;
  std::string text = parent_->fullPointer();
  text += '/';
  if (isIndex_) text += std::to_string(index_);
  else text += key_;
  return text;
}

// File and finder are set only on the root, so they come from there. The copy has no parent and
// holds the whole pointer as text, so it stays valid after the reader's contexts and keys are
// gone.
FieldContext FieldContext::keep() const {
  const FieldContext& r = root();
  FieldContext kept;
  kept.file = r.file;
  kept.pointer = fullPointer();
  kept.findObject = r.findObject;
  kept.assets = assets;
  kept.layers = layers;
  kept.registry = registry;
  kept.deferred = deferred;
  return kept;
}

void readField(const json& j, bool& out, const FieldContext& ctx) {
  if (!j.is_boolean()) ctx.fail("expected true or false");
  out = j.get<bool>();
}

void readField(const json& j, int& out, const FieldContext& ctx) {
  // A value written as 1.0 is stored as floating point and is refused too.
  if (!j.is_number_integer()) ctx.fail("expected a whole number");
  auto v = j.get<std::int64_t>();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) ctx.fail("number out of range");
  out = int(v);
}

void readField(const json& j, unsigned& out, const FieldContext& ctx) {
  if (j.is_number_integer()) {
    auto v = j.get<std::int64_t>();
    // A number of 2^63 or more turns negative in v though it is unsigned, so it passes here and is
    // reported as out of range below.
    if (!j.is_number_unsigned() && v < 0) ctx.fail("a layer mask cannot be negative");
    if (j.get<std::uint64_t>() > std::numeric_limits<unsigned>::max()) ctx.fail("number out of range");
    out = j.get<unsigned>();
    return;
  }
  if (!j.is_array()) ctx.fail("expected a layer mask: a number or a list of layer names");
  // Names are or-ed in, so old bits must go first: layers 0 and 3 give 1 | 8 = 9, and an empty
  // list gives 0.
  out = 0;
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_string()) ctx.at(i).fail("expected a layer name");
    int layer = ctx.layers ? ctx.layers->indexOf(j[i].get<std::string>()) : -1;
    if (layer < 0) ctx.at(i).fail("no layer named \"" + j[i].get<std::string>() + "\"");
    out |= 1u << layer;
  }
}

std::string Range::describe() const {
  auto text = [](double v) { return fmt::format("{}", v); };
  bool bounded = max != std::numeric_limits<double>::infinity();
  if (min == -std::numeric_limits<double>::infinity()) return "cannot be above " + text(max);
  if (!bounded) return minExcluded ? "must be above " + text(min) : "cannot be below " + text(min);
  return (minExcluded ? "must be above " + text(min) + " and at most " : "must be between " + text(min) + " and ") +
         text(max);
}

// Every number read as a float fits one: a double beyond the float range would be undefined
// behaviour in the conversion.
static float readFloat(const json& j, const FieldContext& ctx) {
  if (!j.is_number()) ctx.fail("expected a number");
  double v = j.get<double>();
  if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max())) ctx.fail("number out of range");
  return float(v);
}

void readField(const json& j, float& out, const FieldContext& ctx) { out = readFloat(j, ctx); }

void readField(const json& j, double& out, const FieldContext& ctx) {
  if (!j.is_number()) ctx.fail("expected a number");
  out = j.get<double>();
  if (!std::isfinite(out)) ctx.fail("number out of range");
}

void readField(const json& j, std::string& out, const FieldContext& ctx) {
  if (!j.is_string()) ctx.fail("expected a text");
  out = j.get<std::string>();
}

template <int N>
static void readVector(const json& j, float* out, const FieldContext& ctx, int minimum = N) {
  if (!j.is_array() || int(j.size()) < minimum || int(j.size()) > N)
    ctx.fail(minimum == N ? "expected a list of " + std::to_string(N) + " numbers"
                          : "expected a list of " + std::to_string(minimum) + " to " + std::to_string(N) + " numbers");
  for (std::size_t i = 0; i < j.size(); ++i) out[i] = readFloat(j[i], ctx.at(i));
}

void readField(const json& j, glm::vec2& out, const FieldContext& ctx) { readVector<2>(j, &out.x, ctx); }
void readField(const json& j, glm::vec3& out, const FieldContext& ctx) { readVector<3>(j, &out.x, ctx); }

void readField(const json& j, glm::vec4& out, const FieldContext& ctx) {
  // Read into a local so that a missing fourth number stays 1 and a failed read leaves out
  // untouched.
  glm::vec4 v(0, 0, 0, 1);
  readVector<4>(j, &v.x, ctx, 3);
  out = v;
}

glm::quat eulerDegrees(const glm::vec3& degrees) {
  glm::vec3 r = glm::radians(degrees);
  glm::quat yaw = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat pitch = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat roll = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // The rightmost factor acts first. With x and y both 90, +z pitches to -y and the yaw leaves it
  // there; yawing first would end at +x.
  return yaw * pitch * roll;
}

void readField(const json& j, glm::quat& out, const FieldContext& ctx) {
  if (j.is_array() && j.size() == 4) {
    float q[4];
    readVector<4>(j, q, ctx);
    // The list holds x, y, z, w, but the glm constructor takes w first.
    out = glm::normalize(glm::quat(q[3], q[0], q[1], q[2]));
    return;
  }
  glm::vec3 euler;
  readVector<3>(j, &euler.x, ctx);
  out = eulerDegrees(euler);
}

void resolveObjectLater(const json& j, const FieldContext& ctx,
                        std::function<void(GameObject& object, const std::string& path)> found) {
  if (j.is_null()) return;
  if (!j.is_string()) ctx.fail("expected the path of an object");
  if (!ctx.deferred) ctx.fail("object references are not possible here");
  std::string path = j.get<std::string>();
  // The queued work outlives this call, so it owns the path and a kept context.
  ctx.deferred->push_back([path, ctx = ctx.keep(), found = std::move(found)] {
    GameObject* object = ctx.findObjectAt(path);
    if (!object) ctx.fail("no object \"" + path + "\" in this file");
    found(*object, path);
  });
}

void readField(const json& j, Ref<GameObject>& out, const FieldContext& ctx) {
  out.reset();
  // The field's address is used later, so its owner must not move before the queue runs; the list
  // reader resizes before reading elements for this to hold.
  auto* target = &out;
  resolveObjectLater(j, ctx, [target](GameObject& object, const std::string&) { target->reset(&object); });
}

}  // namespace eng
