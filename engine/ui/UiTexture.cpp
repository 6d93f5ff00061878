/*
 * Decodes a PNG or JPEG into an RGBA image in memory and wraps it with its asset name; both
 * loaders throw ContentError rather than return null.
 */
#include "engine/ui/UiTexture.h"

#include "engine/core/ContentError.h"

// Static so that another part of the engine may carry its own copy of the decoder.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include "stb_image.h"
#pragma GCC diagnostic pop

#include <cstring>

namespace eng {

std::shared_ptr<UiTexture> UiTexture::loadAsset(Assets& assets, const std::string& name) {
  if (!assets.exists(name)) throw ContentError(name, "", "no such picture file under the assets folder");
  return fromFile(assets.resolve(name).string(), name);
}

std::shared_ptr<UiTexture> UiTexture::fromFile(const std::string& path, const std::string& name) {
  int width = 0, height = 0, channels = 0;
  // The last argument forces four bytes a pixel whatever the file holds, so the size does not
  // depend on channels, which receives the file's own count: a 2 by 3 picture gives 24 bytes.
  stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (!pixels) throw ContentError(name, "", std::string("cannot read the picture: ") + stbi_failure_reason());
  auto image = std::make_shared<Image2D>();
  image->width = width;
  image->height = height;
  // Widening width first keeps the product from overflowing int.
  image->rgba.resize(std::size_t(width) * height * 4);
  std::memcpy(image->rgba.data(), pixels, image->rgba.size());
  stbi_image_free(pixels);
  auto texture = std::make_shared<UiTexture>();
  texture->image = std::move(image);
  texture->name = name;
  return texture;
}

}  // namespace eng
