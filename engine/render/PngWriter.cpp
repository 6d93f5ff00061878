/*
 * Checks that the pixels fill the stated size, then has stb_image_write encode them, either into a
 * byte vector through a callback or straight into a file.
 */
#include "engine/render/PngWriter.h"

#include "engine/core/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <filesystem>

namespace eng {

namespace {
// Appends rather than assigns, so the output stays whole if the encoder delivers it in several
// pieces.
void appendTo(void* context, void* data, int size) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
  bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
}
}  // namespace

std::vector<std::uint8_t> PngWriter::encode(int width, int height, const std::vector<std::uint8_t>& rgba) {
  std::vector<std::uint8_t> png;
  // Widening before the multiplication keeps large sizes from overflowing int. A buffer longer
  // than needed passes, and its tail is not used.
  if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * std::size_t(height) * 4) return png;
  // width * 4 is the distance in bytes between rows, so rows must be packed without padding.
  // Clearing on failure keeps partial output from reaching the caller.
  if (!stbi_write_png_to_func(&appendTo, &png, width, height, 4, rgba.data(), width * 4)) png.clear();
  return png;
}

bool PngWriter::write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * std::size_t(height) * 4) {
    log::errorf("cannot write {}: {}x{} pixels but {} bytes", path, width, height, rgba.size());
    return false;
  }
  std::error_code ignored;
  auto folder = std::filesystem::path(path).parent_path();
  // A folder that cannot be created does not throw; opening the file then fails and is logged
  // below. A bare file name has no parent folder to create.
  if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    log::errorf("cannot write {}: the file cannot be created or filled", path);
    return false;
  }
  return true;
}

}  // namespace eng
