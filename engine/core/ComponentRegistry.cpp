#include "engine/core/ComponentRegistry.h"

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

std::vector<std::string> ComponentRegistry::names() const {
  std::vector<std::string> list;
  for (auto& [name, entry] : entries_) list.push_back(name);
  return list;
}

}  // namespace eng
