#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include <algorithm>
#include <cxxabi.h>
#include <cstdlib>
#include <stdexcept>
#include <typeinfo>

namespace eng {

std::string componentTypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
  return name;
}

GameObject::TransformStamp GameObject::transformClock_ = 0;

GameObject::GameObject(Scene& scene, std::string name) : name(std::move(name)), scene_(&scene) {}

GameObject::~GameObject() = default;

GameObject* GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActiveInHierarchy();
}

// Parents first, so that a child's enable callbacks see an active parent.
void GameObject::refreshActiveInHierarchy() {
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  activeInHierarchy_ = activeSelf_ && parentActive && !destroyPending_;
  refreshComponents();
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActiveInHierarchy();
}

// Brings every component's running state in line with the object's: created the first time
// it runs, enabled/disabled on each change, queued to start until it has started once.
void GameObject::refreshComponents() {
  if (!live_) return;
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    bool shouldRun = activeInHierarchy_ && c.enabled_ && !c.destroyPending_;
    if (shouldRun == c.running_) continue;
    if (shouldRun) {
      c.running_ = true;
      scene_->joinPhaseLists(c);
      if (!c.created_) {
        c.created_ = true;
        c.onCreated();
        // onCreated may have disabled it or deactivated us.
        if (!c.running_) continue;
      }
      c.onEnabled();
      if (c.running_ && !c.started_) scene_->queueStart(c);
    } else {
      c.running_ = false;
      scene_->prunePhaseLists_ = true;
      c.stopOwnRoutines();
      c.onDisabled();
    }
  }
}

void GameObject::attach(std::unique_ptr<Component> component, std::string typeName) {
  Component& c = *component;
  c.gameObject_ = this;
  if (typeName.empty()) typeName = componentTypeName(typeid(c));
  c.typeName_ = std::move(typeName);
  components_.push_back(std::move(component));
  if (live_ || !scene_->registrationHeld_) scene_->registerComponent(c);
  if (destroyPending_) {
    // The object goes at the end of this frame: the component goes with it without ever
    // running, instead of outliving it in the scene's lists.
    log::errorf("a {} was added to \"{}\", which is being destroyed: it never runs", c.typeName_, path());
    c.destroyPending_ = true;
    scene_->hasDeadComponents_ = true;
    return;
  }
  refreshComponents();
}

Component& GameObject::addComponent(std::unique_ptr<Component> component, std::string typeName) {
  Component& ref = *component;
  attach(std::move(component), std::move(typeName));
  return ref;
}

void GameObject::setParent(GameObject* newParent, bool keepWorldPose) {
  if (newParent == parent_) return;
  // A dying object's subtree is freed with it at the frame's end: nothing may move in or out.
  if (newParent && newParent->destroyPending_ && !destroyPending_) {
    log::errorf("\"{}\" cannot be parented under \"{}\", which is being destroyed: it stays where it is", path(),
                newParent->path());
    return;
  }
  if (destroyPending_) {
    log::errorf("\"{}\" is being destroyed and cannot be moved", path());
    return;
  }
  if (newParent && (newParent == this || newParent->isDescendantOf(*this)))
    throw std::logic_error("cannot parent \"" + name + "\" under its own descendant");
  glm::vec3 worldPos = position();
  glm::quat worldRot = rotation();
  glm::vec3 worldScale = lossyScale();
  std::unique_ptr<GameObject> self = scene_->detach(*this);
  if (parent_) parent_->takeFromFollowedCounts(followedBelow_);
  parent_ = newParent;
  if (newParent) {
    newParent->children_.push_back(std::move(self));
    newParent->addToFollowedCounts(followedBelow_);
  } else {
    scene_->roots_.push_back(std::move(self));
  }
  // Under a new parent the world pose changes even where the local values stay the same.
  markTransformChanged();
  forgetWorldPose();
  if (keepWorldPose) {
    setPositionAndRotation(worldPos, worldRot);
    glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    setLocalScale(worldScale / parentScale);
  }
  refreshActiveInHierarchy();
}

void GameObject::addFollower(TransformFollower& follower) {
  followers_.push_back(&follower);
  addToFollowedCounts(1);
}

