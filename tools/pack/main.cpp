// lumeno-pack: packs resources/ into the one read-only resource pack.
//   lumeno-pack RESOURCES_DIR OUT.pack [REPLACEMENTS_DIR]
// A file under REPLACEMENTS_DIR takes the place of the resource that packs
// under the same name: the build's lighter forms (fonts cut down to the
// characters the game shows, Ogg music) replace the committed originals.
// Every dictionary list must be in byte order without repeats: the game
// searches them by halving.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/atomic_file.h"
#include "platform/resource_pack.h"
#include "play/word_list.h"
#include "state/language.h"

namespace fs = std::filesystem;

namespace {

struct Entries {
  std::map<std::string, std::string> bytes;
  std::map<std::string, std::string> sourceOf;
};

// Reads every resource under root; false (after saying why) on a read error or
// two files that pack under one name.
bool readTree(const fs::path& root, Entries& own) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it); it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    std::string rel = fs::relative(it->path(), root).generic_string();
    // Notes beside the data (licences, reports) are not game resources.
    if (rel.rfind("LICENSES/", 0) == 0 || it->path().extension() == ".md") continue;
    std::string name = lumeno::platform::packNameFor(rel);
    if (own.sourceOf.count(name)) {
      std::fprintf(stderr, "lumeno-pack: %s and %s both pack as %s\n", own.sourceOf[name].c_str(), rel.c_str(),
                   name.c_str());
      return false;
    }
    std::ifstream in(it->path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in.good() && !in.eof()) {
      std::fprintf(stderr, "lumeno-pack: cannot read %s\n", it->path().c_str());
      return false;
    }
    own.sourceOf[name] = rel;
    own.bytes[name] = bytes.str();
  }
  if (ec) {
    std::fprintf(stderr, "lumeno-pack: cannot walk %s: %s\n", root.c_str(), ec.message().c_str());
    return false;
  }
  return true;
}

// False (after naming each) when a dictionary list is out of byte order or repeats an entry.
bool dictionariesInOrder(const Entries& entries) {
  bool ok = true;
  for (const auto& [name, bytes] : entries.bytes) {
    if (name.rfind(lumeno::state::Portuguese::dictionaryPrefix, 0) != 0 &&
        name.rfind(lumeno::state::English::dictionaryPrefix, 0) != 0)
      continue;
    if (lumeno::play::inByteOrder(bytes)) continue;
    std::fprintf(stderr, "lumeno-pack: %s: a dictionary list must be sorted by bytes, each entry once\n",
                 entries.sourceOf.at(name).c_str());
    ok = false;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: lumeno-pack RESOURCES_DIR OUT.pack [REPLACEMENTS_DIR]\n");
    return 2;
  }
  Entries entries;
  if (!readTree(argv[1], entries)) return 1;
  if (argc == 4) {
    Entries replacements;
    if (!readTree(argv[3], replacements)) return 1;
    for (auto& [name, bytes] : replacements.bytes) {
      // A replacement for nothing is a misspelt name, not a new resource.
      if (!entries.bytes.count(name)) {
        std::fprintf(stderr, "lumeno-pack: %s replaces no resource of %s\n", replacements.sourceOf[name].c_str(),
                     argv[1]);
        return 1;
      }
      entries.bytes[name] = std::move(bytes);
    }
  }
  if (!dictionariesInOrder(entries)) return 1;
  std::string error = lumeno::platform::writeFileAtomic(argv[2], lumeno::platform::ResourcePack::build(entries.bytes));
  if (!error.empty()) {
    std::fprintf(stderr, "lumeno-pack: %s: %s\n", argv[2], error.c_str());
    return 1;
  }
  return 0;
}
