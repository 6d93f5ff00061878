#pragma once
// The start-up services and outside links: attribution start, links, the consent question
// and two placeholders.
namespace eng {
class ComponentRegistry;
}

void registerStartupComponents(eng::ComponentRegistry& registry);
