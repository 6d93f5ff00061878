#pragma once
// A static multicast event. Subscribing and unsubscribing replace the handler list as a whole
// with compare-and-swap, so raising reads one consistent list without taking a lock; handlers
// run in subscription order inside the raising call. Callers check hasHandlers() before
// raising where the game's rules say an event without subscribers is not raised.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = std::uint64_t;

  Id subscribe(Handler handler) {
    Id id = nextId_.fetch_add(1) + 1;
    replace([&](List& list) { list.push_back({id, handler}); });
    return id;
  }

  void unsubscribe(Id id) {
    if (id == 0) return;
    replace([&](List& list) { std::erase_if(list, [id](const Entry& e) { return e.id == id; }); });
  }

  bool hasHandlers() const {
    auto list = handlers_.load();
    return list && !list->empty();
  }

  // Calls every handler subscribed at the moment of the call, in subscription order.
  void raise(Args... args) const {
    auto list = handlers_.load();
    if (!list) return;
    for (const Entry& entry : *list) entry.handler(args...);
  }

  void clear() { handlers_.store(nullptr); }

 private:
  struct Entry {
    Id id;
    Handler handler;
  };
  using List = std::vector<Entry>;

  template <class Change>
  void replace(Change change) {
    auto current = handlers_.load();
    for (;;) {
      auto next = std::make_shared<List>(current ? *current : List{});
      change(*next);
      std::shared_ptr<const List> desired = std::move(next);
      if (handlers_.compare_exchange_weak(current, desired)) return;
    }
  }

  std::atomic<std::shared_ptr<const List>> handlers_;
  std::atomic<Id> nextId_{0};
};

// Keeps one subscription and drops it when reset or destroyed; components hold these so that
// unsubscribing on disable cannot be forgotten.
class Subscription {
 public:
  Subscription() = default;
  template <class E, class H>
  Subscription(E& event, H&& handler) {
    auto id = event.subscribe(std::forward<H>(handler));
    drop_ = [&event, id] { event.unsubscribe(id); };
  }
  Subscription(Subscription&& other) noexcept : drop_(std::move(other.drop_)) { other.drop_ = nullptr; }
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      reset();
      drop_ = std::move(other.drop_);
      other.drop_ = nullptr;
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { reset(); }
  void reset() {
    if (drop_) drop_();
    drop_ = nullptr;
  }
  bool active() const { return bool(drop_); }

 private:
  std::function<void()> drop_;
};

}  // namespace eng
