#pragma once
// The game's window and its OpenGL 3.3 core context. A windowed run gets a resizable SDL
// window; an offscreen run (headless with a screenshot wanted) gets a hidden one on SDL's
// offscreen driver, which needs no display at all. The renderer draws into its own
// framebuffers either way, so the two differ only in whether a frame is presented.
#include <glm/glm.hpp>

#include <memory>
#include <stdexcept>
#include <string>

struct SDL_Window;

namespace eng {

// Raised when no window or GL context can be had; the message says why and what to try.
class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Window {
 public:
  struct Options {
    std::string title = "Drift";
    glm::ivec2 size{1280, 720};
    bool fullscreen = false;
    bool vsync = true;
    // No visible window: SDL's offscreen video driver unless SDL_VIDEODRIVER names another.
    bool offscreen = false;
  };

  // Throws WindowError with a clear message when SDL, the window or the context fail.
  explicit Window(const Options& options);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  bool offscreen() const { return offscreen_; }
  // Pixels of the drawable area (what the renderer fills); may differ from the window's
  // logical size on high-density displays.
  glm::ivec2 drawableSize() const;
  glm::ivec2 windowSize() const;

  bool fullscreen() const { return fullscreen_; }
  void setFullscreen(bool fullscreen);
  void toggleFullscreen() { setFullscreen(!fullscreen_); }
  bool vsync() const { return vsync_; }
  void setVsync(bool vsync);
  void setTitle(const std::string& title);

  // Shows the finished frame (nothing to show offscreen).
  void present();

  SDL_Window* sdlWindow() const { return window_; }
  unsigned id() const;

 private:
  void initVideo(bool offscreen);
  void createWindow(const Options& options);
  void createContext();
  void checkContextVersion();
  void release();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool offscreen_ = false;
  bool fullscreen_ = false;
  bool vsync_ = false;
  bool ownsVideo_ = false;
};

}  // namespace eng
