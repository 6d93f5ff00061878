#pragma once
// The options panel, the graphics and volume applier and the stand-alone volume slider.
namespace eng {
class ComponentRegistry;
}

void registerOptionsMenuComponents(eng::ComponentRegistry& registry);
