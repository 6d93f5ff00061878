#pragma once
// Decal art and the stickers it goes on. The pictures are RGBA, drawn with smooth edges from
// simple shapes; the sticker meshes follow the body's surface a few millimetres out, with the
// picture's u along the car (reading front to back on both sides) and v up.
#include "CarShape.h"
#include "MeshBuilder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace carparts {

struct Picture {
  std::string name;
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

// The shop's decal pictures, in shop order.
std::vector<Picture> decalPictures();

struct StickerMesh {
  std::string name;  // "DoorLeft", "DoorRight", "Bonnet"
  MeshBuilder mesh;
};
std::vector<StickerMesh> buildStickers(const CarShape& shape);

// PNG bytes (stb's own deflate: the same bytes for the same picture).
std::vector<std::uint8_t> pngBytes(const Picture& picture);

}  // namespace carparts
