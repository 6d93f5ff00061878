#pragma once
// Component fields set by name from content files. A component (or a plain record used as a
// field) lists its fields once:
//
//   static void describeFields(eng::FieldList<Vexa_GameplayManager>& f) {
//     f.add("targetTime", &Vexa_GameplayManager::targetTime);
//   }
//
// Values are read by readField overloads; references to objects and components are resolved
// after every object of the file exists, so a field may point forwards in the file.
#include "engine/core/Assets.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace eng {

using json = nlohmann::json;

class Layers;
class ComponentRegistry;

// What a field reader needs besides the value: where it is (for errors), how to find other
// objects of the same file, where to leave work for after every object exists.
//
// A reader starts from a context that names the file (and the pointer of the value); at()
// gives the context of a value inside it, which only refers to its parent and the key: a
// template of a few hundred values asked for a few thousand of them, and each used to copy the
// file name, the pointer and the object finder. The pointer is composed only for an error. A
// context given to work that runs after the reader returns (a reference resolved once every
// object exists) is taken with keep().
struct FieldContext {
  // Of the context a reader starts from (a child reads them through fileName, fullPointer and
  // findObjectAt).
  std::string file;
  std::string pointer;  // JSON pointer of the value being read
  std::function<GameObject*(std::string_view path)> findObject;
  // Shared by every context inside it.
  Assets* assets = nullptr;
  const Layers* layers = nullptr;
  const ComponentRegistry* registry = nullptr;  // to check the operations controls call
  std::vector<std::function<void()>>* deferred = nullptr;

  [[noreturn]] void fail(const std::string& problem) const { throw ContentError(fileName(), fullPointer(), problem); }
  // The key or index must outlive the returned context, as this context must.
  FieldContext at(std::string_view key) const {
    FieldContext c = child();
    c.key_ = key;
    return c;
  }
  FieldContext at(std::size_t index) const {
    FieldContext c = child();
    c.index_ = index;
    c.isIndex_ = true;
    return c;
  }
  const std::string& fileName() const { return root().file; }
  std::string fullPointer() const;
  GameObject* findObjectAt(std::string_view path) const {
    const FieldContext& r = root();
    return r.findObject ? r.findObject(path) : nullptr;
  }
  // A context of its own, with the same file, pointer and finder, that refers to nothing.
  FieldContext keep() const;

 private:
  FieldContext child() const {
    FieldContext c;
    c.assets = assets;
    c.layers = layers;
    c.registry = registry;
    c.deferred = deferred;
    c.parent_ = this;
    return c;
  }
  const FieldContext& root() const {
    const FieldContext* c = this;
    while (c->parent_) c = c->parent_;
    return *c;
  }
  const FieldContext* parent_ = nullptr;
  std::string_view key_;
  std::size_t index_ = 0;
  bool isIndex_ = false;
};

void readField(const json& j, bool& out, const FieldContext& ctx);
void readField(const json& j, int& out, const FieldContext& ctx);
void readField(const json& j, unsigned& out, const FieldContext& ctx);  // a layer mask: int or list of layer names
void readField(const json& j, float& out, const FieldContext& ctx);
void readField(const json& j, double& out, const FieldContext& ctx);
void readField(const json& j, std::string& out, const FieldContext& ctx);
void readField(const json& j, glm::vec2& out, const FieldContext& ctx);
void readField(const json& j, glm::vec3& out, const FieldContext& ctx);
void readField(const json& j, glm::vec4& out, const FieldContext& ctx);  // colours: [r,g,b] or [r,g,b,a]
void readField(const json& j, glm::quat& out, const FieldContext& ctx);  // [x,y,z] Euler degrees or [x,y,z,w]
void readField(const json& j, Ref<GameObject>& out, const FieldContext& ctx);

// For reference fields: j is an object path (or null); once every object of the file exists,
// `found` gets the object, or the load fails naming the path.
void resolveObjectLater(const json& j, const FieldContext& ctx,
                        std::function<void(GameObject& object, const std::string& path)> found);

