/*
 * Describes the physics settings and driving content of the running build, and compares them with
 * those stored in a recording. physics() gives names with text values, content() gives file names
 * with hashes. whyIncompatible() matches both by name against the recording, physics first, and
 * returns at the first kind that differs, so files are hashed only when the physics agree. The
 * cache of file hashes is the one state kept between calls.
 */
#include "vehicle/RecordingSignature.h"

#include "engine/core/Assets.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

namespace veh {
namespace {

// FNV-1a over the file's 64-bit words (and its last few bytes one by one): a content check,
// not a defence, taken eight bytes a step so that every race's recording can afford it.
std::uint64_t fileHash(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return 0;  // a missing file differs from any present one
  std::uint64_t hash = 0xcbf29ce484222325ull;
  alignas(8) char buffer[1 << 16];
  // The last, short read fails the stream but still leaves its bytes in gcount(), so the second
  // test lets them be hashed. A file of 65549 bytes takes two rounds: 65536 bytes, then 13, which
  // make one word and five single bytes.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    std::size_t size = std::size_t(in.gcount()), i = 0;
    for (; i + 8 <= size; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, buffer + i, 8);
      hash = (hash ^ word) * 0x100000001b3ull;
    }
    for (; i < size; ++i) hash = (hash ^ std::uint8_t(buffer[i])) * 0x100000001b3ull;
  }
  return hash;
}

// A file's hash, taken again only when its size or time of change differs from the last
// time: a session that races again (every race is recorded for its ghost) reads the ten
// megabytes of content once, not at every finish.
std::uint64_t cachedFileHash(const std::filesystem::directory_entry& file) {
  struct Known {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type changed;
    std::uint64_t hash = 0;
  };
  static std::map<std::string, Known> known;
  std::error_code error;
  std::uintmax_t size = file.file_size(error);
  std::filesystem::file_time_type changed = file.last_write_time(error);
  if (error) return fileHash(file.path());
  Known& entry = known[file.path().string()];
  // A hash of 0 marks a new entry, and also a file that could not be opened, which is therefore
  // tried again on the next call.
  if (entry.hash == 0 || entry.size != size || entry.changed != changed)
    entry = Known{size, changed, fileHash(file.path())};
  return entry.hash;
}

bool drivesCars(const std::string& relative) {
  // Has to be tested before the folders below, since "templates/" would match UI templates too.
  if (relative.rfind("templates/ui/", 0) == 0) return false;
  for (const char* folder : {"data/", "templates/", "meshes/"})
    if (relative.rfind(folder, 0) == 0) return true;
  return relative == "project.json" || relative == "build.json";
}

// One name gives "a", two give "a and b", three give "a, b and c"; an empty list gives an empty
// text.
std::string joinNames(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

}  // namespace

// The values are compared as text, so a changed name or number format here makes earlier
// recordings incompatible just as a changed setting does.
std::vector<std::pair<std::string, std::string>> RecordingSignature::physics() {
  glm::vec3 gravity = eng::PhysicsWorld::current() ? eng::PhysicsWorld::current()->gravity() : glm::vec3(0, -9.81f, 0);
  return {
      {"physics step", fmt::format("{} s", eng::Time::kFixedDeltaTime)},
      {"catch-up steps", fmt::format("{}", eng::Time::kMaxPhysicsStepsPerFrame)},
      {"longest frame", fmt::format("{} s", eng::Time::kMaxDeltaTime)},
      {"gravity", fmt::format("{} {} {} m/s²", gravity.x, gravity.y, gravity.z)},
      {"Bullet version", fmt::format("{}", eng::PhysicsWorld::bulletVersion())},
      {"vehicle physics version", fmt::format("{}", kVehiclePhysicsVersion)},
  };
}

std::vector<std::pair<std::string, std::uint64_t>> RecordingSignature::content(const eng::Assets& assets,
                                                                               const std::vector<std::string>& sceneFiles) {
  // The map puts the names in order, as a directory walk promises none, and keeps one entry for a
  // scene listed twice.
  std::map<std::string, std::uint64_t> files;
  const std::filesystem::path& root = assets.root();
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(root, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    // Forward slashes on every platform, so the prefixes in drivesCars() and the names in a
    // recording match.
    std::string relative = std::filesystem::relative(it->path(), root, error).generic_string();
    if (drivesCars(relative)) files[relative] = cachedFileHash(*it);
  }
  // Scenes come from the caller's list because drivesCars() does not accept their folder. One that
  // cannot be opened stays in the result with hash 0, so whyIncompatible() lists it as changed,
  // not as gone.
  for (const auto& scene : sceneFiles) files[scene] = fileHash(assets.resolve(scene));
  return {files.begin(), files.end()};
}

std::string RecordingSignature::whyIncompatible(const InputRecording& recording, const eng::Assets& assets) {
  std::vector<std::string> physicsDiffers;
  auto now = physics();
  for (auto& [name, value] : recording.physics) {
    auto it = std::find_if(now.begin(), now.end(), [&](auto& pair) { return pair.first == name; });
    std::string here = it == now.end() ? std::string("none") : it->second;
    if (here != value) physicsDiffers.push_back(fmt::format("{} {} (this build: {})", name, value, here));
  }
  // The loop above sees only settings the recording names; this one catches those that the running
  // build has in addition.
  for (auto& [name, value] : now) {
    bool known = std::any_of(recording.physics.begin(), recording.physics.end(), [&](auto& p) { return p.first == name; });
    if (!known) physicsDiffers.push_back(fmt::format("no {} (this build: {})", name, value));
  }
  if (!physicsDiffers.empty())
    return "it was recorded with other physics: " + joinNames(physicsDiffers);

  std::vector<std::string> scenes;
  // The recording itself says which scenes it depends on, so edits to other scenes do not make it
  // unplayable.
  for (auto& [file, hash] : recording.content)
    if (file.rfind("scenes/", 0) == 0) scenes.push_back(file);
  auto here = content(assets, scenes);
  std::map<std::string, std::uint64_t> hereByName(here.begin(), here.end());
  std::vector<std::string> changed;
  for (auto& [file, hash] : recording.content) {
    auto it = hereByName.find(file);
    if (it == hereByName.end())
      changed.push_back(file + " (gone)");
    else if (it->second != hash)
      changed.push_back(file);
    // Matched files are taken out, so whatever remains after the loop is new since the recording.
    if (it != hereByName.end()) hereByName.erase(it);
  }
  for (auto& [file, hash] : hereByName) changed.push_back(file + " (new)");
  if (!changed.empty()) return "it was recorded with other content: " + joinNames(changed) + " differ";
  return "";
}

}  // namespace veh
