// asset_files.h: reading the committed resources straight from the source tree.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace lumeno::test_support {

inline std::filesystem::path resourcesDir() { return std::filesystem::path(LUMENO_SOURCE_DIR) / "resources"; }

inline std::string readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Files under dir (recursively) whose name ends in ext, sorted, relative to dir.
inline std::vector<std::string> filesUnder(const std::filesystem::path& dir, const std::string& ext) {
  std::vector<std::string> out;
  if (!std::filesystem::is_directory(dir)) return out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::string rel = std::filesystem::relative(entry.path(), dir).generic_string();
    if (ext.empty() || entry.path().extension() == ext) out.push_back(rel);
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace lumeno::test_support
