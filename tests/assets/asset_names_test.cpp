// Every picture and clip a screen layout names is in resources/, so nothing
// the screens show or play is missing from the pack.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>

#include "assets/asset_files.h"
#include "platform/resource_pack.h"

namespace lumeno {
namespace {

using test_support::filesUnder;
using test_support::readBytes;
using test_support::resourcesDir;

void collect(const nlohmann::json& j, const std::string& file, std::set<std::string>& names,
             std::set<std::string>& where) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      if ((key == "image" || key == "nightImage" || key == "clip") && it->is_string()) {
        names.insert(it->get<std::string>());
        where.insert(it->get<std::string>() + " (" + file + ")");
      } else {
        collect(*it, file, names, where);
      }
    }
  } else if (j.is_array()) {
    for (const auto& e : j) collect(e, file, names, where);
  }
}

TEST(AssetNames, EveryImageAndClipTheScreensNameIsAResource) {
  std::set<std::string> packed;
  for (const std::string& rel : filesUnder(resourcesDir(), "")) packed.insert(platform::packNameFor(rel));

  std::set<std::string> named, where;
  for (const std::string& rel : filesUnder(resourcesDir() / "screens", ".json")) {
    auto doc = nlohmann::json::parse(readBytes(resourcesDir() / "screens" / rel), nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << rel;
    collect(doc, rel, named, where);
  }
  // The level screens use art, effects and music; an empty set means the walk broke.
  for (const char* used : {"art/bg_day", "sound/click", "music/level"}) EXPECT_EQ(named.count(used), 1u) << used;

  for (const std::string& w : where) {
    std::string name = w.substr(0, w.find(" ("));
    EXPECT_EQ(packed.count(name), 1u) << "missing resource: " << w;
  }
}

}  // namespace
}  // namespace lumeno
