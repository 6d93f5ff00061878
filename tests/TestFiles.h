#pragma once
// Writing the small content folders tests build their scenes, templates and sounds in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testfiles {

// A folder of the running test's own, empty: <tmp>/drift-<kind>-<pid>-<test name>.
inline std::filesystem::path freshTestFolder(const std::string& kind) {
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  for (char& c : name)
    if (c == '/') c = '_';  // parameterised tests
  auto root = std::filesystem::temp_directory_path() / ("drift-" + kind + "-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  return root;
}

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
