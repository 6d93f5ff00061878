#pragma once
// Draws the scene through the main camera, then the UI over it, into its own framebuffers,
// and shows the result in the window (or keeps it for a screenshot when offscreen):
//   sun shadow map -> sky and lit scene (HDR, multisampled by quality) -> bloom, tone
//   mapping, vignette -> FXAA -> UI -> window.
// The last finished frame stays readable, so a screenshot can be taken after render().
#include "engine/core/EngineSystem.h"
#include "engine/render/EffectsPass.h"
#include "engine/render/GpuImageCache.h"
#include "engine/render/GpuMeshCache.h"
#include "engine/render/PostProcessor.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneBatcher.h"
#include "engine/render/ScreenshotWriter.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/UiDrawList.h"
#include "engine/render/UiPass.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Camera;
class Light;
class RenderSettings;
class Window;

class Renderer : public EngineSystem {
 public:
  // Shares of the camera's far clip where the world starts to fade into the fog (or the
  // horizon) and where it has gone completely.
  static constexpr float kFarFadeStart = 0.7f;
  static constexpr float kFarFadeEnd = 0.97f;

  // Needs the window's GL context current; throws ShaderError or std::runtime_error with
  // the reason when the GPU cannot run the passes.
  explicit Renderer(Window& window);
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  ~Renderer() override;

  // Frame step 7. Draws and presents one frame, unless frames are drawn on demand and no
  // screenshot is waiting.
  void render() override;
  // Headless runs draw on demand: only frames a screenshot was requested for.
  void setDrawEveryFrame(bool everyFrame) { drawEveryFrame_ = everyFrame; }
  bool drawsEveryFrame() const { return drawEveryFrame_; }
  // Written at the end of the next render().
  void requestScreenshot(std::string path) { pendingScreenshots_.push_back(std::move(path)); }
  void sceneLoaded() override;

  // The last finished frame as a PNG; false (with the reason logged) when there is none or
  // the file cannot be created. The file is encoded and filled off the main thread: it is
  // complete once waitForScreenshots returns, and at the latest when the renderer is gone.
  bool saveScreenshot(const std::string& path);
  // False when a screenshot accepted so far could not be encoded or written (logged).
  bool waitForScreenshots();
  // Draws a frame now, then saves it: what a headless run calls for the frames it keeps.
  bool renderScreenshot(const std::string& path);
  // The last finished frame, RGBA rows from the top; size is set to its size.
  std::vector<std::uint8_t> readPixels(glm::ivec2& size) const;
  // Draws UI lists alone (no scene, no frame's UI) over a plain background into a picture of
  // their own size and writes it as a screenshot is written: a chart or a card made of quads
  // and text. False (with the reason logged) when it cannot be drawn or the file created.
  bool renderUiPicture(const std::vector<const UiDrawList*>& lists, glm::ivec2 size, glm::vec4 background,
                       const std::string& path);

  // UI over the 3D view: the source is asked for this frame's lists at every render; lists
  // submitted with submitUi are drawn after them, for the next frame only.
  using UiSource = std::function<void(std::vector<const UiDrawList*>& lists)>;
  void setUiSource(UiSource source) { uiSource_ = std::move(source); }
  void submitUi(const UiDrawList& list) { submitted_.push_back(&list); }

  // The size frames are drawn at: the window's drawable size unless set here.
  void setOutputSize(std::optional<glm::ivec2> size) { outputSizeOverride_ = size; }
  glm::ivec2 outputSize() const;

  struct Stats {
    int drawCalls = 0;        // every draw call of the frame
    int sceneDrawCalls = 0;   // mesh draws of the camera view (the batching figure)
    int shadowDrawCalls = 0;
    int uiDrawCalls = 0;
    int effectDrawCalls = 0;  // decal strips and particles: one draw each at most
    std::size_t decalSegments = 0;  // drawn this frame
    std::size_t particles = 0;      // drawn this frame
    std::size_t instances = 0;
    std::size_t culled = 0;
    int lights = 0;           // point and spot lights shaded
    bool sun = false;
    bool shadows = false;
    glm::ivec2 sceneSize{0};  // 3D resolution after the quality's render scale
    int msaaSamples = 0;
    std::uint64_t frames = 0;
  };
  const Stats& stats() const { return stats_; }

 private:
  struct LightSet;
  void renderFrame();
  void ensureTargets(glm::ivec2 output, const QualityPreset& quality);
  void drawCamera(Camera& camera, const QualityPreset& quality);
  void clearWithoutCamera();
  LightSet collectLights(const Camera& camera, const glm::mat4& viewProjection, int maxLights) const;
  glm::mat4 sunViewProjection(const Camera& camera, const Light& sun) const;
  void drawShadowMap(const glm::mat4& lightSpace);
  void drawSky(const Camera& camera, const glm::mat4& viewProjection);
  void setLitUniforms(const Camera& camera, const RenderSettings* settings, const LightSet& lights,
                      const glm::mat4& viewProjection, const glm::mat4& lightSpace, bool shadows);
  static int packLights(const LightSet& lights, glm::vec4* positionRange, glm::vec4* radianceType, glm::vec4* directionCone);
  EffectsPass::View effectView(const Camera& camera, const RenderSettings* settings, const LightSet& lights,
                               const glm::mat4& viewProjection) const;
  void drawBatches(const std::vector<SceneBatcher::Batch>& batches, int& counter);
  void uploadInstances();
  void drawUi(glm::ivec2 output);
  void present(glm::ivec2 output);
  static std::vector<std::uint8_t> readTarget(const RenderTarget& target);

  Window& window_;
  unsigned instanceBuffer_ = 0;
  unsigned emptyVertexArray_ = 0;
  std::unique_ptr<GpuMeshCache> meshes_;
  std::unique_ptr<GpuImageCache> textures_;
  ShaderProgram lit_, shadow_, sky_;
  std::unique_ptr<PostProcessor> post_;
  std::unique_ptr<UiPass> ui_;
  std::unique_ptr<EffectsPass> effects_;
  SceneBatcher batcher_;
  RenderTarget sceneMultisampled_, sceneResolved_, shadowMap_, final_;
  RenderTarget sceneDepth_;  // the opaque scene's depth, copied out for soft particles
  UiSource uiSource_;
  std::vector<const UiDrawList*> submitted_, uiLists_;
  std::optional<glm::ivec2> outputSizeOverride_;
  Stats stats_;
  bool hasFrame_ = false;
  bool drawEveryFrame_ = true;
  bool targetFaultReported_ = false;
  bool multisamplingFailed_ = false;  // the driver refused it once; not asked again
  std::vector<std::string> pendingScreenshots_;
  // Declared last, so destroyed first: files still being written are finished before the
  // rest of the renderer goes.
  ScreenshotWriter screenshots_;
};

}  // namespace eng
