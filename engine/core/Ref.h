#pragma once
// A handle to a scene object or component that knows when its target is gone. Routines,
// event handlers and fields hold these instead of raw pointers, which could dangle once the
// engine frees a destroyed object at the end of a frame.
#include <memory>

namespace eng {

// Shared between an object and every handle to it; cleared when the object is destroyed.
// Handles share ownership of it with the object, so a handle that outlives its target still
// reads a valid "dead" flag and a lookup is two plain loads: a weak reference would take and
// drop a count (two atomic operations) on every lookup, and the HUD, the wheels and the camera
// look their targets up many times a frame. The flag shares one allocation with its counts, so
// keeping it after the target is gone costs what a weak reference's kept counts cost.
struct LifeToken {
  bool alive = true;
};

// The token is made when the first handle is taken: most objects and components of a scene
// are never referred to by a handle, and a load of many objects paid an allocation (and a
// block of its own to touch) for each. Objects live on the main thread, where handles are
// taken too.
class Lifetime {
 public:
  Lifetime() = default;
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  ~Lifetime() { markDead(); }
  bool alive() const { return !dead_; }
  void markDead() {
    dead_ = true;
    if (token_) token_->alive = false;
  }
  const std::shared_ptr<LifeToken>& token() const {
    if (!token_) {
      token_ = std::make_shared<LifeToken>();
      token_->alive = !dead_;
    }
    return token_;
  }

 private:
  mutable std::shared_ptr<LifeToken> token_;
  bool dead_ = false;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { reset(target); }
  template <class U>
  Ref(const Ref<U>& other) : ptr_(other.ptr_), token_(other.token_) {}

  void reset(T* target = nullptr) {
    ptr_ = target;
    token_ = target ? target->lifetime().token() : nullptr;
  }
  // The target, or null when it was never set or has been destroyed.
  T* get() const {
    return token_ && token_->alive ? ptr_ : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }

 private:
  template <class U>
  friend class Ref;
  T* ptr_ = nullptr;
  std::shared_ptr<const LifeToken> token_;  // null when never set, reset or moved from
};

}  // namespace eng