void GameObject::removeFollower(TransformFollower& follower) {
  auto it = std::find(followers_.begin(), followers_.end(), &follower);
  if (it == followers_.end()) return;
  followers_.erase(it);
  takeFromFollowedCounts(1);
}

void GameObject::addToFollowedCounts(std::uint32_t followers) {
  for (GameObject* o = this; o; o = o->parent_) o->followedBelow_ += followers;
}

void GameObject::takeFromFollowedCounts(std::uint32_t followers) {
  for (GameObject* o = this; o; o = o->parent_) o->followedBelow_ -= followers;
}

// Down the branches that hold followers only.
void GameObject::tellFollowers() {
  for (TransformFollower* follower : followers_) follower->transformChanged();
  for (auto& child : children_)
    if (child->followedBelow_ != 0) child->tellFollowers();
}

GameObject* GameObject::find(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty() && current) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    const GameObject* next = nullptr;
    for (auto& child : current->children_)
      if (!child->destroyPending_ && child->name == part) {
        next = child.get();
        break;
      }
    current = next;
  }
  return const_cast<GameObject*>(current);
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name : name; }

bool GameObject::isDescendantOf(const GameObject& other) const {
  for (const GameObject* o = parent_; o; o = o->parent_)
    if (o == &other) return true;
  return false;
}

glm::mat4 GameObject::localMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

glm::mat4 GameObject::worldMatrix() const {
  return parent_ ? parent_->worldMatrix() * localMatrix() : localMatrix();
}

// Points go through the chain one object at a time (scale, rotate, move), which is the same
// affine map as the product of the matrices at a fraction of the work of building them.
glm::vec3 GameObject::position() const {
  if (!parent_) return localPosition_;
  if (!(kept_ & kKeptPosition)) {
    worldPosition_ = parent_->transformPoint(localPosition_);
    kept_ |= kKeptPosition;
    noteKept();
  }
  return worldPosition_;
}

glm::quat GameObject::rotation() const {
  if (!parent_) return localRotation_;
  if (!(kept_ & kKeptRotation)) {
    worldRotation_ = parent_->rotation() * localRotation_;
    kept_ |= kKeptRotation;
    noteKept();
  }
  return worldRotation_;
}

// Up to the first object already marked: those above it are marked too.
void GameObject::noteKept() const {
  for (const GameObject* o = this; o && !o->keptBelow_; o = o->parent_) o->keptBelow_ = true;
}

void GameObject::forgetKeptBelow() {
  keptBelow_ = false;
  kept_ = 0;
  for (auto& child : children_)
    if (child->keptBelow_) child->forgetKeptBelow();
}

glm::vec3 GameObject::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void GameObject::setPosition(const glm::vec3& world) {
  setLocalPosition(parent_ ? parent_->inverseTransformPoint(world) : world);
}

void GameObject::setRotation(const glm::quat& world) {
  setLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world);
}

void GameObject::setPositionAndRotation(const glm::vec3& world, const glm::quat& worldRotation) {
  setPosition(world);
  setRotation(worldRotation);
}

glm::vec3 GameObject::transformPoint(const glm::vec3& local) const {
  glm::vec3 p = local;
  for (const GameObject* o = this; o; o = o->parent_)
    p = o->localPosition_ + o->localRotation_ * (o->unitScale_ ? p : o->localScale_ * p);
  return p;
}

// The inverse map undoes the outermost object first, so it walks down from the root.
glm::vec3 GameObject::inverseTransformPoint(const glm::vec3& world) const {
  glm::vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
  glm::vec3 unrotated = glm::conjugate(localRotation_) * (p - localPosition_);
  return unitScale_ ? unrotated : unrotated / localScale_;
}

void GameObject::broadcastMessage(std::string_view message) {
  if (!activeInHierarchy_) return;
  // Index loops: a handler may add components or children; those added now are reached too.
  for (std::size_t i = 0; i < components_.size(); ++i)
    if (!components_[i]->destroyPending_) components_[i]->onMessage(message);
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->broadcastMessage(message);
}

}  // namespace eng
