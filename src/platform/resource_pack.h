// resource_pack.h: the read-only pack of text, layouts, art, sound and fonts.
//
// Built at build time from resources/ (tools/pack). A resource's name is its
// path below resources/ without the file's last extension
// ("ArquivoTxt/English/Words/WD", "screens/Portugues"). Look-ups are exact
// matches on that name and never touch the file system, so names typed by a
// player ("../x", "/", ".") simply find nothing. Lives for the run.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumeno::platform {

class ResourcePack {
 public:
  ResourcePack() = default;

  // Maps a pack file into memory (its entries are read in place, never
  // copied); the magic and the size are checked before anything else is
  // read. On failure returns nothing and sets error to one line.
  static std::optional<ResourcePack> open(const std::string& path, std::string& error);
  // Parses pack bytes (what open() reads); same failure rule.
  static std::optional<ResourcePack> parse(std::vector<std::uint8_t> bytes, std::string& error);
  // Serialises entries to pack bytes. Names must be unique (the map sees to it).
  static std::vector<std::uint8_t> build(const std::map<std::string, std::string>& entries);

  // Adds or replaces an entry; tests build small packs this way.
  void put(const std::string& name, std::string bytes);

  // The bytes of a resource, or nothing when no resource has exactly that name.
  std::optional<std::string_view> find(std::string_view name) const;
  bool contains(std::string_view name) const { return find(name).has_value(); }
  // A text resource decoded from UTF-8 (malformed bytes become U+FFFD).
  std::optional<std::u16string> text(std::string_view name) const;

  std::vector<std::string> names() const;

 private:
  // Entries read from a pack point into its bytes (a mapping or a vector),
  // shared by every copy of the pack; entries put() in own theirs.
  struct Entry {
    std::string_view bytes;
    std::shared_ptr<const std::string> owned;
  };
  static std::optional<ResourcePack> parseIn(std::shared_ptr<const void> storage, std::string_view bytes,
                                             std::string& error);
  std::shared_ptr<const void> storage_;
  std::map<std::string, Entry, std::less<>> entries_;
};

// The pack name of a file below resources/: its relative path without the last extension.
std::string packNameFor(const std::string& relativePath);

}  // namespace lumeno::platform
