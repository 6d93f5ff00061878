/*
 * Reads the calls a control makes from the scene's JSON, queues a check of each for when the
 * load's objects exist, and runs them when the control is used. readCalls fills the control's own
 * vector, and each queued check keeps a pointer into it. The check and invoke choose components by
 * the same rule, an optional type name plus a registered operation, so a call that would reach
 * nothing is reported at load.
 */
#include "engine/ui/UiCall.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

void UiCall::invoke(const json& controlValue, Component* sender) const {
  GameObject* object = target.get();
  if (!object) {
    log::warningf("a control's call \"{}\" has lost its target object", call);
    return;
  }
  if (!Engine::exists()) return;
  const ComponentRegistry& registry = Engine::get().registry();
  // A written argument wins over the control's value: a toggle switched on passes true, but with
  // "argument": 3 the operation gets 3.
  const json& value = argument.is_null() ? controlValue : argument;
  // A snapshot: a call may add or remove components of its own object.
  std::vector<Ref<Component>> components;
  for (auto& c : object->components()) components.emplace_back(c.get());
  bool reached = false;
  for (Ref<Component>& ref : components) {
    Component* c = ref.get();
    // An operation run earlier in this loop may have destroyed this component, so it is tested
    // just before its turn.
    if (!c || c->isDestroyed() || (!component.empty() && c->typeName() != component)) continue;
    if (!registry.hasAction(c->typeName(), call)) continue;
    reached = true;
    registry.invokeAction(c->typeName(), call, *c, value, sender);
  }
  if (!reached) log::errorf("no component of \"{}\" has the operation \"{}\" any more", object->path(), call);
}

// Checked once every object of the file exists, so the target may come later in the file.
static void checkCallLater(const UiCall& call, const json& controlValue, const Component& sender,
                           const FieldContext& ctx) {
  if (!ctx.deferred || !ctx.registry) return;
  const UiCall* c = &call;  // the calls live in their control, which outlives the load
  const Component* control = &sender;
  // controlValue is captured by copy because readField passes a temporary that is gone when the
  // check runs.
  ctx.deferred->push_back([c, controlValue, control, ctx = ctx.keep()] {
    GameObject* object = c->target.get();
    if (!object) return;  // a null target: the reference reader has reported it
    const json& value = c->argument.is_null() ? controlValue : c->argument;
    std::string problem;
    bool found = false;
    for (auto& component : object->components()) {
      const std::string& type = component->typeName();
      if (!c->component.empty() && type != c->component) continue;
      if (!ctx.registry->hasAction(type, c->call)) continue;
      found = true;
      // found is already set, so an unsuitable value is reported as such and not as a missing
      // operation. With several mismatches the last one is reported.
      if (std::string why = ctx.registry->checkActionValue(type, c->call, value, control); !why.empty())
        problem = type + "." + c->call + ": " + why;
    }
    if (!found) {
      std::string whose = c->component.empty() ? "no component of \"" : "no " + c->component + " on \"";
      ctx.at("call").fail(whose + object->name + "\" has the operation \"" + c->call + "\"");
    }
    if (!problem.empty()) ctx.fail(problem);
  });
}

static void readCall(const json& j, UiCall& out, const json& controlValue, const Component& sender,
                     const FieldContext& ctx) {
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
  // contains must come first, since operator[] on a const json requires the key to exist.
  if (!j.contains("target") || j["target"].is_null()) ctx.fail("a call needs a \"target\" object path");
  if (out.call.empty()) ctx.fail("a call needs the name of the operation in \"call\"");
  checkCallLater(out, controlValue, sender, ctx);
}

void readCalls(const json& j, std::vector<UiCall>& out, const json& controlValue, const Component& sender,
               const FieldContext& ctx) {
  if (!j.is_array()) ctx.fail("expected a list of calls");
  out.clear();
  // Sized once before any entry is read: the queued checks hold the elements' addresses, which
  // growing the vector entry by entry could move.
  out.resize(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) readCall(j[i], out[i], controlValue, sender, ctx.at(i));
}

}  // namespace eng
