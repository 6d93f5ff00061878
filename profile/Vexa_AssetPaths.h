#pragma once
// Paths used by the content tools (demonstration scenes, the docs); the running game reads none.
class Vexa_AssetPaths {
 public:
  static constexpr const char* demoDriftScene = "scenes/DayTrack.json";
  static constexpr const char* demoFreeRideScene = "scenes/NightFreeRide.json";
  static constexpr const char* demoMainMenuScene = "scenes/MainMenu.json";
  static constexpr const char* contentGuide = "docs/content.md";
};
