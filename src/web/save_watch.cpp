// save_watch.cpp: the data folder's fingerprint.
#include "web/save_watch.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace lumeno::web {

namespace fs = std::filesystem;

std::string folderSignature(const std::string& folder) {
  std::vector<std::string> lines;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::end(it); it.increment(ec)) {
    struct stat st {};
    if (::stat(it->path().c_str(), &st) != 0) continue;
    lines.push_back(it->path().string() + ' ' + std::to_string(st.st_ino) + ' ' + std::to_string(st.st_size) + ' ' +
                    std::to_string(st.st_mtim.tv_sec) + '.' + std::to_string(st.st_mtim.tv_nsec));
  }
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const std::string& line : lines) out += line + '\n';
  return out;
}

bool SaveWatch::changed() {
  std::string now = folderSignature(folder_);
  if (now == seen_) return false;
  seen_ = std::move(now);
  return true;
}

}  // namespace lumeno::web
