/*
 * Finds component types by name in one table and their operations by type and action name in
 * another, then runs the callables stored there. How an unknown name is met depends on the call:
 * creating returns null, applying fields fails through the field context, preloading does nothing,
 * and invoking an action logs an error.
 */
#include "engine/core/ComponentRegistry.h"

#include "engine/core/Log.h"

namespace eng {

std::unique_ptr<Component> ComponentRegistry::create(std::string_view name) const {
  auto it = entries_.find(name);
  if (it == entries_.end()) return nullptr;
  return it->second.create();
}

void ComponentRegistry::applyFields(std::string_view name, Component& component, const json& fields,
                                    const FieldContext& ctx) const {
  auto it = entries_.find(name);
  if (it == entries_.end()) ctx.fail("unknown component type \"" + std::string(name) + "\"");
  it->second.apply(component, fields, ctx);
}

// A single lookup serves both creating and filling. The caller must test for null, since an
// unknown type is not a failure here as it is in applyFields. If apply throws, the unique_ptr
// frees the partly filled component.
std::unique_ptr<Component> ComponentRegistry::createWithFields(std::string_view name, const json& fields,
                                                               const FieldContext& ctx) const {
  auto it = entries_.find(name);
  if (it == entries_.end()) return nullptr;
  std::unique_ptr<Component> component = it->second.create();
  it->second.apply(*component, fields, ctx);
  return component;
}

void ComponentRegistry::preloadAssets(std::string_view name, const json& fields, Assets& assets) const {
  auto it = entries_.find(name);
  // The preload callable is optional, so a type without one is passed over just like an unknown
  // name.
  if (it != entries_.end() && it->second.preload) it->second.preload(fields, assets);
}

bool ComponentRegistry::hasAction(const std::string& typeName, const std::string& action) const {
  auto type = actions_.find(typeName);
  return type != actions_.end() && type->second.count(action) > 0;
}

void ComponentRegistry::invokeAction(const std::string& typeName, const std::string& action, Component& target,
                                     const json& value, Component* sender) const {
  auto type = actions_.find(typeName);
  if (type == actions_.end() || !type->second.count(action)) {
    log::errorf("{} has no operation \"{}\"", typeName, action);
    return;
  }
  // The test above proved the action present, so at() cannot throw.
  type->second.at(action).run(target, value, sender);
}

// Makes the same lookup as invokeAction but hands the problem back as text instead of logging it,
// and calls the action's check, not its run.
std::string ComponentRegistry::checkActionValue(const std::string& typeName, const std::string& action,
                                                const json& value, const Component* sender) const {
  auto type = actions_.find(typeName);
  if (type == actions_.end() || !type->second.count(action)) return typeName + " has no operation \"" + action + "\"";
  return type->second.at(action).check(value, sender);
}

std::string ComponentRegistry::shortTypeName(const std::type_info& type) { return componentTypeName(type); }

void ComponentRegistry::logBadCall(const std::string& typeName, const std::string& action, const std::string& why) {
  log::errorf("{}.{}: {}", typeName, action, why);
}

std::vector<std::string> ComponentRegistry::names() const {
  std::vector<std::string> list;
  for (auto& [name, entry] : entries_) list.push_back(name);
  return list;
}

}  // namespace eng
