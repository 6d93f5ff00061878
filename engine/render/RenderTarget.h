#pragma once
// An offscreen framebuffer: a colour texture (or multisampled colour buffer) with an optional
// depth buffer. Incomplete framebuffers throw with the status, because drawing into one
// fails silently on many drivers.
#include <glm/glm.hpp>

#include <stdexcept>
#include <string>

namespace eng {

class RenderTarget {
 public:
  // Hdr: packed floats without alpha, half the memory traffic of four half floats.
  enum class Color { None, Rgba8, Hdr };
  // Texture: depth a later pass can read as plain values (ShadowTexture compares instead).
  enum class Depth { None, Buffer, ShadowTexture, Texture };
  struct Format {
    Color color = Color::Rgba8;
    Depth depth = Depth::None;
    int samples = 0;  // above 1: multisampled buffers, to be resolved into a plain target
    bool linearFilter = true;
  };

  RenderTarget() = default;
  RenderTarget(std::string name, glm::ivec2 size, const Format& format);
  RenderTarget(RenderTarget&& other) noexcept;
  RenderTarget& operator=(RenderTarget&& other) noexcept;
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;
  ~RenderTarget();

  bool valid() const { return framebuffer_ != 0; }
  glm::ivec2 size() const { return size_; }
  const Format& format() const { return format_; }
  bool matches(glm::ivec2 size, const Format& format) const;

  void bind() const;  // as the draw target, with the viewport set to its size
  unsigned colorTexture() const { return colorTexture_; }
  unsigned depthTexture() const { return depthTexture_; }
  unsigned framebuffer() const { return framebuffer_; }

  // Copies colour (resolving multisamples) into another target or, with 0, the window.
  void blitColorTo(unsigned framebuffer, glm::ivec2 size, bool linear) const;
  // Copies depth (one sample of each pixel when multisampled) into a target of the same size.
  void blitDepthTo(const RenderTarget& target) const;

 private:
  void createColor();
  void createDepth();
  void checkComplete() const;
  void release();

  std::string name_;
  glm::ivec2 size_{0};
  Format format_;
  unsigned framebuffer_ = 0;
  unsigned colorTexture_ = 0, colorBuffer_ = 0;
  unsigned depthTexture_ = 0, depthBuffer_ = 0;
};

}  // namespace eng
