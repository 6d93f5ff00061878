/*
 * Turns CPU images into GL textures and hands out their ids, keyed by the image's address.
 * textureFor looks up or creates the entry and calls upload when the entry is new, its image was
 * replaced or its version moved; otherwise it returns the stored id. Entries hold images only
 * weakly, so a texture outlives its image until prune runs. All of it needs the GL context
 * current, constructor and destructor included.
 */
#include "engine/render/GpuImageCache.h"

#include "engine/core/Log.h"
#include "engine/render/GlCheck.h"

#include <epoxy/gl.h>

namespace eng {

GpuImageCache::GpuImageCache(Sampling sampling) : sampling_(sampling) {
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  GlCheck::ok("creating the white texture");
}

GpuImageCache::~GpuImageCache() {
  for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.texture);
  glDeleteTextures(1, &white_);
}

unsigned GpuImageCache::textureFor(const std::shared_ptr<const Image2D>& image) {
  if (!image) return white_;
  Entry& entry = entries_[image.get()];
  // The same address may come back for a new image once the old one is freed.
  bool stale = entry.image.lock() != image;
  // A new entry has texture 0, so it uploads even if the image's version is 0 too.
  if (!entry.texture || stale || entry.version != image->version) {
    entry.image = image;
    upload(entry, *image);
  }
  return entry.texture;
}

void GpuImageCache::upload(Entry& entry, const Image2D& image) {
  if (!entry.texture) glGenTextures(1, &entry.texture);
  // Noted before the size check, so an image that is too short is logged once per version, not at
  // every request.
  entry.version = image.version;
  std::size_t channels = image.singleChannel ? 1 : 4;
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() < std::size_t(image.width) * image.height * channels) {
    log::errorf("image of {}x{} has {} bytes, too few; drawn blank", image.width, image.height, image.rgba.size());
    return;
  }
  glBindTexture(GL_TEXTURE_2D, entry.texture);
  // Rows are tightly packed, while GL's default alignment is 4: a one-channel row 5 pixels wide
  // would be read as 8 bytes, skewing the picture. The default is put back below for other
  // uploads.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (image.singleChannel) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, image.width, image.height, 0, GL_RED, GL_UNSIGNED_BYTE, image.rgba.data());
    const GLint coverage[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, coverage);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  if (sampling_.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, sampling_.mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GLint wrap = sampling_.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  ++uploads_;
  GlCheck::ok("uploading an image");
}

void GpuImageCache::prune() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // The texture goes before the entry, which holds its only id here.
    if (it->second.image.expired()) {
      glDeleteTextures(1, &it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace eng
