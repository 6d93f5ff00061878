#pragma once
// A picture for UI images, read from a PNG or JPEG under the assets folder and kept on the CPU
// for the renderer to upload. Loaded by file name through the asset cache, so every image that
// shows the same file shares one copy.
#include "engine/core/Assets.h"
#include "engine/render/UiDrawList.h"

#include <memory>
#include <string>

namespace eng {

class UiTexture {
 public:
  std::shared_ptr<const Image2D> image;
  std::string name;

  // Throws ContentError naming the file when it is missing or not a readable picture.
  static std::shared_ptr<UiTexture> loadAsset(Assets& assets, const std::string& name);
  static std::shared_ptr<UiTexture> fromFile(const std::string& path, const std::string& name);
};

}  // namespace eng
