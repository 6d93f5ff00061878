#pragma once
// Writing the small content folders tests build their scenes, templates and sounds in.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testfiles {

// Writes text at root/relative, making the folders on the way.
inline void writeText(const std::filesystem::path& root, const std::string& relative, const std::string& text) {
  auto path = root / relative;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

inline void writeBytes(const std::filesystem::path& root, const std::string& relative,
                       const std::vector<std::uint8_t>& bytes) {
  auto path = root / relative;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace testfiles
