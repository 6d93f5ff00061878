/*
 * Runs a chain of fullscreen passes from the scene texture to the output. Bloom, when on, filters
 * the scene into a chain of shrinking targets and adds them back up into the largest; the
 * composite pass then joins that with the scene. With anti-aliasing the composite goes to an
 * intermediate target that the last pass reads, otherwise straight to the output. Targets are kept
 * between runs and rebuilt when sizes change. A current GL context is needed throughout,
 * destruction included.
 */
#include "engine/render/PostProcessor.h"

#include "engine/render/Camera.h"
#include "engine/render/GlCheck.h"
#include "engine/render/RenderShaders.h"

#include <epoxy/gl.h>

namespace eng {

namespace {

constexpr int kBloomLevels = 5;
constexpr float kBloomThreshold = 1.0f;
constexpr float kBloomIntensity = 0.6f;
constexpr float kVignette = 0.35f;

const RenderTarget::Format kBloomFormat{RenderTarget::Color::Hdr, RenderTarget::Depth::None, 0, true};
const RenderTarget::Format kDisplayFormat{RenderTarget::Color::Rgba8, RenderTarget::Depth::None, 0, true};

void bindTexture(unsigned unit, unsigned texture) {
  glActiveTexture(GL_TEXTURE0 + unit);
  glBindTexture(GL_TEXTURE_2D, texture);
}

}  // namespace

PostProcessor::PostProcessor()
    : prefilter_("bloom prefilter", RenderShaders::fullscreenVertex, RenderShaders::bloomPrefilterFragment),
      down_("bloom down", RenderShaders::fullscreenVertex, RenderShaders::bloomDownFragment),
      up_("bloom up", RenderShaders::fullscreenVertex, RenderShaders::bloomUpFragment),
      composite_("composite", RenderShaders::fullscreenVertex, RenderShaders::compositeFragment),
      fxaa_("fxaa", RenderShaders::fullscreenVertex, RenderShaders::fxaaFragment) {
  // Core profile draws need a vertex array bound even when the shader makes its own vertices.
  glGenVertexArrays(1, &emptyVertexArray_);
}

PostProcessor::~PostProcessor() { glDeleteVertexArrays(1, &emptyVertexArray_); }

// The vertex array carries no attributes: a single triangle of three vertices covers the image.
// Callers bind the target, program and textures first.
void PostProcessor::drawFullscreen(int& drawCalls) const {
  glBindVertexArray(emptyVertexArray_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls;
}

// Leaves depth testing, blending and culling disabled, so later drawing must enable what it needs.
// The count is 1 for composite alone, 10 with bloom (1 prefilter, 4 down, 4 up, 1 composite) and
// 11 with anti-aliasing too.
int PostProcessor::run(const RenderTarget& scene, RenderTarget& output, const Settings& settings) {
  int drawCalls = 0;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  ensureTargets(scene.size(), output.size());
  bool bloom = settings.postProcessing && settings.bloom;
  if (bloom) runBloom(scene, drawCalls);
  bool antiAliased = settings.antiAliasing != AntiAliasing::None;
  // Chosen afresh on each run, since output belongs to the caller and the pointer is not valid
  // beyond it.
  compositeTarget_ = antiAliased ? &display_ : &output;
  composite(scene, settings, bloom, drawCalls);
  if (antiAliased) antiAlias(output, settings.antiAliasing, drawCalls);
  GlCheck::ok("post-processing");
  return drawCalls;
}

void PostProcessor::ensureTargets(glm::ivec2 sceneSize, glm::ivec2 outputSize) {
  glm::ivec2 size = glm::max(sceneSize / 2, glm::ivec2(1));
  // Checking the first level is enough, as the others derive from its size. A 1920x1080 scene
  // gives 960x540, 480x270, 240x135, 120x67 and 60x33; the floor of 1 keeps tiny scenes from
  // reaching size zero.
  if (bloomChain_.empty() || !bloomChain_.front().matches(size, kBloomFormat)) {
    bloomChain_.clear();
    for (int level = 0; level < kBloomLevels; ++level) {
      bloomChain_.emplace_back("bloom " + std::to_string(level), size, kBloomFormat);
      size = glm::max(size / 2, glm::ivec2(1));
    }
  }
  if (!display_.matches(outputSize, kDisplayFormat)) display_ = RenderTarget("display", outputSize, kDisplayFormat);
}

void PostProcessor::runBloom(const RenderTarget& scene, int& drawCalls) {
  bloomChain_[0].bind();
  prefilter_.use();
  prefilter_.set("uSource", 0);
  prefilter_.set("uTexel", 1.0f / glm::vec2(scene.size()));
  prefilter_.set("uThreshold", kBloomThreshold);
  bindTexture(0, scene.colorTexture());
  drawFullscreen(drawCalls);

  down_.use();
  down_.set("uSource", 0);
  for (std::size_t level = 1; level < bloomChain_.size(); ++level) {
    bloomChain_[level].bind();
    // The texel size is that of the level being read, not of the one being written.
    down_.set("uTexel", 1.0f / glm::vec2(bloomChain_[level - 1].size()));
    bindTexture(0, bloomChain_[level - 1].colorTexture());
    drawFullscreen(drawCalls);
  }

  // Each smaller level is spread and added onto the next larger one.
  up_.use();
  up_.set("uSource", 0);
  glEnable(GL_BLEND);
  // Adds to what the down passes left in each target, so those targets must not be cleared here.
  glBlendFunc(GL_ONE, GL_ONE);
  // Goes 4 to 3, then 3 to 2, down to 0, so level 0 ends up with the sum of all levels. Another
  // order would leave out the smaller ones.
  for (std::size_t level = bloomChain_.size() - 1; level > 0; --level) {
    bloomChain_[level - 1].bind();
    up_.set("uTexel", 1.0f / glm::vec2(bloomChain_[level].size()));
    bindTexture(0, bloomChain_[level].colorTexture());
    drawFullscreen(drawCalls);
  }
  // The composite pass must replace its target's pixels, not add to them.
  glDisable(GL_BLEND);
}

void PostProcessor::composite(const RenderTarget& scene, const Settings& settings, bool bloom, int& drawCalls) {
  compositeTarget_->bind();
  composite_.use();
  composite_.set("uScene", 0);
  composite_.set("uBloom", 1);
  composite_.set("uPostProcessing", settings.postProcessing ? 1 : 0);
  composite_.set("uBloomOn", bloom ? 1 : 0);
  composite_.set("uBloomIntensity", kBloomIntensity);
  composite_.set("uExposure", settings.exposure);
  composite_.set("uVignette", kVignette);
  // Must agree with the choice of target in run(): luma goes into alpha only when the
  // anti-aliasing pass will read the result.
  composite_.set("uLumaInAlpha", settings.antiAliasing != AntiAliasing::None ? 1 : 0);
  bindTexture(0, scene.colorTexture());
  // With bloom off the chain may still hold an older image, so unit 1 gets no texture.
  bindTexture(1, bloom ? bloomChain_[0].colorTexture() : 0);
  drawFullscreen(drawCalls);
  // Releases the bloom texture and makes unit 0 active again, so that later binds which do not
  // select a unit land there.
  bindTexture(1, 0);
  glActiveTexture(GL_TEXTURE0);
}

void PostProcessor::antiAlias(RenderTarget& output, AntiAliasing mode, int& drawCalls) {
  // The stronger setting searches further along edges and blends sub-pixel detail harder.
  bool strong = mode == AntiAliasing::SMAA;
  output.bind();
  fxaa_.use();
  fxaa_.set("uSource", 0);
  // display_ has the output's size, so one texel here is one output pixel.
  fxaa_.set("uTexel", 1.0f / glm::vec2(display_.size()));
  fxaa_.set("uSearchSteps", strong ? 12 : 6);
  fxaa_.set("uSubpixel", strong ? 1.0f : 0.75f);
  fxaa_.set("uEdgeThreshold", strong ? 0.063f : 0.125f);
  bindTexture(0, display_.colorTexture());
  drawFullscreen(drawCalls);
}

}  // namespace eng
