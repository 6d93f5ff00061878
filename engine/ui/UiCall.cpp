#include "engine/ui/UiCall.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UiCallReceiver.h"

namespace eng {

void UiCall::invoke(const json& controlValue) const {
  GameObject* object = target.get();
  if (!object) {
    log::warningf("a control's call \"{}\" has lost its target object", call);
    return;
  }
  const json& value = argument.is_null() ? controlValue : argument;
  // A snapshot: a call may add or remove components of its own object.
  std::vector<Component*> components;
  for (auto& c : object->components()) components.push_back(c.get());
  for (Component* c : components) {
    if (c->isDestroyed() || (!component.empty() && c->typeName() != component)) continue;
    // Operations listed in the component registry first: one mechanism for every control.
    if (Engine::exists() && Engine::get().registry().hasAction(c->typeName(), call))
      Engine::get().registry().invokeAction(c->typeName(), call, *c, value);
    else if (auto* receiver = dynamic_cast<UiCallReceiver*>(c))
      receiver->onUiCall(call, value);
    else if (value.is_null())
      c->onMessage(call);
  }
}

void readField(const json& j, UiCall& out, const FieldContext& ctx) {
  if (!j.is_object()) ctx.fail("expected an object with \"target\" and \"call\"");
  for (auto& [key, value] : j.items()) {
    FieldContext at = ctx.at(key);
    if (key == "target")
      readField(value, out.target, at);
    else if (key == "call")
      readField(value, out.call, at);
    else if (key == "component")
      readField(value, out.component, at);
    else if (key == "argument")
      out.argument = value;
    else
      at.fail("no field \"" + key + "\" (a call has target, call, component and argument)");
  }
  if (!j.contains("target")) ctx.fail("a call needs a \"target\" object path");
  if (out.call.empty()) ctx.fail("a call needs the name of the operation in \"call\"");
}

}  // namespace eng
