/*
 * Turns PNG and JPEG data into four-channel images, at once or on first use. When the assets defer
 * parsing, loadAsset reads just the picture's header and keeps the file's bytes, which the first
 * image() call decodes. Undecoded's mutex and done flag let several threads share that one decode,
 * and a failure is stored and thrown again to later callers.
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

namespace {

// Call straight after the failed stb_image call, whose reason it reads.
[[noreturn]] void unreadable(const std::string& name) {
  throw ContentError(name, "", std::string("cannot read the picture: ") + stbi_failure_reason());
}

// Takes over the decoder's buffer and frees it after copying; null means decoding failed.
std::shared_ptr<const Image2D> imageOf(stbi_uc* pixels, int width, int height, const std::string& name) {
  if (!pixels) unreadable(name);
  auto image = std::make_shared<Image2D>();
  image->width = width;
  image->height = height;
  // Widening first keeps the product out of int: 30000 by 20000 pixels need 2,400,000,000 bytes.
  image->rgba.resize(std::size_t(width) * height * 4);
  std::memcpy(image->rgba.data(), pixels, image->rgba.size());
  stbi_image_free(pixels);
  return image;
}

std::shared_ptr<const Image2D> decode(const std::string& bytes, const std::string& name) {
  int width = 0, height = 0, channels = 0;
  // The final 4 forces RGBA whatever the file holds, matching the size imageOf copies.
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()), &width,
                                          &height, &channels, 4);
  return imageOf(pixels, width, height, name);
}

}  // namespace

std::shared_ptr<const Image2D> UiTexture::image() const {
  // The acquire pairs with decodeNow's release, so a thread that sees done also sees image_.
  if (undecoded_ && !undecoded_->done.load(std::memory_order_acquire)) decodeNow();
  return image_;
}

void UiTexture::decodeNow() const {
  Undecoded& source = *undecoded_;
  std::lock_guard lock(source.mutex);
  // Another thread may have finished while this one waited for the lock.
  if (source.done.load(std::memory_order_relaxed)) return;
  if (source.failure) std::rethrow_exception(source.failure);
  try {
    image_ = decode(source.bytes, name);
  } catch (...) {
    source.failure = std::current_exception();
    // Swapping releases the memory, which clear() need not do.
    std::string().swap(source.bytes);
    throw;
  }
  std::string().swap(source.bytes);
  source.done.store(true, std::memory_order_release);
}

std::shared_ptr<UiTexture> UiTexture::loadAsset(Assets& assets, const std::string& name) {
  if (!assets.exists(name)) throw ContentError(name, "", "no such picture file under the assets folder");
  auto texture = std::make_shared<UiTexture>();
  texture->name = name;
  std::string bytes = assets.readText(name);
  if (!assets.defersParsing()) {
    texture->image_ = decode(bytes, name);
    return texture;
  }
  int width = 0, height = 0, channels = 0;
  // An unrecognised header fails here, at load; damage further in appears at the first image()
  // call.
  if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()), &width, &height, &channels))
    unreadable(name);
  texture->undecoded_ = std::make_unique<Undecoded>();
  texture->undecoded_->bytes = std::move(bytes);
  return texture;
}

std::shared_ptr<UiTexture> UiTexture::fromFile(const std::string& path, const std::string& name) {
  int width = 0, height = 0, channels = 0;
  auto texture = std::make_shared<UiTexture>();
  texture->name = name;
  texture->image_ = imageOf(stbi_load(path.c_str(), &width, &height, &channels, 4), width, height, name);
  return texture;
}

}  // namespace eng
