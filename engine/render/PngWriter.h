#pragma once
// Writes RGBA pixels to a PNG file (the one place that compiles stb_image_write).
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class PngWriter {
 public:
  // rgba: width * height * 4 bytes, rows from the top. False (and an error logged with the
  // path) when the file cannot be written.
  static bool write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);
  // The PNG file's bytes in memory; empty when the pixels do not fit the size. Safe to call
  // from any thread.
  static std::vector<std::uint8_t> encode(int width, int height, const std::vector<std::uint8_t>& rgba);
};

}  // namespace eng
