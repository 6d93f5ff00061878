#pragma once
// The shop's pictures of its wheels: each wheel template's parts (the game's unit box and
// cylinder, placed, turned, scaled and coloured as the template has them) drawn by a small
// depth-buffered rasteriser, seen a little off the axle so the tread shows, lit from above in
// front, on a clear background. Drawn at twice the size and averaged down for smooth edges.
#include "Decals.h"

#include <filesystem>
#include <optional>
#include <string>

namespace carparts {

// The picture of the wheel template at `path`, named `name`; nothing (with the reason on
// stderr) when the template cannot be read or holds no box or cylinder.
std::optional<Picture> wheelPicture(const std::filesystem::path& path, const std::string& name, int size = 128);

}  // namespace carparts
