// lumeno-pack: packs resources/ into the one read-only resource pack.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/atomic_file.h"
#include "platform/resource_pack.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: lumeno-pack RESOURCES_DIR OUT.pack\n");
    return 2;
  }
  fs::path root = argv[1];
  std::map<std::string, std::string> entries;
  std::map<std::string, std::string> sourceOf;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it); it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    std::string rel = fs::relative(it->path(), root).generic_string();
    // Notes beside the data (licences, reports) are not game resources.
    if (rel.rfind("LICENSES/", 0) == 0 || it->path().extension() == ".md") continue;
    std::string name = lumeno::platform::packNameFor(rel);
    if (sourceOf.count(name)) {
      std::fprintf(stderr, "lumeno-pack: %s and %s both pack as %s\n", sourceOf[name].c_str(),
                   rel.c_str(), name.c_str());
      return 1;
    }
    std::ifstream in(it->path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in.good() && !in.eof()) {
      std::fprintf(stderr, "lumeno-pack: cannot read %s\n", it->path().c_str());
      return 1;
    }
    sourceOf[name] = rel;
    entries[name] = bytes.str();
  }
  if (ec) {
    std::fprintf(stderr, "lumeno-pack: cannot walk %s: %s\n", root.c_str(), ec.message().c_str());
    return 1;
  }
  std::string error = lumeno::platform::writeFileAtomic(argv[2], lumeno::platform::ResourcePack::build(entries));
  if (!error.empty()) {
    std::fprintf(stderr, "lumeno-pack: %s: %s\n", argv[2], error.c_str());
    return 1;
  }
  return 0;
}
