#pragma once
// The systems a game run needs around the engine, created in the order the frame should call
// them: physics, UI, player input, audio, the player's notices, then (when drawing) the renderer. The executable,
// the benchmarks and the end-to-end fixtures all make their runs with this one class.
#include <glm/vec2.hpp>

#include <memory>
#include <optional>
#include <string>

namespace eng {
class AudioSystem;
class Engine;
class PhysicsWorld;
class Renderer;
class SdlEventPump;
class UiSystem;
class Window;
}  // namespace eng

namespace veh {
class PlayerInput;
}

namespace drift {

class PlayerNotices;

class GameSystems {
 public:
  // headless: no audio device (sound still runs, silently), no event pump, and the scene
  // counts as undrawn until openWindow.
  GameSystems(eng::Engine& engine, bool headless);
  // Empties the scene first: components use the systems until they are gone.
  ~GameSystems();
  GameSystems(const GameSystems&) = delete;
  GameSystems& operator=(const GameSystems&) = delete;

  // A window (hidden when offscreen) with the renderer in it; the reason on failure.
  // The window has the given size, or the window's default one.
  bool openWindow(bool offscreen, std::string& error, std::optional<glm::ivec2> size = std::nullopt);

  eng::PhysicsWorld& physics() { return *physics_; }
  eng::UiSystem& ui() { return *ui_; }
  veh::PlayerInput& playerInput() { return *playerInput_; }
  eng::AudioSystem& audio() { return *audio_; }
  PlayerNotices& notices() { return *notices_; }
  eng::Window* window() { return window_.get(); }
  eng::Renderer* renderer() { return renderer_.get(); }
  eng::SdlEventPump* pump() { return pump_.get(); }

 private:
  eng::Engine& engine_;
  bool headless_;
  std::unique_ptr<eng::PhysicsWorld> physics_;
  std::unique_ptr<eng::UiSystem> ui_;
  std::unique_ptr<veh::PlayerInput> playerInput_;
  std::unique_ptr<eng::AudioSystem> audio_;
  std::unique_ptr<PlayerNotices> notices_;
  std::unique_ptr<eng::Window> window_;
  std::unique_ptr<eng::Renderer> renderer_;
  std::unique_ptr<eng::SdlEventPump> pump_;
};

}  // namespace drift
