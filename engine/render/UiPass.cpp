/*
 * Collects quads as plain triangles in vertices_ and sends them to GL whenever the texture
 * changes. draw sets the GL state, walks the lists, appends each quad and flushes the pending run
 * before switching image. The vertex layout set up in the constructor must match the floats
 * appendQuad writes.
 */
#include "engine/render/UiPass.h"

#include "engine/render/GlCheck.h"
#include "engine/render/RenderShaders.h"

#include <epoxy/gl.h>

namespace eng {

namespace {
constexpr int kVertexFloats = 8;  // position, uv, colour
}

// A vertex is 32 bytes: position at 0, uv at 8, colour at 16. The buffer is bound before the
// attribute pointers because each pointer records the buffer bound at that moment.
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

  GlCheck::ok("creating the UI pass");
}

UiPass::~UiPass() {
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteVertexArrays(1, &vertexArray_);
}

int UiPass::draw(const std::vector<const UiDrawList*>& lists, glm::ivec2 screenSize) {
  int drawCalls = 0;
  // Depth test and culling are still off when draw returns; a later pass that needs them has to
  // enable them.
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
      unsigned texture = images_.textureFor(quad.image);
      // Images A, A, B, A take three draws: merging the last A with the first two would break the
      // drawing order. Before the first quad nothing is pending and flush returns at once.
      if (texture != current) flush(current, drawCalls);
      current = texture;
      appendQuad(quad);
    }
  }
  // The last run has no texture change after it to send it.
  flush(current, drawCalls);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  // Pruning the image cache is spread out to one draw call in 120.
  if (++framesSincePrune_ >= 120) {
    images_.prune();
    framesSincePrune_ = 0;
  }
  GlCheck::ok("drawing the UI");
  return drawCalls;
}

void UiPass::appendQuad(const UiQuad& quad) {
  const glm::vec2 cut[4] = {{quad.uvMin.x, quad.uvMin.y}, {quad.uvMax.x, quad.uvMin.y}, {quad.uvMax.x, quad.uvMax.y},
                            {quad.uvMin.x, quad.uvMax.y}};
  const glm::vec2* uvs = quad.hasCornerUvs ? quad.cornerUvs : cut;
  // Two triangles sharing the diagonal from corner 0 to corner 2. If the last corner repeats the
  // third, the second triangle has no area and draws nothing.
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
  // One quad is 6 vertices of 8 floats, so 48 floats give a count of 6.
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size() / kVertexFloats));
  ++drawCalls;
  vertices_.clear();
}

}  // namespace eng
