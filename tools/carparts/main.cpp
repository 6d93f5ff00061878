// Writes the cars' bodies, spoilers and decal stickers (OBJ), the decal pictures, the ground
// shadow and the shop's wheel pictures (PNG) into an assets folder: drift_carparts ASSETS_DIR
// WHEEL... (the wheel templates to draw, by name under templates/wheels). The same bytes on
// every run.
#include "CarBody.h"
#include "CarShape.h"
#include "Decals.h"
#include "ShadowPicture.h"
#include "Spoilers.h"
#include "WheelPictures.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Parent folders are made as needed, and an existing file is replaced.
bool writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  // Closing flushes what is still buffered, so the test after it also catches a late write error,
  // besides a failed open or write.
  out.close();
  if (!out) {
    std::fprintf(stderr, "drift_carparts: cannot write %s\n", path.string().c_str());
    return false;
  }
  return true;
}

// The check comes before the file is opened, so a rejected mesh leaves an earlier file at that
// path as it was.
bool writeMesh(const std::filesystem::path& path, const carparts::MeshBuilder& mesh, const std::string& comment) {
  for (const std::string& group : mesh.emptyGroups()) {
    std::fprintf(stderr, "drift_carparts: %s would have no \"%s\" faces, which would shift its material slots\n",
                 path.string().c_str(), group.c_str());
    return false;
  }
  return writeFile(path, mesh.objText(comment));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: drift_carparts ASSETS_DIR [WHEEL...]\n");
    // Exit code 2 means wrong usage, 1 that at least one output failed, and 0 that all were
    // written.
    return 2;
  }
  std::filesystem::path assets = argv[1];
  bool ok = true;
  for (const carparts::CarShape& car : carparts::shopCars()) {
    std::filesystem::path dir = assets / "meshes" / "cars";
    // The call stands left of the && here and below, so it runs even after an earlier failure;
    // with ok first, one bad mesh would skip all later outputs.
    ok = writeMesh(dir / (car.name + "_Body.obj"), carparts::buildBody(car),
                   car.name + " body: slots paint, glass, trim, headlamps, tail lamps") && ok;
    for (const auto& spoiler : carparts::buildSpoilers(car))
      ok = writeMesh(dir / (car.name + "_" + spoiler.name + ".obj"), spoiler.mesh,
                     car.name + " spoiler " + spoiler.name + ": slot 0 the blade, slot 1 its mounts") && ok;
    for (const auto& sticker : carparts::buildStickers(car))
      ok = writeMesh(dir / (car.name + "_" + sticker.name + ".obj"), sticker.mesh,
                     car.name + " decal sticker " + sticker.name) && ok;
  }
  for (const carparts::Picture& picture : carparts::decalPictures()) {
    auto bytes = carparts::pngBytes(picture);
    // Empty bytes count as a failure and stop the write, so no empty picture file is left behind.
    ok = !bytes.empty() && writeFile(assets / "textures" / "decals" / (picture.name + ".png"),
                                     std::string(bytes.begin(), bytes.end())) && ok;
  }
  {
    carparts::Picture shadow = carparts::carShadowPicture();
    auto bytes = carparts::pngBytes(shadow);
    ok = !bytes.empty() && writeFile(assets / "textures" / "cars" / (shadow.name + ".png"),
                                     std::string(bytes.begin(), bytes.end())) && ok;
  }
  // Without wheel names the loop does not run and the other outputs alone decide the result.
  for (int i = 2; i < argc; ++i) {
    const std::string name = argv[i];
    auto picture = carparts::wheelPicture(assets / "templates" / "wheels" / (name + ".json"), name);
    // A wheel that could not be drawn becomes empty bytes, so it fails the same check as a picture
    // that could not be encoded, and the next wheel still gets its turn.
    auto bytes = picture ? carparts::pngBytes(*picture) : std::vector<std::uint8_t>();
    ok = !bytes.empty() && writeFile(assets / "textures" / "wheels" / (name + ".png"), std::string(bytes.begin(), bytes.end())) && ok;
  }
  return ok ? 0 : 1;
}
