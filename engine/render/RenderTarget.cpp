/*
 * Owns an OpenGL framebuffer with its colour and depth attachments. The constructor builds the
 * colour first, then the depth, and checks the pair; both steps act on whatever framebuffer is
 * bound, so it must stay bound until the check is done. Single-sampled colour is a texture that
 * later passes can read, while multisampled colour is a renderbuffer that has to be resolved with
 * blitColorTo first. Every method that touches GL needs the context current, the destructor
 * included.
 */
#include "engine/render/RenderTarget.h"

#include "engine/render/GlCheck.h"

#include <epoxy/gl.h>

namespace eng {

namespace {

// The HDR format has no alpha channel and holds no negative values, so a pass that stores
// something in alpha needs the other one.
GLenum internalFormat(RenderTarget::Color color) { return color == RenderTarget::Color::Hdr ? GL_R11F_G11F_B10F : GL_RGBA8; }

std::string statusName(GLenum status) {
  switch (status) {
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT: return "incomplete attachment";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT: return "missing attachment";
    case GL_FRAMEBUFFER_UNSUPPORTED: return "format combination unsupported";
    case GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE: return "mismatched multisampling";
    default: return "status " + std::to_string(status);
  }
}

}  // namespace

// A size of zero is raised to 1, because an attachment without area makes the framebuffer
// incomplete.
RenderTarget::RenderTarget(std::string name, glm::ivec2 size, const Format& format)
    : name_(std::move(name)), size_(glm::max(size, glm::ivec2(1))), format_(format) {
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  createColor();
  createDepth();
  // The destructor does not run for an object whose constructor throws, so the GL objects are
  // deleted by hand here.
  try {
    checkComplete();
  } catch (...) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    release();
    throw;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  GlCheck::ok("creating render target " + name_);
}

// Needs the handles to start at zero, as the assignment first releases whatever this object holds.
RenderTarget::RenderTarget(RenderTarget&& other) noexcept { *this = std::move(other); }

RenderTarget& RenderTarget::operator=(RenderTarget&& other) noexcept {
  if (this == &other) return *this;
  release();
  name_ = std::move(other.name_);
  size_ = other.size_;
  format_ = other.format_;
  framebuffer_ = other.framebuffer_;
  colorTexture_ = other.colorTexture_;
  colorBuffer_ = other.colorBuffer_;
  depthTexture_ = other.depthTexture_;
  depthBuffer_ = other.depthBuffer_;
  // Without this the moved-from object's destructor would delete the objects now owned here.
  other.framebuffer_ = other.colorTexture_ = other.colorBuffer_ = other.depthTexture_ = other.depthBuffer_ = 0;
  return *this;
}

RenderTarget::~RenderTarget() { release(); }

// Zeroing the handles makes a second call do nothing.
void RenderTarget::release() {
  if (colorTexture_) glDeleteTextures(1, &colorTexture_);
  if (depthTexture_) glDeleteTextures(1, &depthTexture_);
  if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
  if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  framebuffer_ = colorTexture_ = colorBuffer_ = depthTexture_ = depthBuffer_ = 0;
}

// Clamps the size as the constructor does: a request for 0x0 matches the 1x1 target it produced,
// rather than forcing a rebuild each time.
bool RenderTarget::matches(glm::ivec2 size, const Format& format) const {
  return valid() && size_ == glm::max(size, glm::ivec2(1)) && format_.color == format.color &&
         format_.depth == format.depth && format_.samples == format.samples && format_.linearFilter == format.linearFilter;
}

void RenderTarget::createColor() {
  // With no colour attachment, the draw and read buffers must be off, or some GL versions report
  // the framebuffer as incomplete.
  if (format_.color == Color::None) {
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    return;
  }
  // Samples of 0 and 1 both take the texture path below; linearFilter has no effect on a
  // renderbuffer.
  if (format_.samples > 1) {
    glGenRenderbuffers(1, &colorBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, format_.samples, internalFormat(format_.color), size_.x, size_.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    return;
  }
  glGenTextures(1, &colorTexture_);
  glBindTexture(GL_TEXTURE_2D, colorTexture_);
  bool hdr = format_.color == Color::Hdr;
  glTexImage2D(GL_TEXTURE_2D, 0, GLint(internalFormat(format_.color)), size_.x, size_.y, 0, hdr ? GL_RGB : GL_RGBA,
               hdr ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter expects mipmaps; with only level 0 present, the texture would be
  // incomplete and could not be sampled.
  GLint filter = format_.linearFilter ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
}

void RenderTarget::createDepth() {
  if (format_.depth == Depth::Buffer) {
    glGenRenderbuffers(1, &depthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    // The sample count has to equal that of the colour buffer, or the completeness check fails.
    if (format_.samples > 1)
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, format_.samples, GL_DEPTH_COMPONENT24, size_.x, size_.y);
    else
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size_.x, size_.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
  } else if (format_.depth == Depth::ShadowTexture || format_.depth == Depth::Texture) {
    // Depth textures are single-sampled, so together with a multisampled colour buffer they make
    // the constructor throw.
    bool compared = format_.depth == Depth::ShadowTexture;
    glGenTextures(1, &depthTexture_);
    glBindTexture(GL_TEXTURE_2D, depthTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size_.x, size_.y, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, compared ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, compared ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // sampler2DShadow needs the comparison on, and gets back how much of the lookup passed; a
    // plain sampler2D, as in the particle shader, needs it off.
    if (compared) {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture_, 0);
  }
}

// Checks the bound framebuffer, so it has to run before the constructor unbinds it.
void RenderTarget::checkComplete() const {
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error("render target \"" + name_ + "\" (" + std::to_string(size_.x) + "x" +
                             std::to_string(size_.y) + ", " + std::to_string(format_.samples) +
                             " samples) is not complete: " + statusName(status));
}

// The viewport is not part of the framebuffer's state, so it is set along with it.
void RenderTarget::bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_.x, size_.y);
}

// Resolves the samples when this target is multisampled; GL then requires both sizes to be equal.
// Leaves framebuffer 0 bound, so the caller must bind its next target again.
void RenderTarget::blitColorTo(unsigned framebuffer, glm::ivec2 size, bool linear) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, linear ? GL_LINEAR : GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// GL allows depth to be copied only with GL_NEAREST and between equal depth formats, which is why
// every depth attachment here is 24-bit.
void RenderTarget::blitDepthTo(const RenderTarget& target) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.framebuffer());
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, target.size().x, target.size().y, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace eng
