/*
 * Owns SDL's video subsystem, one window and its OpenGL 3.3 core context. The constructor brings
 * them up in that order, and release takes them down in reverse, both from the destructor and when
 * a step fails. Offscreen windows are hidden and skip vsync, fullscreen and buffer swaps. Failures
 * to start throw WindowError with SDL's reason where there is one, while a refused fullscreen or
 * vsync is just logged.
 */
#include "engine/render/Window.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

namespace eng {

namespace {

// SDL returns an empty string when no error is set.
std::string sdlError() {
  const char* error = SDL_GetError();
  return error && *error ? error : "no reason given";
}

}  // namespace

Window::Window(const Options& options) : offscreen_(options.offscreen) {
  // Outside the try: initVideo cleans up after itself before it throws.
  initVideo(options.offscreen);
  try {
    createWindow(options);
    createContext();
    checkContextVersion();
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so free what was made so
    // far.
    release();
    throw;
  }
  setVsync(options.vsync && !options.offscreen);
  if (options.fullscreen && !options.offscreen) setFullscreen(true);
  log::infof("GL context: {} on {} ({})", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
             reinterpret_cast<const char*>(glGetString(GL_RENDERER)), SDL_GetCurrentVideoDriver());
}

Window::~Window() { release(); }

// The context goes before its window and the window before the subsystem. Each field is reset, so
// a second call does nothing.
void Window::release() {
  if (context_) SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  // SDL counts subsystem starts, so this gives back just the one initVideo took.
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  ownsVideo_ = false;
}

void Window::initVideo(bool offscreen) {
  // An explicit SDL_VIDEODRIVER wins so that tests and tools can pick e.g. x11 under Xvfb.
  if (offscreen && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    throw WindowError("cannot start video (driver " + std::string(driver ? driver : "default") + "): " + sdlError() +
                      (offscreen ? "" : "; with no display, run headless or set SDL_VIDEODRIVER=offscreen"));
  }
  ownsVideo_ = true;
  // With no display SDL quietly falls back to its offscreen driver; a player asking for a
  // window would then stare at nothing, so only an explicit request may end up there.
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  bool explicitlyOffscreen = requested && std::string(requested) == "offscreen";
  if (!offscreen && !explicitlyOffscreen && std::string(SDL_GetCurrentVideoDriver()) == "offscreen") {
    // The subsystem is already running here, and the constructor does not release it for this
    // throw.
    release();
    throw WindowError("no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not usable); run headless, "
                      "or set SDL_VIDEODRIVER=offscreen to draw without showing anything");
  }
}

void Window::createWindow(const Options& options) {
  // SDL reads these attributes when it creates the window and context, so they must be set first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The scene is drawn into the renderer's own framebuffers; the window's needs no depth.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  // High DPI lets the drawable have more pixels than the window has units, which is why
  // drawableSize and windowSize can differ.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.size.x,
                             options.size.y, flags);
  if (!window_)
    throw WindowError("cannot create a " + std::to_string(options.size.x) + "x" + std::to_string(options.size.y) +
                      " window on video driver " + SDL_GetCurrentVideoDriver() + ": " + sdlError());
}

void Window::createContext() {
  context_ = SDL_GL_CreateContext(window_);
  if (!context_)
    throw WindowError(std::string("cannot create an OpenGL 3.3 core context on video driver ") +
                      SDL_GetCurrentVideoDriver() + ": " + sdlError());
  // The version check that follows and the GL calls after it work on the current context.
  if (SDL_GL_MakeCurrent(window_, context_) != 0) throw WindowError("cannot make the GL context current: " + sdlError());
}

void Window::checkContextVersion() {
  // epoxy packs the version as major * 10 + minor: 3.2 arrives as 32, fails the test and is
  // printed as "3.2".
  int version = epoxy_gl_version();
  if (version < 33)
    throw WindowError("OpenGL 3.3 is needed but the context offers " + std::to_string(version / 10) + "." +
                      std::to_string(version % 10));
}

// In pixels, the size to use for viewports; windowSize is in the units of mouse positions.
glm::ivec2 Window::drawableSize() const {
  glm::ivec2 size{0};
  SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
  return size;
}

glm::ivec2 Window::windowSize() const {
  glm::ivec2 size{0};
  SDL_GetWindowSize(window_, &size.x, &size.y);
  return size;
}

void Window::setFullscreen(bool fullscreen) {
  if (offscreen_) return;
  // The desktop variant keeps the display's current mode instead of switching resolution.
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log::warningf("cannot switch fullscreen {}: {}", fullscreen ? "on" : "off", sdlError());
    return;
  }
  // Reached only on success, so a refused switch leaves the old state recorded.
  fullscreen_ = fullscreen;
}

void Window::setVsync(bool vsync) {
  // Adaptive sync first: it avoids a stutter when a frame misses the refresh.
  if (vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0)) {
    vsync_ = true;
    return;
  }
  if (vsync) log::warningf("vsync not available: {}", sdlError());
  SDL_GL_SetSwapInterval(0);
  vsync_ = false;
}

void Window::setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

void Window::present() {
  // A hidden window has nothing to show, so the swap is skipped.
  if (!offscreen_) SDL_GL_SwapWindow(window_);
}

unsigned Window::id() const { return SDL_GetWindowID(window_); }

}  // namespace eng
