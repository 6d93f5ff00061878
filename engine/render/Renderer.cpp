/*
 * Draws a frame through a chain of targets: the scene goes into an HDR target at the render scale,
 * multisampled if the preset asks and the driver allows, is resolved, then post-processed into an
 * output-sized final target that also takes the UI and is blitted to the window. Targets are
 * brought up to date first, because the later steps read their sizes and validity. Within the
 * scene the order is shadow map, opaque batches, sky, decals, transparent batches, particles. GL
 * state is shared by these steps, so each one restores what the next relies on. Screenshots are
 * read from the final target.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DecalStrips.h"
#include "engine/render/Frustum.h"
#include "engine/render/GlCheck.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderShaders.h"
#include "engine/render/Window.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr int kMaxLights = 16;  // the shader's array size; presets ask for at most this
constexpr float kShadowDistance = 70.0f;

// The number here has to equal kMaxLights, since packLights fills up to that many entries for the
// shader's arrays.
const char* const kLitDefines = "#define MAX_LIGHTS 16\n";

// Shared by the frame's last target and by renderUiPicture; both are read back as four bytes a
// pixel by readTarget.
const RenderTarget::Format kFinalFormat{RenderTarget::Color::Rgba8, RenderTarget::Depth::None, 0, true};

// The colour is made linear before the intensity scales it. A negative intensity counts as zero,
// so a light can never subtract from the scene.
glm::vec3 linearRadiance(const Light& light) {
  return SceneBatcher::toLinear(glm::vec3(light.color)) * std::max(light.intensity, 0.0f);
}

// The fade is complete a little before the far plane: at the plane itself nothing is left to cut.
glm::vec2 farFadeRange(const Camera& camera) {
  // Keeps the far distance above the near one even when the camera's clips are equal or swapped:
  // near 0.1 and far 0 give about 0.101.
  float far = std::max(camera.farClip, camera.nearClip + 1e-3f);
  return {far * Renderer::kFarFadeStart, far * Renderer::kFarFadeEnd};
}

// Null both without an engine and without an active RenderSettings; callers then use
// default-constructed settings.
const RenderSettings* sceneSettings() {
  return Engine::exists() ? Engine::get().scene().findFirstActive<RenderSettings>() : nullptr;
}

template <class T>
std::vector<T*> activeInScene() {
  return Engine::exists() ? Engine::get().scene().findAllActive<T>() : std::vector<T*>{};
}

// What the world fades into towards the far clip: the fog, or the sky's horizon.
glm::vec3 farColorOf(const Camera& camera, const RenderSettings& scene) {
  // The colour is returned as authored, not linear, so each caller passes it through toLinear. A
  // camera that clears to a plain colour fades into that colour instead of the horizon.
  return scene.fog ? glm::vec3(scene.fogColor)
                   : glm::vec3(camera.clearMode == ClearMode::Sky ? camera.horizonColor : camera.clearColor);
}

}  // namespace

// The lights chosen for one camera in one frame. The pointers are borrowed from the scene, so a
// set must not be kept beyond the frame; sun is null when no directional light shines.
struct Renderer::LightSet {
  const Light* sun = nullptr;
  std::vector<const Light*> local;
};

// The instance buffer has to exist before the mesh cache, which is handed its name here. The
// window is held by reference and must outlive the renderer.
Renderer::Renderer(Window& window)
    : window_(window),
      lit_("lit", RenderShaders::litVertex, RenderShaders::litFragment, kLitDefines),
      shadow_("shadow", RenderShaders::shadowVertex, RenderShaders::shadowFragment),
      sky_("sky", RenderShaders::skyVertex, RenderShaders::skyFragment) {
  glGenBuffers(1, &instanceBuffer_);
  glGenVertexArrays(1, &emptyVertexArray_);
  meshes_ = std::make_unique<GpuMeshCache>(instanceBuffer_);
  textures_ = std::make_unique<GpuImageCache>(GpuImageCache::Sampling{true, true});
  post_ = std::make_unique<PostProcessor>();
  ui_ = std::make_unique<UiPass>();
  effects_ = std::make_unique<EffectsPass>();
  if (!GlCheck::ok("creating the renderer")) throw std::runtime_error("the renderer cannot set up its GL objects");
}

// The caches go first, while the instance buffer that the mesh cache was given still exists. The
// GL context must still be current at this point.
Renderer::~Renderer() {
  meshes_.reset();
  textures_.reset();
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteVertexArrays(1, &emptyVertexArray_);
}

// The floor of 1 covers a window with no drawable area: 0 by 0 becomes 1 by 1, so targets have a
// size and the aspect ratio in drawCamera never divides by zero.
glm::ivec2 Renderer::outputSize() const {
  glm::ivec2 size = outputSizeOverride_ ? *outputSizeOverride_ : window_.drawableSize();
  return glm::max(size, glm::ivec2(1));
}

// With drawEveryFrame_ off, a frame is drawn only when a screenshot waits for it. The list is
// cleared whether or not the saves succeed, so a failed path is logged once and not retried.
void Renderer::render() {
  if (!drawEveryFrame_ && pendingScreenshots_.empty()) return;
  renderFrame();
  for (const std::string& path : pendingScreenshots_) saveScreenshot(path);
  pendingScreenshots_.clear();
}

// Prunes right after a scene change instead of waiting for the periodic prune in renderFrame.
void Renderer::sceneLoaded() {
  meshes_->prune();
  textures_->prune();
}

void Renderer::renderFrame() {
  glm::ivec2 output = outputSize();
  const QualityPreset& quality = QualitySettings::current();
  // Only the frame count survives; the right side is read before the assignment. All other
  // counters start again from their defaults, so the steps below can simply add to them.
  stats_ = Stats{.frames = stats_.frames + 1};
  try {
    ensureTargets(output, quality);
  } catch (const std::exception& e) {
    // Said once: the same fault would otherwise fill the log at the frame rate.
    if (!targetFaultReported_) log::errorf("frames not drawn: {}", e.what());
    targetFaultReported_ = true;
    return;
  }
  // Clearing the flag after a success means that a new fault, after a recovery, is logged again.
  targetFaultReported_ = false;
  Camera* camera = Camera::main();
  if (camera)
    drawCamera(*camera, quality);
  else
    clearWithoutCamera();
  drawUi(output);
  present(output);
  // Set only once the final target exists and has been drawn, which is what saveScreenshot checks
  // before reading it.
  hasFrame_ = true;
  // Every 600th frame, about ten seconds at 60 frames a second, so long sessions without a scene
  // change also prune.
  if (stats_.frames % 600 == 0) {
    meshes_->prune();
    textures_->prune();
  }
}

// Recreates a target only when its size or format no longer matches, so a steady frame allocates
// nothing here. An exception from any target but the multisampled one reaches renderFrame, which
// skips the frame.
void Renderer::ensureTargets(glm::ivec2 output, const QualityPreset& quality) {
  // An output of 1920 by 1080 at a scale of 0.75 gives a 1440 by 810 scene. The floor of 1 catches
  // tiny outputs whose scaled size rounds to 0.
  glm::ivec2 sceneSize = glm::max(glm::ivec2(glm::round(glm::vec2(output) * quality.renderScale)), glm::ivec2(1));
  int samples = quality.msaaSamples > 1 && !multisamplingFailed_ ? quality.msaaSamples : 0;
  RenderTarget::Format resolved{RenderTarget::Color::Hdr, RenderTarget::Depth::Buffer, 0, true};
  RenderTarget::Format multisampled{RenderTarget::Color::Hdr, RenderTarget::Depth::Buffer, samples, true};
  if (samples == 0) {
    sceneMultisampled_ = RenderTarget();
  } else if (!sceneMultisampled_.matches(sceneSize, multisampled)) {
    try {
      sceneMultisampled_ = RenderTarget("scene (multisampled)", sceneSize, multisampled);
    } catch (const std::exception& e) {
      log::warningf("drawing without multisampling: {}", e.what());
      // Remembered so that the failed creation is not repeated every frame; samples is 0 from now
      // on. The empty target makes drawCamera draw straight into sceneResolved_.
      multisamplingFailed_ = true;
      sceneMultisampled_ = RenderTarget();
      // The multisampled format is already built, so this changes only the sample count reported
      // in the statistics.
      samples = 0;
    }
  }
  if (!sceneResolved_.matches(sceneSize, resolved)) sceneResolved_ = RenderTarget("scene", sceneSize, resolved);
  // A depth-only copy that the particle pass can read. It has the scene's size because blitDepthTo
  // needs equal sizes.
  RenderTarget::Format depthCopy{RenderTarget::Color::None, RenderTarget::Depth::Texture, 0, false};
  if (!sceneDepth_.matches(sceneSize, depthCopy)) sceneDepth_ = RenderTarget("scene depth", sceneSize, depthCopy);
  if (!final_.matches(output, kFinalFormat)) final_ = RenderTarget("final", output, kFinalFormat);
  RenderTarget::Format shadowFormat{RenderTarget::Color::None, RenderTarget::Depth::ShadowTexture, 0, true};
  glm::ivec2 shadowSize(quality.shadowMapSize);
  // A size of 0 or less frees the map; the invalid target is what turns shadows off in drawCamera.
  if (quality.shadowMapSize <= 0)
    shadowMap_ = RenderTarget();
  else if (!shadowMap_.matches(shadowSize, shadowFormat))
    shadowMap_ = RenderTarget("sun shadow", shadowSize, shadowFormat);
  stats_.sceneSize = sceneSize;
  stats_.msaaSamples = samples;
}

// Picks one sun and the highest-scoring local lights. Directional lights skip both the frustum
// test and the limit; the others are dropped when their sphere of range lies outside the view.
Renderer::LightSet Renderer::collectLights(const Camera& camera, const glm::mat4& viewProjection, int maxLights) const {
  LightSet set;
  if (!Engine::exists()) return set;
  Frustum frustum(viewProjection);
  glm::vec3 eye = camera.gameObject().position();
  struct Scored {
    const Light* light;
    float score;
  };
  std::vector<Scored> candidates;
  for (const Light* light : Engine::get().scene().findAllActive<Light>()) {
    if (light->intensity <= 0.0f) continue;
    if (light->lightType == LightType::Directional) {
      // One sun: a shadow-casting one wins over the others, then the brightest.
      bool better = !set.sun || (light->castShadows && !set.sun->castShadows) ||
                    (light->castShadows == set.sun->castShadows && light->intensity > set.sun->intensity);
      if (better) set.sun = light;
      continue;
    }
    glm::vec3 position = light->gameObject().position();
    if (!frustum.containsSphere(position, light->range)) continue;
    float distance = glm::length(position - eye);
    // Strong, wide and near lights win: importance 1, intensity 2 and range 10 score 20 / 5 = 4 at
    // distance 4, but 20 / 20 = 1 at distance 19.
    candidates.push_back({light, light->importance * light->intensity * light->range / (1.0f + distance)});
  }
  // A stable sort keeps lights with equal scores in scene order, so the choice at the limit does
  // not flip between them while that order holds.
  std::stable_sort(candidates.begin(), candidates.end(), [](const Scored& a, const Scored& b) { return a.score > b.score; });
  // The smaller limit applies: a request for 8 keeps 8 lights, a request for 32 still keeps 16.
  for (std::size_t i = 0; i < candidates.size() && int(i) < std::min(maxLights, kMaxLights); ++i)
    set.local.push_back(candidates[i].light);
  return set;
}

// Fits a square box around a point half the shadow distance ahead of the camera. With a far clip
// of 1000 the distance is 70, the radius 35, and the box spans 0 to 70 units along the view axis.
// The shadow map must already have its size, because the texel snapping uses it.
glm::mat4 Renderer::sunViewProjection(const Camera& camera, const Light& sun) const {
  float distance = std::min(kShadowDistance, camera.farClip);
  float radius = distance * 0.5f;
  glm::vec3 centre = camera.gameObject().position() + camera.gameObject().forward() * radius;
  glm::vec3 direction = glm::normalize(sun.gameObject().forward());
  // Within about 18 degrees of vertical, the usual up vector is nearly parallel to the light and
  // lookAt would degenerate, so Z takes its place.
  glm::vec3 up = std::abs(direction.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::mat4 view = glm::lookAt(centre - direction * 150.0f, centre, up);
  // Moving the view only in whole shadow-map texels keeps edges from crawling as the camera moves.
  float texel = 2.0f * radius / float(std::max(shadowMap_.size().x, 1));
  // The world origin serves as the reference point: the view is shifted until that point falls on
  // a texel corner. With radius 35 and a 2048 map a texel is 70 / 2048, about 0.034 units. Depth
  // is left alone, since only sideways movement makes edges crawl.
  glm::vec3 origin = glm::vec3(view * glm::vec4(0, 0, 0, 1));
  glm::vec3 snapped = glm::floor(origin / texel) * texel;
  view = glm::translate(glm::mat4(1.0f), glm::vec3(snapped.x - origin.x, snapped.y - origin.y, 0)) * view;
  // The eye stands 150 units back from the centre, so depths 1 to 300 take in casters up to 149
  // units towards the sun and receivers 150 units beyond the centre.
  return glm::ortho(-radius, radius, -radius, radius, 1.0f, 300.0f) * view;
}

// Needs the targets from ensureTargets. Fills the sceneResolved_ target and lets post-processing
// write final_, over which renderFrame then draws the UI.
void Renderer::drawCamera(Camera& camera, const QualityPreset& quality) {
  // The aspect comes from the output and not from the scene target, whose rounded size could
  // distort it slightly.
  glm::ivec2 output = final_.size();
  glm::mat4 viewProjection = camera.projectionMatrix(float(output.x) / float(output.y)) * camera.viewMatrix();
  LightSet lights = collectLights(camera, viewProjection, quality.maxLights);
  bool shadows = shadowMap_.valid() && lights.sun && lights.sun->castShadows;
  glm::mat4 lightSpace = shadows ? sunViewProjection(camera, *lights.sun) : glm::mat4(1.0f);

  std::vector<MeshRenderer*> renderers;
  if (Engine::exists()) renderers = Engine::get().scene().findAllActive<MeshRenderer>();
  batcher_.build(renderers, viewProjection, camera.gameObject().position(), shadows ? &lightSpace : nullptr);
  // Must come before any drawBatches call, because batches refer to their instances by position in
  // this buffer.
  uploadInstances();
  if (shadows) drawShadowMap(lightSpace);

  const RenderTarget& target = sceneMultisampled_.valid() ? sceneMultisampled_ : sceneResolved_;
  target.bind();
  glm::vec3 clear = SceneBatcher::toLinear(glm::vec3(camera.clearColor));
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const RenderSettings* settings = sceneSettings();
  // These values stay with the lit program, so the transparent batches reuse them after other
  // programs have been in use.
  setLitUniforms(camera, settings, lights, viewProjection, lightSpace, shadows);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the view is a mirror; see Camera::viewMatrix
  drawBatches(batcher_.opaque(), stats_.sceneDrawCalls);
  if (camera.clearMode == ClearMode::Sky) drawSky(camera, viewProjection);
  // Marks lie on the opaque ground, under everything blended; smoke is drawn last, over it all.
  EffectsPass::View effects = effectView(camera, settings, lights, viewProjection);
  double now = Engine::exists() ? Engine::get().time().time() : 0.0;
  stats_.effectDrawCalls += effects_->drawDecals(activeInScene<DecalStrips>(), effects, now);
  // The decals may have left another program in use, and drawBatches does not select one itself.
  lit_.use();
  glEnable(GL_BLEND);
  // Colour blends by source alpha while the target's own alpha stays as it was.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  // Blended surfaces are still tested against depth but do not write it, so they cannot hide one
  // another.
  glDepthMask(GL_FALSE);
  drawBatches(batcher_.transparent(), stats_.sceneDrawCalls);
  // Staging comes first so that a frame without visible particles skips the depth copy. The copy
  // lets particles read scene depth while the target's own depth buffer stays attached; the target
  // is bound again because the blit may change the binding.
  if (effects_->stageParticles(activeInScene<ParticleSystem>(), effects) > 0) {
    target.blitDepthTo(sceneDepth_);
    target.bind();
    stats_.effectDrawCalls += effects_->drawStagedParticles(effects, sceneDepth_.depthTexture(), sceneDepth_.size());
  }
  stats_.decalSegments = effects_->lastSegmentCount();
  stats_.particles = effects_->lastParticleCount();
  // Clearing obeys the depth mask, so leaving it off would make the next frame's depth clears do
  // nothing.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  GlCheck::ok("drawing the scene");

  // Resolving needs equal sizes, which ensureTargets provides, so no filtering is asked for.
  if (sceneMultisampled_.valid()) sceneMultisampled_.blitColorTo(sceneResolved_.framebuffer(), sceneResolved_.size(), false);
  PostProcessor::Settings post;
  post.postProcessing = camera.postProcessing;
  post.bloom = quality.bloom;
  post.exposure = settings ? settings->exposure : 1.0f;
  post.antiAliasing = camera.antiAliasing;
  // Added rather than assigned, because drawSky has already counted its own call in drawCalls.
  stats_.drawCalls += post_->run(sceneResolved_, final_, post) + stats_.sceneDrawCalls + stats_.shadowDrawCalls +
                      stats_.effectDrawCalls;
  stats_.instances = batcher_.instanceCount();
  stats_.culled = batcher_.culledCount();
  stats_.lights = int(lights.local.size());
  stats_.sun = lights.sun != nullptr;
  stats_.shadows = shadows;
}

// Clears the final target directly, as no post-processing will fill it; the UI is then drawn over
// black.
void Renderer::clearWithoutCamera() {
  final_.bind();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

// Room for at least one float is reserved, so the buffer has storage even when nothing is visible.
// Its name stays the same, which keeps vertex arrays that refer to it valid.
void Renderer::uploadInstances() {
  const auto& data = batcher_.instanceData();
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Orphaning the old storage lets the driver keep drawing last frame's while we fill this one.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(std::max<std::size_t>(data.size(), 1) * sizeof(float)), nullptr, GL_STREAM_DRAW);
  if (!data.empty()) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(data.size() * sizeof(float)), data.data());
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void Renderer::drawShadowMap(const glm::mat4& lightSpace) {
  shadowMap_.bind();
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);  // thin planes and open meshes must still cast
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth slightly away from the light, more on steep slopes, so that surfaces
  // do not shadow themselves in stripes.
  glPolygonOffset(1.5f, 3.0f);
  shadow_.use();
  shadow_.set("uLightSpace", lightSpace);
  drawBatches(batcher_.shadowCasters(), stats_.shadowDrawCalls);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_DEPTH_TEST);
  GlCheck::ok("drawing the sun's shadow map");
}

void Renderer::drawSky(const Camera& camera, const glm::mat4& viewProjection) {
  // At the far plane behind the opaque scene: the depth test leaves only the uncovered pixels.
  glEnable(GL_DEPTH_TEST);
  // The cleared depth is 1, the same as the sky's at the far plane; GL_LESS would reject every sky
  // pixel.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  sky_.use();
  sky_.set("uInverseViewProjection", glm::inverse(viewProjection));
  sky_.set("uTopColor", SceneBatcher::toLinear(glm::vec3(camera.clearColor)));
  sky_.set("uHorizonColor", SceneBatcher::toLinear(glm::vec3(camera.horizonColor)));
  sky_.set("uGroundColor", SceneBatcher::toLinear(glm::vec3(camera.groundColor)));
  // A core profile refuses to draw without a vertex array, even though this one has no attributes:
  // the three vertices come from the shader.
  glBindVertexArray(emptyVertexArray_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  lit_.use();  // the blended parts follow
}

// Fills three parallel arrays, each with room for kMaxLights entries, and returns how many are
// set; the rest stay untouched. The spare fourth components carry the range, a spot flag of 1 or
// 0, and the cosine of the half cone.
int Renderer::packLights(const LightSet& lights, glm::vec4* positionRange, glm::vec4* radianceType, glm::vec4* directionCone) {
  int count = std::min(int(lights.local.size()), kMaxLights);
  for (int i = 0; i < count; ++i) {
    const Light& light = *lights.local[std::size_t(i)];
    bool spot = light.lightType == LightType::Spot;
    positionRange[i] = glm::vec4(light.gameObject().position(), std::max(light.range, 0.01f));
    radianceType[i] = glm::vec4(linearRadiance(light), spot ? 1.0f : 0.0f);
    // An angle of 60 degrees stores cos 30, about 0.866. The clamp keeps the half angle between
    // 0.5 and 89.5 degrees, so the cosine stays above zero.
    float halfAngle = glm::radians(std::clamp(light.spotAngle, 1.0f, 179.0f) * 0.5f);
    directionCone[i] = glm::vec4(glm::normalize(light.gameObject().forward()), std::cos(halfAngle));
  }
  return count;
}

// Gathers the same lights, fog and far fade that setLitUniforms gives the meshes, so that effects
// match the surfaces around them.
EffectsPass::View Renderer::effectView(const Camera& camera, const RenderSettings* settings, const LightSet& lights,
                                       const glm::mat4& viewProjection) const {
  RenderSettings defaults;
  const RenderSettings& scene = settings ? *settings : defaults;
  EffectsPass::View view;
  view.viewProjection = viewProjection;
  view.cameraPosition = camera.gameObject().position();
  view.cameraRight = camera.gameObject().right();
  view.cameraUp = camera.gameObject().up();
  view.ambient = SceneBatcher::toLinear(glm::vec3(scene.ambientColor));
  view.sunRadiance = lights.sun ? linearRadiance(*lights.sun) : glm::vec3(0.0f);
  view.lightCount = packLights(lights, view.lightPositionRange, view.lightRadianceType, view.lightDirectionCone);
  view.fog = scene.fog;
  view.fogColor = SceneBatcher::toLinear(glm::vec3(scene.fogColor));
  view.fogDensity = scene.fogDensity;
  view.farColor = SceneBatcher::toLinear(farColorOf(camera, scene));
  view.farFade = farFadeRange(camera);
  // Together these two lines keep far above near and near above zero: near 0.1 with far 0 gives a
  // far of 0.1001.
  view.nearClip = std::max(camera.nearClip, 1e-4f);
  view.farClip = std::max(camera.farClip, view.nearClip * 1.001f);
  return view;
}

// Selects the lit program and leaves it in use for the opaque batches. Without active settings the
// default-constructed ones apply.
void Renderer::setLitUniforms(const Camera& camera, const RenderSettings* settings, const LightSet& lights,
                              const glm::mat4& viewProjection, const glm::mat4& lightSpace, bool shadows) {
  RenderSettings defaults;
  const RenderSettings& scene = settings ? *settings : defaults;
  lit_.use();
  lit_.set("uViewProjection", viewProjection);
  lit_.set("uLightSpace", lightSpace);
  lit_.set("uCameraPosition", camera.gameObject().position());
  glm::vec3 ambient = SceneBatcher::toLinear(glm::vec3(scene.ambientColor));
  lit_.set("uAmbient", ambient);
  lit_.set("uGroundAmbient", ambient * 0.45f);
  lit_.set("uViewFill", SceneBatcher::toLinear(glm::vec3(scene.viewFillColor)));
  lit_.set("uViewFillRange", std::max(scene.viewFillRange, 1e-3f));
  // Without a sun the direction is a harmless unit vector, as the radiance below is then zero.
  glm::vec3 sunDirection = lights.sun ? glm::normalize(lights.sun->gameObject().forward()) : glm::vec3(0, -1, 0);
  lit_.set("uSunDirection", sunDirection);
  lit_.set("uSunRadiance", lights.sun ? linearRadiance(*lights.sun) : glm::vec3(0.0f));

  glm::vec4 positionRange[kMaxLights], radianceType[kMaxLights], directionCone[kMaxLights];
  int count = packLights(lights, positionRange, radianceType, directionCone);
  lit_.set("uLightCount", count);
  if (count > 0) {
    lit_.setArray("uLightPositionRange[0]", positionRange, count);
    lit_.setArray("uLightRadianceType[0]", radianceType, count);
    lit_.setArray("uLightDirectionCone[0]", directionCone, count);
  }
  lit_.set("uFog", scene.fog ? 1 : 0);
  lit_.set("uFogColor", SceneBatcher::toLinear(glm::vec3(scene.fogColor)));
  lit_.set("uFogDensity", scene.fogDensity);
  lit_.set("uFarColor", SceneBatcher::toLinear(farColorOf(camera, scene)));
  lit_.set("uFarFade", farFadeRange(camera));
  lit_.set("uShadows", shadows ? 1 : 0);
  // Texture unit 0 holds the shadow map and unit 1 the albedo; drawBatches binds only on unit 1,
  // so the shadow map stays in place for the whole scene.
  lit_.set("uShadowMap", 0);
  lit_.set("uAlbedoMap", 1);
  // One texel in texture coordinates, 1 / 2048 for a 2048 map. Without shadows the map may have
  // size 0, so the division is avoided.
  lit_.set("uShadowTexel", shadows ? 1.0f / glm::vec2(shadowMap_.size()) : glm::vec2(0.0f));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadows ? shadowMap_.depthTexture() : 0);
}

// Serves both the shadow and the scene pass with whatever program is in use, adding one to the
// counter for each draw call made.
void Renderer::drawBatches(const std::vector<SceneBatcher::Batch>& batches, int& counter) {
  glActiveTexture(GL_TEXTURE1);
  unsigned bound = 0;
  GLint frontFace = GL_CCW;
  // The winding is asked of GL because the passes differ: the scene sets clockwise. Mirrored
  // instances reverse their triangles, so they need the opposite winding to avoid being culled
  // inside out.
  glGetIntegerv(GL_FRONT_FACE, &frontFace);
  const GLenum flipped = frontFace == GL_CW ? GL_CCW : GL_CW;
  for (const auto& batch : batches) {
    const SubMesh& part = batch.mesh->subMeshes()[batch.subMesh];
    if (part.indexCount == 0) continue;
    glFrontFace(batch.mirrored ? flipped : GLenum(frontFace));
    unsigned texture = textures_->textureFor(batch.texture);
    // Batches that share a texture in a row bind it once.
    if (texture != bound) glBindTexture(GL_TEXTURE_2D, bound = texture);
    meshes_->bind(batch.mesh);
    meshes_->pointInstances(batch.firstInstance);
    // The offset is in bytes: a part starting at index 300 begins at byte 1200.
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(part.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(std::size_t(part.firstIndex) * sizeof(std::uint32_t)),
                            GLsizei(batch.instanceCount));
    ++counter;
  }
  // Puts back the winding that the caller had set, since the last batch may have been mirrored.
  glFrontFace(GLenum(frontFace));
  glActiveTexture(GL_TEXTURE0);
}

// The lists from uiSource_ come first, the submitted ones after them. Submitted lists count for
// one frame only and must be submitted again for the next.
void Renderer::drawUi(glm::ivec2 output) {
  uiLists_.clear();
  if (uiSource_) uiSource_(uiLists_);
  uiLists_.insert(uiLists_.end(), submitted_.begin(), submitted_.end());
  submitted_.clear();
  if (uiLists_.empty()) return;
  final_.bind();
  stats_.uiDrawCalls = ui_->draw(uiLists_, output);
  stats_.drawCalls += stats_.uiDrawCalls;
}

void Renderer::present(glm::ivec2 output) {
  if (window_.offscreen()) return;
  // Filters only when the sizes differ, as with an output size override; at equal sizes pixels are
  // copied exactly.
  final_.blitColorTo(0, window_.drawableSize(), output != window_.drawableSize());
  ++stats_.drawCalls;
  window_.present();
  GlCheck::ok("presenting the frame");
}

// The size is set even when the read fails, so callers have to test the returned pixels for
// emptiness.
std::vector<std::uint8_t> Renderer::readPixels(glm::ivec2& size) const {
  size = final_.size();
  return readTarget(final_);
}

// Returns tightly packed RGBA rows from top to bottom, or an empty vector when the target is
// invalid or GL reports an error.
std::vector<std::uint8_t> Renderer::readTarget(const RenderTarget& target) {
  glm::ivec2 size = target.size();
  if (!target.valid()) return {};
  std::vector<std::uint8_t> pixels(std::size_t(size.x) * std::size_t(size.y) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer());
  // Rows must have no padding: with an alignment of 8, a row 3 pixels wide would take 16 bytes
  // instead of 12 and overrun the vector.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  if (!GlCheck::ok("reading back the frame")) return {};
  // GL's rows start at the bottom; images start at the top.
  std::size_t row = std::size_t(size.x) * 4;
  // Only the upper half is walked: with 5 rows, 0 swaps with 4 and 1 with 3, while the middle row
  // stays.
  for (int y = 0; y < size.y / 2; ++y)
    std::swap_ranges(pixels.begin() + std::ptrdiff_t(std::size_t(y) * row),
                     pixels.begin() + std::ptrdiff_t(std::size_t(y + 1) * row),
                     pixels.begin() + std::ptrdiff_t(std::size_t(size.y - 1 - y) * row));
  return pixels;
}

bool Renderer::saveScreenshot(const std::string& path) {
  if (!hasFrame_) {
    log::errorf("cannot write {}: no frame has been drawn yet", path);
    return false;
  }
  glm::ivec2 size;
  std::vector<std::uint8_t> pixels = readPixels(size);
  if (pixels.empty()) {
    log::errorf("cannot write {}: the frame could not be read back", path);
    return false;
  }
  return screenshots_.write(path, size.x, size.y, std::move(pixels));
}

// Blocks until the writes are done, then reports success only if the failure count is zero.
bool Renderer::waitForScreenshots() {
  screenshots_.waitUntilWritten();
  return screenshots_.failures() == 0;
}

// Draws UI lists into a target of their own, leaving the final frame's pixels alone and needing no
// camera. The background goes to the clear as given, without conversion to linear.
bool Renderer::renderUiPicture(const std::vector<const UiDrawList*>& lists, glm::ivec2 size, glm::vec4 background,
                                const std::string& path) {
  std::vector<std::uint8_t> pixels;
  try {
    RenderTarget picture("picture", size, kFinalFormat);
    picture.bind();
    glClearColor(background.r, background.g, background.b, background.a);
    glClear(GL_COLOR_BUFFER_BIT);
    ui_->draw(lists, size);
    // Read inside the block because the target is released at its end, also when something throws.
    pixels = readTarget(picture);
  } catch (const std::exception& e) {
    log::errorf("cannot draw {}: {}", path, e.what());
    return false;
  }
  if (pixels.empty()) {
    log::errorf("cannot write {}: the picture could not be read back", path);
    return false;
  }
  return screenshots_.write(path, size.x, size.y, std::move(pixels));
}

// Draws at once, even with drawEveryFrame_ off, and leaves the pending screenshots waiting for
// render.
bool Renderer::renderScreenshot(const std::string& path) {
  renderFrame();
  return saveScreenshot(path);
}

}  // namespace eng
