/*
 * Declares the single call that registers the mission components by name.
 */
#pragma once
namespace eng {
class ComponentRegistry;
}

void registerMissionComponents(eng::ComponentRegistry& registry);