// The values a numeric field accepts, declared where the field is listed and checked by the
// loader for every number of the value (each coordinate of a vector, each element of a list):
//   f.add("fieldOfView", &Camera::fieldOfView, eng::Range::between(1, 179));
//   f.add("size", &BoxCollider::size, eng::Range::above(0));
struct Range {
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  bool minExcluded = false;
  static Range above(double v) { return {v, std::numeric_limits<double>::infinity(), true}; }
  static Range atLeast(double v) { return {v, std::numeric_limits<double>::infinity(), false}; }
  static Range between(double low, double high) { return {low, high, false}; }
  bool contains(double v) const { return (minExcluded ? v > min : v >= min) && v <= max; }
  std::string describe() const;  // "must be above 0", "must be between 1 and 179", ...
};

template <class T>
  requires std::is_arithmetic_v<T>
void checkRange(const T& value, const Range& range, const FieldContext& ctx) {
  if (!range.contains(double(value))) ctx.fail(range.describe());
}
template <glm::length_t N>
void checkRange(const glm::vec<N, float>& value, const Range& range, const FieldContext& ctx) {
  for (glm::length_t i = 0; i < N; ++i)
    if (!range.contains(double(value[i]))) ctx.at(std::size_t(i)).fail(range.describe());
}
template <class T>
void checkRange(const std::vector<T>& values, const Range& range, const FieldContext& ctx) {
  for (std::size_t i = 0; i < values.size(); ++i) checkRange(values[i], range, ctx.at(i));
}

// Euler angles in degrees, applied as roll (z), then pitch (x), then yaw (y).
glm::quat eulerDegrees(const glm::vec3& degrees);

// An enumeration lists its names with `std::span<const char* const> enumNames(T)` found by ADL;
// content may give the name or the number.
template <class E>
  requires std::is_enum_v<E>
void readField(const json& j, E& out, const FieldContext& ctx) {
  auto names = enumNames(E{});
  if (j.is_number_integer()) {
    auto v = j.get<std::int64_t>();
    if (j.is_number_unsigned() || v < 0 || v >= std::int64_t(names.size()))
      ctx.fail("expected a number from 0 to " + std::to_string(names.size() - 1) + " or a name");
    out = E(int(v));
    return;
  }
  if (j.is_string()) {
    for (std::size_t i = 0; i < names.size(); ++i)
      if (j.get<std::string>() == names[i]) {
        out = E(int(i));
        return;
      }
    ctx.fail("unknown value \"" + j.get<std::string>() + "\"");
  }
  ctx.fail("expected a name or a number");
}

template <class T>
void readField(const json& j, std::vector<T>& out, const FieldContext& ctx) {
  if (!j.is_array()) ctx.fail("expected a list");
  out.clear();
  out.resize(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) readField(j[i], out[i], ctx.at(i));
}

// A reference to a component: the path of an object of the same file; the field gets that
// object's first component of the field's type.
template <class T>
  requires std::is_base_of_v<Component, T>
void readField(const json& j, Ref<T>& out, const FieldContext& ctx) {
  out.reset();
  auto* target = &out;
  resolveObjectLater(j, ctx, [target, ctx = ctx.keep()](GameObject& object, const std::string& path) {
    T* component = object.getComponent<T>();
    if (!component) ctx.fail("object \"" + path + "\" has no component of the field's type");
    target->reset(component);
  });
}

// A named asset (clip, mesh, template...), loaded through the asset cache.
template <class T>
  requires requires(Assets& a, const std::string& n) { T::loadAsset(a, n); }
void readField(const json& j, std::shared_ptr<T>& out, const FieldContext& ctx) {
  out.reset();
  if (j.is_null()) return;
  if (!j.is_string()) ctx.fail("expected the name of an asset");
  try {
    out = ctx.assets->load<T>(j.get<std::string>());
  } catch (const ContentError& e) {
    ctx.fail("cannot load asset \"" + j.get<std::string>() + "\": " + e.what());
  }
}

