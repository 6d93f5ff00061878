#include "engine/core/Scene.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <unordered_set>
#include <stdexcept>

namespace eng {

Scene::Scene(Engine& engine) : engine_(engine) {}

Scene::~Scene() {
  // Tear down without callbacks into a half-destroyed engine: routines first, then objects.
  engine_.routines().stopAll();
  components_.clear();
  updaters_.clear();
  lateUpdaters_.clear();
  physicsSteppers_.clear();
  startQueue_.clear();
  released_.clear();
  roots_.clear();
}

GameObject& Scene::createUnborn(std::string name, GameObject* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& ref = *object;
  ref.parent_ = parent;
  if (parent && parent->destroyPending_) {
    // It is freed with the dying parent at the frame's end: born dying, so that the components
    // added to it never run and never outlive it in the scene's lists.
    log::errorf("\"{}\" was created under \"{}\", which is being destroyed: it goes with it", ref.name, parent->path());
    ref.destroyPending_ = true;
  }
  if (parent)
    parent->children_.push_back(std::move(object));
  else
    roots_.push_back(std::move(object));
  return ref;
}

GameObject& Scene::createObject(std::string name, GameObject* parent) {
  GameObject& object = createUnborn(std::move(name), parent);
  bringToLife(object);
  return object;
}

// Sets no flag itself: it lists the subtree with parents before children, an order bringToLife
// relies on and discardUnborn uses just to visit the objects.
static void markLive(GameObject& object, std::vector<GameObject*>& order) {
  order.push_back(&object);
  for (auto& child : object.children()) markLive(*child, order);
}

void Scene::bringToLife(GameObject& root) {
  std::vector<GameObject*> order;
  markLive(root, order);
  for (GameObject* o : order) o->live_ = true;
  // Activity first for the whole tree, then the callbacks parents-first: a component's
  // onCreated may look at its children.
  for (GameObject* o : order) {
    // The parent's value is already computed, thanks to the parents-first order. Under an inactive
    // parent, a child with activeSelf_ true still comes out inactive.
    bool parentActive = o->parent_ ? o->parent_->activeInHierarchy_ : true;
    o->activeInHierarchy_ = o->activeSelf_ && parentActive && !o->destroyPending_;
  }
  for (GameObject* o : order) o->refreshComponents();
}

// Drops a subtree without calling onDestroyed. The scene's lists forget its components first,
// because the subtree is freed when `owned` goes out of scope.
void Scene::discardUnborn(GameObject& root) {
  std::vector<GameObject*> order;
  markLive(root, order);
  std::unordered_set<Component*> dropped;
  for (GameObject* o : order)
    for (auto& c : o->components_) dropped.insert(c.get());
  auto isDropped = [&](Component* c) { return dropped.count(c) > 0; };
  std::erase_if(components_, isDropped);
  std::erase_if(updaters_, isDropped);
  std::erase_if(lateUpdaters_, isDropped);
  std::erase_if(physicsSteppers_, isDropped);
  std::erase_if(startQueue_, isDropped);
  auto owned = detach(root);
}

void Scene::adoptHeld(GameObject& root) {
  std::unique_ptr<GameObject> owned = detach(root);
  if (root.parent_) root.parent_->children_.push_back(std::move(owned));
  else roots_.push_back(std::move(owned));
  // Objects, then each one's components, in the order the loader built and registered them.
  std::vector<GameObject*> order;
  markLive(root, order);
  for (GameObject* o : order)
    for (auto& c : o->components_) registerComponent(*c);
}

void Scene::registerComponent(Component& component) {
  components_.push_back(&component);
  component.creationOrder_ = nextCreationOrder_++;
}

// A component joins the lists of the hooks it uses when it starts running, at its place in
// creation order. Joining the list being walked keeps that walk's promise: a component that was
// in the scene when the walk began is still called in it if its place is ahead of the walk
// (as it was when stopped components stayed in the lists), one created during the walk waits
// for the next frame.
void Scene::joinPhaseLists(Component& component) {
  if (component.destroyPending_) return;
  joinPhaseList(updaters_, component, component.usesUpdate_, component.inUpdaters_);
  joinPhaseList(lateUpdaters_, component, component.usesLateUpdate_, component.inLateUpdaters_);
  joinPhaseList(physicsSteppers_, component, component.usesPhysicsStep_, component.inPhysicsSteppers_);
}

void Scene::joinPhaseList(std::vector<Component*>& list, Component& component, bool uses, bool& member) {
  if (!uses || member) return;
  auto place = std::lower_bound(list.begin(), list.end(), component.creationOrder_,
                                [](const Component* c, std::uint64_t order) { return c->creationOrder_ < order; });
  const std::size_t at = std::size_t(place - list.begin());
  list.insert(place, &component);
  member = true;
  if (walk_.list != &list || component.creationOrder_ >= walk_.createdBefore) return;
  if (at <= walk_.at) ++walk_.at;
  ++walk_.end;
}

// Components that stopped running leave the lists, so that the hidden panels and pages of a
// scene are not passed over every frame; they join again when they run again.
void Scene::prunePhaseLists() {
  auto prune = [](std::vector<Component*>& list, bool Component::*uses, bool Component::*member) {
    std::erase_if(list, [&](Component* c) {
      const bool leaves = c->destroyPending_ || !(c->*uses) || !c->running_;
      if (leaves) c->*member = false;
      return leaves;
    });
  };
  prune(updaters_, &Component::usesUpdate_, &Component::inUpdaters_);
  prune(lateUpdaters_, &Component::usesLateUpdate_, &Component::inLateUpdaters_);
  prune(physicsSteppers_, &Component::usesPhysicsStep_, &Component::inPhysicsSteppers_);
  prunePhaseLists_ = false;
}

// The flag keeps a component from standing in the queue twice; runStarts clears it again.
void Scene::queueStart(Component& component) {
  if (component.startQueued_) return;
  component.startQueued_ = true;
  startQueue_.push_back(&component);
}

// The whole subtree is marked before anything is disabled, so that every onDisabled of a dying
// tree already sees it destroyed, and the tree is walked for its callbacks once: refreshing
// each marked child again made destroying a deep tree quadratic in its depth.
void Scene::markDestroyed(GameObject& object) {
  if (object.destroyPending_) return;
  std::vector<GameObject*> stack{&object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (o->destroyPending_) continue;
    o->destroyPending_ = true;
    for (auto& c : o->components_) {
      if (c->destroyPending_) continue;  // destroyed on its own before: queued once
      c->destroyPending_ = true;
      componentDestroyQueue_.push_back(c.get());
    }
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
  }
  hasDeadComponents_ = true;
  object.refreshActiveInHierarchy();
}

void Scene::destroy(GameObject& object) {
  if (object.destroyPending_) return;
  markDestroyed(object);
  // Just the top object is queued, since freeing it frees its children. A child destroyed earlier
  // in the frame has its own entry ahead of its parent's, and is detached first.
  destroyQueue_.push_back(&object);
}

void Scene::destroy(GameObject& object, float delaySeconds) {
  if (delaySeconds <= 0) {
    destroy(object);
    return;
  }
  // The Ref lets the entry lapse if the object goes earlier by other means. A delay of 2 requested
  // at time 10 falls due at the first check where the time is at least 12.
  timedDestroys_.push_back({Ref<GameObject>(&object), engine_.time().time() + delaySeconds});
}

void Scene::destroy(Component& component) {
  if (component.destroyPending_) return;
  component.destroyPending_ = true;
  component.gameObject().refreshComponents();
  componentDestroyQueue_.push_back(&component);
  hasDeadComponents_ = true;
}

void Scene::keepOnLoad(GameObject& object) {
  GameObject* root = object.root();
  // The flag goes on the root because destroyAllLoaded looks at roots alone, so keeping one child
  // keeps its whole tree.
  root->keepOnLoad_ = true;
}

// Objects a loader is still building belong to that load, not to the scene being replaced.
void Scene::destroyAllLoaded() {
  for (auto& root : roots_)
    if (!root->keepOnLoad_ && root->live_) destroy(*root);
}

void Scene::destroyEverything() {
  for (auto& root : roots_)
    if (root->live_) destroy(*root);
  freeDestroyed();
  released_.clear();
}

// For "Car/Body/Wheel" it looks for a root "Car" and asks it for "Body/Wheel". If that fails, the
// search goes on to the next root of the same name. Inactive roots are found as well, unlike in
// findWithTag.
GameObject* Scene::find(std::string_view path) const {
  auto slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (auto& root : roots_) {
    if (root->destroyPending_ || !root->live_ || root->name != first) continue;
    if (slash == std::string_view::npos) return root.get();
    if (GameObject* found = root->find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

static GameObject* findTagIn(GameObject& object, std::string_view tag) {
  // An inactive object ends the search of its whole branch.
  if (!object.activeInHierarchy() || !object.isLive()) return nullptr;
  if (object.tag == tag) return &object;
  for (auto& child : object.children())
    if (GameObject* found = findTagIn(*child, tag)) return found;
  return nullptr;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
  for (auto& root : roots_)
    if (GameObject* found = findTagIn(*root, tag)) return found;
  return nullptr;
}

// Components started in this pass may enable others; those are started in the same pass, so
// that every component has started before the first per-frame call of the frame.
void Scene::runStarts() {
  for (std::size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    // Cleared before the running check, so a component disabled while waiting can be queued again
    // when it is next enabled.
    c->startQueued_ = false;
    if (!c->running_ || c->started_) continue;
    c->started_ = true;
    c->onStart();
  }
  startQueue_.clear();
}

// The per-frame walks run over the components present when they begin: components added
// during the walk are appended beyond its end and wait for the next frame; destroyed and
// disabled ones are skipped by their running flag and removed only at the end of the frame.
template <class Call>
void Scene::walkPhase(std::vector<Component*>& list, bool Component::*uses, Call call) {
  walk_ = PhaseWalk{&list, 0, list.size(), nextCreationOrder_};
  struct EndWalk {
    PhaseWalk& walk;
    ~EndWalk() { walk = PhaseWalk{}; }
  } endWalk{walk_};
  for (; walk_.at < walk_.end; ++walk_.at) {
    Component* c = list[walk_.at];
    if (!c->running_ || !c->started_) continue;
    call(*c);
    if (!(c->*uses)) prunePhaseLists_ = true;
  }
}

void Scene::runUpdates() {
  walkPhase(updaters_, &Component::usesUpdate_, [](Component& c) { c.onUpdate(); });
}

void Scene::runLateUpdates() {
  walkPhase(lateUpdaters_, &Component::usesLateUpdate_, [](Component& c) { c.onLateUpdate(); });
}

void Scene::runPhysicsStepCallbacks() {
  walkPhase(physicsSteppers_, &Component::usesPhysicsStep_, [](Component& c) { c.onPhysicsStep(); });
}

void Scene::runTimedDestroys() {
  if (timedDestroys_.empty()) return;
  const double now = engine_.time().time();
  std::vector<GameObject*> due;
  std::erase_if(timedDestroys_, [&](TimedDestroy& d) {
    GameObject* o = d.object.get();
    if (!o) return true;
    if (now < d.atTime) return false;
    due.push_back(o);
    return true;
  });
  // Destroying waits until erase_if is done, since a callback that schedules another timed destroy
  // would change the list while it is being filtered.
  for (GameObject* o : due) destroy(*o);
}

// Hands ownership to the caller, who decides when the subtree is freed.
std::unique_ptr<GameObject> Scene::detach(GameObject& object) {
  auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == &object; });
  if (it == siblings.end()) throw std::logic_error("scene object \"" + object.name + "\" is not where its parent says");
  std::unique_ptr<GameObject> owned = std::move(*it);
  siblings.erase(it);
  return owned;
}

// End of frame: destroyed callbacks, then the memory. Callbacks may destroy more objects;
// the loop goes on until the queues are empty. Each round frees only what was queued before
// its callbacks ran: what they destroy gets its own destroyed callbacks in the next round,
// before anything of it is freed.
void Scene::freeDestroyed(Release memory) {
  if (prunePhaseLists_) prunePhaseLists();
  while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
    auto components = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (Component* c : components) {
      c->stopOwnRoutines();
      c->onDestroyed();
      c->lifetime_.markDead();
    }
    std::vector<std::unique_ptr<GameObject>> freed;
    // Roots leave the root list in one pass: a scene of many roots is freed in linear time.
    std::unordered_set<GameObject*> rootsFreed;
    for (GameObject* o : objects) {
      if (o->parent_) freed.push_back(detach(*o));
      else rootsFreed.insert(o);
    }
    if (!rootsFreed.empty()) {
      std::vector<std::unique_ptr<GameObject>> kept;
      kept.reserve(roots_.size());
      for (auto& root : roots_) (rootsFreed.count(root.get()) ? freed : kept).push_back(std::move(root));
      roots_ = std::move(kept);
    }
    // Lone destroyed components on surviving objects.
    if (hasDeadComponents_) {
      std::erase_if(components_, [](Component* c) { return c->destroyPending_; });
      std::erase_if(startQueue_, [](Component* c) { return c->destroyPending_; });
      prunePhaseLists();
      hasDeadComponents_ = false;
    }
    // Components destroyed on their own leave the objects that stay; walking every object of
    // the scene for them made each frame that destroyed anything cost the whole scene.
    for (Component* c : components)
      if (!c->gameObject_->destroyPending_)
        std::erase_if(c->gameObject_->components_, [c](auto& owned) { return owned.get() == c; });
    if (memory == Release::Now) {
      freed.clear();  // frees subtrees; their lifetimes end with them
    } else {
      // Dead to every handle now, exactly as if freed; only the memory waits.
      std::vector<GameObject*> dying;
      for (auto& o : freed) dying.push_back(o.get());
      while (!dying.empty()) {
        GameObject* o = dying.back();
        dying.pop_back();
        o->lifetime_.markDead();
        for (auto& child : o->children_) dying.push_back(child.get());
      }
      for (auto& o : freed) released_.push_back(std::move(o));
    }
  }
}

// One object of a released subtree: its components first, then its children go on the stack
// to be freed on their own (the order a subtree's destruction has), then the object itself.
void Scene::releaseOne() {
  std::unique_ptr<GameObject> object = std::move(released_.back());
  released_.pop_back();
  object->components_.clear();
  for (auto it = object->children_.rbegin(); it != object->children_.rend(); ++it) {
    (*it)->parent_ = nullptr;
    released_.push_back(std::move(*it));
  }
  object->children_.clear();
}

static std::size_t countObjects(const GameObject& o) {
  std::size_t n = 1;
  for (auto& child : o.children()) n += countObjects(*child);
  return n;
}

// Counts inactive and unborn objects too, and destroyed ones until they are freed.
std::size_t Scene::objectCount() const {
  std::size_t n = 0;
  for (auto& root : roots_) n += countObjects(*root);
  return n;
}

}  // namespace eng
