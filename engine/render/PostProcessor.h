#pragma once
// Turns the HDR scene image into the display image: bloom (when post-processing is on and
// the quality level allows it), tone mapping and vignette (post-processing on) or a plain
// clamp (off), then FXAA when the camera asks for anti-aliasing.
#include "engine/render/RenderTarget.h"
#include "engine/render/ShaderProgram.h"

#include <glm/glm.hpp>

#include <vector>

namespace eng {

enum class AntiAliasing;

class PostProcessor {
 public:
  PostProcessor();
  PostProcessor(const PostProcessor&) = delete;
  PostProcessor& operator=(const PostProcessor&) = delete;
  ~PostProcessor();

  struct Settings {
    bool postProcessing = true;
    bool bloom = true;
    float exposure = 1.0f;
    AntiAliasing antiAliasing{};  // None
  };
  // Reads scene (a plain HDR texture) and writes the display image into output. Returns the
  // number of draw calls.
  int run(const RenderTarget& scene, RenderTarget& output, const Settings& settings);

 private:
  void drawFullscreen(int& drawCalls) const;
  void runBloom(const RenderTarget& scene, int& drawCalls);
  void ensureTargets(glm::ivec2 sceneSize, glm::ivec2 outputSize);
  void composite(const RenderTarget& scene, const Settings& settings, bool bloom, int& drawCalls);
  void antiAlias(RenderTarget& output, AntiAliasing mode, int& drawCalls);

  ShaderProgram prefilter_, down_, up_, composite_, fxaa_;
  unsigned emptyVertexArray_ = 0;
  std::vector<RenderTarget> bloomChain_;
  RenderTarget display_;  // composite output when FXAA still has to run
  RenderTarget* compositeTarget_ = nullptr;
};

}  // namespace eng