template <class C>
class FieldList;

// Asset types whose loadAsset touches nothing but the file and what it makes declare
//   static constexpr bool kLoadsOffMainThread = true;
// and a background load's worker then loads the ones a scene's fields name, so that the
// main thread finds them in the cache.
template <class T>
struct LoadsOffMainThread : std::false_type {};
template <class A>
  requires requires { A::kLoadsOffMainThread; }
struct LoadsOffMainThread<std::shared_ptr<A>> : std::bool_constant<A::kLoadsOffMainThread> {};

using AssetPreload = void (*)(const json& value, Assets& assets);
template <class A>
void preloadAsset(const json& value, Assets& assets) {
  if (value.is_string()) assets.load<A>(value.get<std::string>());
}

// A plain record (a struct with describeFields) read from a JSON object.
template <class R>
  requires requires(FieldList<R>& f) { R::describeFields(f); }
void readField(const json& j, R& out, const FieldContext& ctx);

template <class C>
class FieldList {
 public:
  using Reader = std::function<void(C&, const json&, const FieldContext&)>;

  // B may be a base class of C, so that a component lists the fields it inherits.
  template <class T, class B>
    requires std::is_base_of_v<B, C>
  FieldList& add(std::string name, T B::*member) {
    fields_.push_back({std::move(name), [member](C& target, const json& j, const FieldContext& ctx) {
                         readField(j, static_cast<B&>(target).*member, ctx);
                       }});
    if constexpr (LoadsOffMainThread<T>::value) fields_.back().preload = &preloadAsset<typename T::element_type>;
    return *this;
  }
  // A numeric field (or a vector or list of numbers) with the values it accepts.
  template <class T, class B>
    requires std::is_base_of_v<B, C>
  FieldList& add(std::string name, T B::*member, Range range) {
    fields_.push_back({std::move(name), [member, range](C& target, const json& j, const FieldContext& ctx) {
                         T& field = static_cast<B&>(target).*member;
                         readField(j, field, ctx);
                         checkRange(field, range, ctx);
                       }});
    return *this;
  }
  // A field with its own reading rule (e.g. a setter).
  FieldList& addCustom(std::string name, Reader reader) {
    fields_.push_back({std::move(name), std::move(reader)});
    return *this;
  }

  // Sets every field named in the JSON object; an unknown name is an error, so that a typo
  // in content does not silently leave a default.
  void apply(C& target, const json& object, const FieldContext& ctx, std::initializer_list<std::string_view> skip = {}) const {
    if (!object.is_object()) ctx.fail("expected an object");
    for (auto& [key, value] : object.items()) {
      bool skipped = false;
      for (auto s : skip) skipped = skipped || key == s;
      if (skipped) continue;
      const Field* field = find(key);
      if (!field) ctx.fail("no field \"" + key + "\"");
      field->read(target, value, ctx.at(key));
    }
  }
  bool has(std::string_view name) const { return find(name) != nullptr; }

  // Loads the assets the object's fields name, where their type allows it off the main thread
  // (see LoadsOffMainThread). What cannot be loaded is left for apply to report in place.
  void preloadAssets(const json& object, Assets& assets) const {
    if (!object.is_object()) return;
    for (auto& [key, value] : object.items())
      if (const Field* field = find(key); field && field->preload) try {
          field->preload(value, assets);
        } catch (const std::exception&) {
        }
  }

 private:
  struct Field {
    std::string name;
    Reader read;
    AssetPreload preload = nullptr;
  };
  const Field* find(std::string_view name) const {
    for (auto& f : fields_)
      if (f.name == name) return &f;
    return nullptr;
  }
  std::vector<Field> fields_;
};

template <class R>
  requires requires(FieldList<R>& f) { R::describeFields(f); }
void readField(const json& j, R& out, const FieldContext& ctx) {
  static const FieldList<R> fields = [] {
    FieldList<R> f;
    R::describeFields(f);
    return f;
  }();
  fields.apply(out, j, ctx);
}

}  // namespace eng
