#pragma once
namespace eng {
class ComponentRegistry;
}

// The upgrade managers and parts every car template carries.
void registerUpgradeComponents(eng::ComponentRegistry& registry);
