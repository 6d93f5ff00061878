#pragma once
// What a control does when used: the calls written in the scene file, then the listeners code
// subscribed. Invoking it from code runs both, exactly as the player's click would, and hands
// the calls the control that owns the action as their sender.
#include "engine/core/Event.h"
#include "engine/ui/UiCall.h"

#include <vector>

namespace eng {

template <class... Args>
class UiAction {
 public:
  using Handler = typename Event<Args...>::Handler;

  // The control the action belongs to, handed to operations that take their sender.
  explicit UiAction(Component& owner) : owner_(&owner) {}
  UiAction(const UiAction&) = delete;
  UiAction& operator=(const UiAction&) = delete;

  typename Event<Args...>::Id subscribe(Handler handler) { return listeners_.subscribe(std::move(handler)); }
  void unsubscribe(typename Event<Args...>::Id id) { listeners_.unsubscribe(id); }
  void removeAllListeners() { listeners_.clear(); }
  bool hasListeners() const { return listeners_.hasHandlers() || !calls.empty(); }
  Event<Args...>& event() { return listeners_; }

  void invoke(Args... args) const {
    json value = toJson(args...);
    for (const UiCall& call : calls) call.invoke(value, owner_);
    listeners_.raise(args...);
  }

  // A value of the kind this control passes, for checking the calls at load.
  static json sampleValue() { return toJson(Args{}...); }
  // The control the action belongs to.
  const Component& owner() const { return *owner_; }

  std::vector<UiCall> calls;

 private:
  static json toJson() { return nullptr; }
  template <class T>
  static json toJson(const T& value) { return value; }

  Component* owner_;
  Event<Args...> listeners_;
};

template <class... Args>
void readField(const json& j, UiAction<Args...>& out, const FieldContext& ctx) {
  readCalls(j, out.calls, UiAction<Args...>::sampleValue(), out.owner(), ctx);
}

}  // namespace eng
