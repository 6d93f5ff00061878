#include "engine/render/UiPass.h"

#include "engine/core/Log.h"
#include "engine/render/GlCheck.h"
#include "engine/render/RenderShaders.h"

#include <epoxy/gl.h>

namespace eng {

namespace {
constexpr int kVertexFloats = 8;  // position, uv, colour
}

UiPass::UiPass() : program_("ui", RenderShaders::uiVertex, RenderShaders::uiFragment) {
  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  const GLsizei stride = kVertexFloats * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
  glBindVertexArray(0);

  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  GlCheck::ok("creating the UI pass");
}

UiPass::~UiPass() {
  for (auto& [key, cached] : images_) glDeleteTextures(1, &cached.texture);
  glDeleteTextures(1, &whiteTexture_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteVertexArrays(1, &vertexArray_);
}

int UiPass::draw(const std::vector<const UiDrawList*>& lists, glm::ivec2 screenSize) {
  int drawCalls = 0;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Straight alpha in, and the image's alpha left opaque so that screenshots stay opaque.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  program_.use();
  program_.set("uScreenSize", glm::vec2(screenSize));
  program_.set("uImage", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  unsigned current = 0;
  for (const UiDrawList* list : lists) {
    if (!list) continue;
    for (const UiQuad& quad : list->quads) {
      unsigned texture = quad.image ? textureFor(quad.image) : whiteTexture_;
      if (texture != current) flush(current, drawCalls);
      current = texture;
      appendQuad(quad);
    }
  }
  flush(current, drawCalls);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  if (++framesSincePrune_ >= 120) pruneImages();
  GlCheck::ok("drawing the UI");
  return drawCalls;
}

void UiPass::appendQuad(const UiQuad& quad) {
  const glm::vec2 uvs[4] = {{quad.uvMin.x, quad.uvMin.y}, {quad.uvMax.x, quad.uvMin.y}, {quad.uvMax.x, quad.uvMax.y},
                            {quad.uvMin.x, quad.uvMax.y}};
  for (int corner : {0, 1, 2, 0, 2, 3}) {
    const glm::vec2& p = quad.corners[corner];
    const glm::vec2& uv = uvs[corner];
    vertices_.insert(vertices_.end(), {p.x, p.y, uv.x, uv.y, quad.color.r, quad.color.g, quad.color.b, quad.color.a});
  }
}

void UiPass::flush(unsigned texture, int& drawCalls) {
  if (vertices_.empty()) return;
  glBindTexture(GL_TEXTURE_2D, texture);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(float)), vertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size() / kVertexFloats));
  ++drawCalls;
  vertices_.clear();
}

unsigned UiPass::textureFor(const std::shared_ptr<const Image2D>& image) {
  CachedImage& cached = images_[image.get()];
  // The same address may come back for a new image once the old one is freed.
  bool stale = cached.image.expired() || cached.image.lock() != image;
  if (!cached.texture || stale || cached.version != image->version) {
    cached.image = image;
    upload(cached, *image);
  }
  return cached.texture;
}

void UiPass::upload(CachedImage& cached, const Image2D& image) {
  std::size_t channels = image.singleChannel ? 1 : 4;
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() < std::size_t(image.width) * image.height * channels) {
    log::errorf("UI image of {}x{} has {} bytes, too few; drawn blank", image.width, image.height, image.rgba.size());
    cached.version = image.version;
    if (!cached.texture) glGenTextures(1, &cached.texture);
    return;
  }
  if (!cached.texture) glGenTextures(1, &cached.texture);
  glBindTexture(GL_TEXTURE_2D, cached.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (image.singleChannel) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, image.width, image.height, 0, GL_RED, GL_UNSIGNED_BYTE, image.rgba.data());
    const GLint coverage[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, coverage);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  cached.version = image.version;
  ++uploads_;
}

void UiPass::pruneImages() {
  framesSincePrune_ = 0;
  for (auto it = images_.begin(); it != images_.end();) {
    if (it->second.image.expired()) {
      glDeleteTextures(1, &it->second.texture);
      it = images_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace eng
