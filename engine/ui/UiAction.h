#pragma once
// What a control does when used: the calls written in the scene file, then the listeners code
// subscribed. Invoking it from code runs both, exactly as the player's click would.
#include "engine/core/Event.h"
#include "engine/ui/UiCall.h"

#include <vector>

namespace eng {

template <class... Args>
class UiAction {
 public:
  using Handler = typename Event<Args...>::Handler;

  typename Event<Args...>::Id subscribe(Handler handler) { return listeners_.subscribe(std::move(handler)); }
  void unsubscribe(typename Event<Args...>::Id id) { listeners_.unsubscribe(id); }
  void removeAllListeners() { listeners_.clear(); }
  bool hasListeners() const { return listeners_.hasHandlers() || !calls.empty(); }
  Event<Args...>& event() { return listeners_; }

  void invoke(Args... args) const {
    json value = toJson(args...);
    for (const UiCall& call : calls) call.invoke(value);
    listeners_.raise(args...);
  }

  std::vector<UiCall> calls;

 private:
  static json toJson() { return nullptr; }
  template <class T>
  static json toJson(const T& value) { return value; }

  Event<Args...> listeners_;
};

template <class... Args>
void readField(const json& j, UiAction<Args...>& out, const FieldContext& ctx) {
  readField(j, out.calls, ctx);
}

}  // namespace eng
