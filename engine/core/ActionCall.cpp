/*
 * Reads calls of component operations from content and runs them later. The readers check the
 * JSON's keys and look up the component type and operation in the engine's registry, so a misspelt
 * name fails at load with its place in the file. The target object is looked up only when the call
 * is invoked, and a target that has gone by then gives a warning.
 */
#include "engine/core/ActionCall.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

void readField(const json& j, ActionCall& out, const FieldContext& ctx) {
  if (!j.is_object()) ctx.fail("expected {\"target\", \"component\", \"action\"}");
  for (auto& [key, value] : j.items())
    if (key != "target" && key != "component" && key != "action" && key != "argument")
      ctx.at(key).fail("no field \"" + key + "\"");
  if (!j.contains("target") || !j.contains("component") || !j.contains("action"))
    ctx.fail("a call needs \"target\", \"component\" and \"action\"");
  readField(j["target"], out.target, ctx.at("target"));
  readField(j["component"], out.component, ctx.at("component"));
  readField(j["action"], out.action, ctx.at("action"));
  // An explicit null argument counts as none, so the control's own value is passed in both cases.
  out.argument = j.contains("argument") ? j["argument"] : json();
  out.where = ctx.file + " at " + ctx.pointer;
  const ComponentRegistry& registry = Engine::get().registry();
  if (!registry.has(out.component)) ctx.at("component").fail("unknown component type \"" + out.component + "\"");
  if (!registry.hasAction(out.component, out.action))
    ctx.at("action").fail(out.component + " has no operation \"" + out.action + "\"");
}

void ActionCall::invoke(const json& controlValue) const {
  GameObject* object = target.get();
  if (!object) {
    log::warningf("{}: the target of {}.{} is gone", where, component, action);
    return;
  }
  // Only the first live component of the type gets the call, even if the object carries several.
  for (auto& c : object->components()) {
    if (c->typeName() != component || c->isDestroyed()) continue;
    Engine::get().registry().invokeAction(component, action, *c, argument.is_null() ? controlValue : argument);
    return;
  }
  log::warningf("{}: \"{}\" has no {}", where, object->path(), component);
}

void invokeAll(const std::vector<ActionCall>& calls, const json& controlValue) {
  for (auto& call : calls) call.invoke(controlValue);
}

}  // namespace eng
