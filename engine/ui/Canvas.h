#pragma once
// The root of a UI tree drawn over the 3D view. Content is laid out in canvas units against a
// reference resolution and scaled to the window, so a panel made for 1920x1080 fills any
// screen the same way; canvases with a higher sort order are drawn (and hit) on top.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/UiLayout.h"

#include <span>

namespace eng {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
std::span<const char* const> enumNames(CanvasScaleMode);
// ScreenSpace: over the whole 3D view. WorldSpace: a panel standing in the scene where its
// object is (its RectTransform's size in canvas units, its object's scale turning those into
// metres), seen through the main camera and drawn over the 3D view.
enum class CanvasRenderMode { ScreenSpace, WorldSpace };
std::span<const char* const> enumNames(CanvasRenderMode);

class Canvas : public Component {
 public:
  int sortOrder = 0;
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution{1920.0f, 1080.0f};
  // 0 fits the width, 1 the height; 0.5 keeps both a 16:9 and a 4:3 layout on screen.
  float matchWidthOrHeight = 0.5f;
  float scaleFactor = 1.0f;  // used by ConstantPixelSize

  static void describeFields(FieldList<Canvas>& f);

  float effectiveScale(glm::vec2 screenSize) const;
  // Where the canvas lies on a screen of this size and how many pixels one of its units
  // covers; false when it cannot be seen (a world canvas without a main camera, or behind it).
  bool placeOnScreen(glm::vec2 screenSize, UiFrame& frame, float& pixelsPerUnit) const;
  // Only the outermost canvas of a tree lays it out; one nested inside is part of its parent's.
  bool isRootCanvas() const;

  // The window size the UI is laid out for (the engine's input knows it; 1920x1080 without one).
  static glm::vec2 screenSize();

 private:
  bool placeInWorld(glm::vec2 screenSize, UiFrame& frame, float& pixelsPerUnit) const;
};

}  // namespace eng
