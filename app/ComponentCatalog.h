#pragma once
namespace eng {
class ComponentRegistry;
}

namespace drift {

// Every component type a content file may name, from every layer.
void registerAllComponents(eng::ComponentRegistry& registry);

}  // namespace drift
