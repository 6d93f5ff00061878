#pragma once
// A scene object: name, tag, layer, active flag, a place in the hierarchy, a local transform
// and the components attached to it. Objects are owned by their parent (or by the scene when
// at the root) and freed at the end of the frame in which they are destroyed.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace eng {

class Scene;

// A component type's name without its namespaces, as logs and content name it.
std::string componentTypeName(const std::type_info& type);

// Told when the world pose of the object it follows may have changed: the object's own
// transform, an ancestor's, or its place in the hierarchy. Told at once, by the code that
// writes, so it should only take note (a static collider queues itself for the next step).
class TransformFollower {
 public:
  virtual void transformChanged() = 0;

 protected:
  ~TransformFollower() = default;
};

class GameObject {
 public:
  GameObject(Scene& scene, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;  // 0 to 31, named in the project's layer settings

  Scene& scene() const { return *scene_; }
  Lifetime& lifetime() { return lifetime_; }
  const Lifetime& lifetime() const { return lifetime_; }

  // Activity.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);
  bool isDestroyed() const { return destroyPending_; }
  // False while a loader is still building it (not part of the scene yet).
  bool isLive() const { return live_; }
  bool keepOnLoad() const { return keepOnLoad_; }

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  GameObject* root();
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  // Moves this object under newParent (null: the scene root), keeping its world pose or not.
  // Refused with a logged error when this object or newParent is being destroyed.
  void setParent(GameObject* newParent, bool keepWorldPose = true);
  // A descendant by names joined with '/', e.g. "Body/Wheels/FL"; null if there is none.
  GameObject* find(std::string_view path) const;
  std::string path() const;
  bool isDescendantOf(const GameObject& other) const;

  // Transform: local values are stored, world values computed through the parents.
  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalPosition(const glm::vec3& local) {
    if (local != localPosition_) markTransformChanged();
    const bool rewritten = !sameBits(local, localPosition_);
    localPosition_ = local;
    if (rewritten) forgetWorldPose();
  }
  void setLocalRotation(const glm::quat& local) {
    if (local != localRotation_) markTransformChanged();
    const bool rewritten = !sameBits(local, localRotation_);
    localRotation_ = local;
    if (rewritten) forgetWorldPose();
  }
  void setLocalScale(const glm::vec3& local) {
    if (local != localScale_) markTransformChanged();
    const bool rewritten = !sameBits(local, localScale_);
    localScale_ = local;
    unitScale_ = localScale_ == glm::vec3(1.0f);
    if (rewritten) forgetWorldPose();
  }
  // When this object's own transform or its parent last changed, on a clock shared by all
  // objects: a transform unchanged since a reading of transformClock() has a stamp no later.
  using TransformStamp = std::uint64_t;
  TransformStamp transformStamp() const { return transformStamp_; }
  static TransformStamp transformClock() { return transformClock_; }
  // A follower hears of every change to this object's world pose until it stops following;
  // one that follows must stop before it goes. Writes to objects with no follower at or below
  // them cost a single test, so the many objects that move every frame pay nothing for it.
  void addFollower(TransformFollower& follower);
  void removeFollower(TransformFollower& follower);
  glm::mat4 localMatrix() const;
  glm::mat4 worldMatrix() const;
  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
  void setPosition(const glm::vec3& world);
  void setRotation(const glm::quat& world);
  void setPositionAndRotation(const glm::vec3& world, const glm::quat& worldRotation);
  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 transformPoint(const glm::vec3& local) const;
  glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 transformDirection(const glm::vec3& local) const { return rotation() * local; }
  glm::vec3 inverseTransformDirection(const glm::vec3& world) const { return glm::inverse(rotation()) * world; }

  // Components. One added to an object being destroyed is refused with a logged error: it is
  // kept (the reference stays valid until the frame's end) but never runs and goes with it.
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    component->template takeHooksOf<T>();
    T& ref = *component;
    // Named once per type: a panel that builds a hundred labels demangled the name a hundred times.
    static const std::string typeName = componentTypeName(typeid(T));
    attach(std::move(component), typeName);
    return ref;
  }
  Component& addComponent(std::unique_ptr<Component> component, std::string typeName);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (!c->destroyPending_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> found;
    for (auto& c : components_)
      if (!c->destroyPending_)
        if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    return found;
  }
  // On this object or the nearest parent that has one.
  template <class T>
  T* getComponentInParent(bool includeInactive = false) const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (includeInactive || o->activeInHierarchy_)
        if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  // On this object or any descendant, depth first.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto& child : children_)
      if (auto* t = child->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    collectInChildren(found, includeInactive);
    return found;
  }

  // Calls onMessage(name) on every component of this object and its active descendants.
  void broadcastMessage(std::string_view name);

 private:
  friend class Scene;
  friend class Component;
  friend class SceneLoader;
  void attach(std::unique_ptr<Component> component, std::string typeName);
  void refreshActiveInHierarchy();
  void refreshComponents();
  template <class T>
  void collectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto* t : getComponents<T>()) found.push_back(t);
    for (auto& child : children_) child->collectInChildren(found, includeInactive);
  }

  void markTransformChanged() {
    transformStamp_ = ++transformClock_;
    if (followedBelow_ != 0) tellFollowers();
  }
  // The world rotation and position are kept once worked out, until a write at or above the
  // object. Kept values are exactly what working them out again gives (the same operations on
  // the same local values), so only their cost changes. A write forgets down the branches that
  // hold something; it runs after the new value is stored, so that nothing read while telling
  // followers is kept stale. Any change of bits forgets, -0 for 0 included, though the stamp
  // goes by value as it always did.
  template <class T>
  static bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
  }
  void forgetWorldPose() {
    if (keptBelow_) forgetKeptBelow();
  }
  void forgetKeptBelow();
  void noteKept() const;

  enum Kept : std::uint8_t { kKeptRotation = 1, kKeptPosition = 2 };
  void tellFollowers();
  void addToFollowedCounts(std::uint32_t followers);
  void takeFromFollowedCounts(std::uint32_t followers);

  static TransformStamp transformClock_;  // objects live on the main thread only
  Scene* scene_;
  GameObject* parent_ = nullptr;
  TransformStamp transformStamp_ = ++transformClock_;
  std::uint32_t followedBelow_ = 0;  // followers of this object and of its descendants
  std::vector<TransformFollower*> followers_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  // Dividing or multiplying by a scale of exactly 1 gives back the value bit for bit: skipped.
  bool unitScale_ = true;
  mutable std::uint8_t kept_ = 0;  // which of the world values below are worked out
  // This object or one below it keeps a world value (may be set when none does any more).
  mutable bool keptBelow_ = false;
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::vec3 worldPosition_{0.0f};
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool live_ = false;  // false while a loader is still filling it in
  bool destroyPending_ = false;
  bool keepOnLoad_ = false;
  Lifetime lifetime_;
};

}  // namespace eng
