// Every file we ship, installed or inside the pack, is named with its licence
// in resources/LICENSES/README.md, and the licence names agree across the
// AppStream metainfo, the copyright file and the web build's licence page.
#include <fnmatch.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/resource_pack.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSource = LUMENO_SOURCE_DIR;

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// One table row: the files it names (globs) and the licence files it points to.
struct Row {
  std::vector<std::string> globs;
  std::vector<std::string> licenceFiles;
  bool installed = false;  // paths below the install prefix, not below resources/
};

std::vector<std::string> backticked(const std::string& cell) {
  std::vector<std::string> out;
  static const std::regex code("`([^`]+)`");
  for (std::sregex_iterator it(cell.begin(), cell.end(), code), end; it != end; ++it) out.push_back((*it)[1]);
  return out;
}

// The rows of every table whose first cell names files; rows under the
// "Installed files" heading name paths below the prefix.
std::vector<Row> parseTable(const std::string& readme) {
  std::vector<Row> rows;
  std::istringstream lines(readme);
  bool installed = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("## ", 0) == 0) installed = line == "## Installed files";
    if (line.rfind("| ", 0) != 0) continue;
    std::vector<std::string> cells;
    std::istringstream parts(line.substr(1));
    for (std::string cell; std::getline(parts, cell, '|');) cells.push_back(cell);
    if (cells.size() < 3) continue;
    Row row{backticked(cells.front()), backticked(cells.back()), installed};
    if (!row.globs.empty()) rows.push_back(row);
  }
  return rows;
}

bool matches(const std::string& glob, const std::string& path) { return fnmatch(glob.c_str(), path.c_str(), 0) == 0; }

// The pack entries no pack row names. Pack names drop the file's extension.
std::vector<std::string> unnamedEntries(const std::vector<Row>& rows, const std::vector<std::string>& names) {
  std::vector<std::string> unnamed;
  for (const std::string& name : names) {
    bool named = false;
    for (const Row& row : rows)
      for (const std::string& glob : row.globs)
        if (!row.installed && matches(lumeno::platform::packNameFor(glob), name)) named = true;
    if (!named) unnamed.push_back(name);
  }
  return unnamed;
}

const Row* installedRow(const std::vector<Row>& rows, const std::string& path) {
  for (const Row& row : rows)
    for (const std::string& glob : row.globs)
      if (row.installed && matches(glob, path)) return &row;
  return nullptr;
}

bool licenceFileExists(const std::string& name) {
  return fs::exists(kSource / "resources/LICENSES" / name) || fs::exists(kSource / name);
}

TEST(LicenceTable, FindsEntriesNoRowNames) {
  const std::string readme =
      "# Licences\n\n| output | from | licence files |\n|---|---|---|\n"
      "| `ArquivoTxt/English/Letters/*.txt` | SCOWL | `scowl/copyright` |\n"
      "| `art/*.svg`, `art/*/*.svg` | ours | `CC-BY-4.0.txt` |\n\n"
      "## Versions\n\n| source | version | licence |\n|---|---|---|\n| scowl | 1 | `x` |\n\n"
      "## Installed files\n\n| files | what | licence | licence files |\n|---|---|---|---|\n"
      "| `fonts/*.ttf` | not in the pack | x | `LICENSE` |\n";
  std::vector<Row> rows = parseTable(readme);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].globs, (std::vector<std::string>{"art/*.svg", "art/*/*.svg"}));
  EXPECT_EQ(rows[0].licenceFiles, std::vector<std::string>{"scowl/copyright"});
  EXPECT_TRUE(rows[2].installed);
  EXPECT_EQ(unnamedEntries(rows, {"ArquivoTxt/English/Letters/a", "art/medal", "art/ads/banner",
                                  "ArquivoTxt/Portuguese/Letras/a", "fonts/DejaVuSans", "sound/click"}),
            (std::vector<std::string>{"ArquivoTxt/Portuguese/Letras/a", "fonts/DejaVuSans", "sound/click"}));
  EXPECT_NE(installedRow(rows, "fonts/a.ttf"), nullptr);
  EXPECT_EQ(installedRow(rows, "share/fonts/a.otf"), nullptr);
}

class InstalledTree : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("lumeno-licences-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    // Paths of our own build, quoted: nothing here comes from outside.
    const std::string command = "DESTDIR='" + root_.string() +
                                "' '" LUMENO_CMAKE "' --install '" LUMENO_BINARY_DIR "' --prefix /usr >'" +
                                root_.string() + ".log' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << readText(root_.string() + ".log");
    usr_ = root_ / "usr";
  }
  void TearDown() override {
    fs::remove_all(root_);
    fs::remove(root_.string() + ".log");
  }
  fs::path root_;
  fs::path usr_;
};

TEST_F(InstalledTree, EveryShippedFileIsNamedWithItsLicence) {
  const std::vector<Row> rows = parseTable(readText(kSource / "resources/LICENSES/README.md"));
  ASSERT_FALSE(rows.empty());
  for (const Row& row : rows) {
    EXPECT_FALSE(row.licenceFiles.empty()) << row.globs.front() << " names no licence file";
    for (const std::string& file : row.licenceFiles)
      EXPECT_TRUE(licenceFileExists(file)) << row.globs.front() << ": no licence file " << file;
  }

  int files = 0;
  bool sawPack = false;
  for (const auto& entry : fs::recursive_directory_iterator(usr_)) {
    if (entry.is_directory()) continue;
    ++files;
    const std::string path = fs::relative(entry.path(), usr_).generic_string();
    EXPECT_NE(installedRow(rows, path), nullptr) << "installed " << path << " is in no row of the table";
    if (path != "share/lumeno/lumeno.pack") continue;
    sawPack = true;
    std::string error;
    auto pack = lumeno::platform::ResourcePack::open(entry.path().string(), error);
    ASSERT_TRUE(pack) << error;
    ASSERT_FALSE(pack->names().empty());
    EXPECT_EQ(unnamedEntries(rows, pack->names()), std::vector<std::string>{}) << "pack entries in no row";
  }
  EXPECT_TRUE(sawPack) << "the install has no share/lumeno/lumeno.pack";
  EXPECT_GT(files, 1);
}

// One Files stanza of the copyright file: its patterns and its whole text.
struct Stanza {
  std::vector<std::string> patterns;
  std::string text;
};

std::vector<Stanza> filesStanzas(const std::string& copyright) {
  std::vector<Stanza> stanzas;
  std::istringstream lines(copyright);
  bool inFiles = false;
  bool inPatterns = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) {
      inFiles = inPatterns = false;
      continue;
    }
    if (line.rfind("Files:", 0) == 0) {
      stanzas.emplace_back();
      inFiles = inPatterns = true;
      line = line.substr(6);
    } else if (inPatterns && line[0] != ' ') {
      inPatterns = false;
    }
    if (!inFiles) continue;
    stanzas.back().text += line + "\n";
    if (!inPatterns) continue;
    std::istringstream words(line);
    for (std::string word; words >> word;) stanzas.back().patterns.push_back(word);
  }
  return stanzas;
}

// The stanza that governs a file: the last one whose pattern matches, where
// "*" matches "/" too, as in Debian's format.
const Stanza* governing(const std::vector<Stanza>& stanzas, const std::string& path) {
  const Stanza* found = nullptr;
  for (const Stanza& stanza : stanzas)
    for (const std::string& pattern : stanza.patterns)
      if (fnmatch(lumeno::platform::packNameFor(pattern).c_str(), path.c_str(), 0) == 0) found = &stanza;
  return found;
}

// Where each part of the pack comes from: its stanza must name every one of
// these, and so must the licence table's row for it.
struct Source {
  const char* entries;  // pack entries below resources/
  std::vector<std::string> names;
};
const std::vector<Source> kSources = {
    {"ArquivoTxt/Portuguese/Letras/*", {"VERO"}},
    {"ArquivoTxt/English/Letters/*", {"SCOWL"}},
    {"ArquivoTxt/Portuguese/Palavras/*", {"zxcvbn-ts/language-pt-br"}},
    {"ArquivoTxt/English/Words/*", {"zxcvbn-ts/language-en"}},
    {"ArquivoTxt/Portuguese/Comuns/*", {"zxcvbn-ts/language-pt-br", "ODC-By-1.0"}},
    {"ArquivoTxt/English/Common/*", {"zxcvbn-ts/language-en", "ODC-By-1.0"}},
    {"ArquivoTxt/Portuguese/Inaq/*", {"naughty-words", "piii-filters"}},
    {"ArquivoTxt/English/Inade/*", {"naughty-words", "bad-words", "badwords-list", "leo-profanity"}},
    {"ArquivoTxt/REPORT", {"The Lumeno developers"}},
    {"fonts/*", {"DejaVu"}},
    {"art/*", {"The Lumeno developers"}},
    {"sound/*", {"The Lumeno developers"}},
    {"music/*", {"The Lumeno developers"}},
    {"screens/*", {"The Lumeno developers"}},
};

TEST(CopyrightFile, TheLastMatchingStanzaGoverns) {
  const std::string copyright =
      "Format: x\n\nFiles: *\nCopyright: us\nLicense: MIT\n\n"
      "Files: resources/fonts/*\n resources/art/*.svg\nCopyright: 2003 Bitstream\nLicense: Bitstream-Vera\n\n"
      "License: MIT\n text\n";
  const std::vector<Stanza> stanzas = filesStanzas(copyright);
  ASSERT_EQ(stanzas.size(), 2u);
  EXPECT_EQ(stanzas[1].patterns, (std::vector<std::string>{"resources/fonts/*", "resources/art/*.svg"}));
  EXPECT_EQ(governing(stanzas, "resources/fonts/DejaVuSans"), &stanzas[1]);
  EXPECT_EQ(governing(stanzas, "resources/art/ads/banner"), &stanzas[1]);
  EXPECT_EQ(governing(stanzas, "resources/sound/click"), &stanzas[0]);
}

TEST_F(InstalledTree, EveryPackFileFallsUnderAStanzaNamingItsSource) {
  const std::string copyright = readText(usr_ / "share/doc/lumeno/copyright");
  const std::vector<Stanza> stanzas = filesStanzas(copyright);
  ASSERT_FALSE(stanzas.empty());
  std::string error;
  auto pack = lumeno::platform::ResourcePack::open((usr_ / "share/lumeno/lumeno.pack").string(), error);
  ASSERT_TRUE(pack) << error;
  for (const std::string& name : pack->names()) {
    const Source* source = nullptr;
    for (const Source& s : kSources)
      if (matches(s.entries, name)) source = &s;
    if (!source) {
      ADD_FAILURE() << "pack entry " << name << " has no known source";
      continue;
    }
    const Stanza* stanza = governing(stanzas, "resources/" + name);
    ASSERT_NE(stanza, nullptr) << name << " falls under no stanza";
    for (const std::string& origin : source->names) {
      EXPECT_NE(stanza->text.find(origin), std::string::npos)
          << "the stanza governing " << name << " does not name " << origin << ":\n"
          << stanza->text;
    }
  }
  // The licence table says the same of each word list.
  for (const Source& s : kSources) {
    std::string entry = s.entries;
    if (entry.rfind("ArquivoTxt/", 0) != 0 || entry == "ArquivoTxt/REPORT") continue;
    std::string line;
    for (std::istringstream readme(readText(kSource / "resources/LICENSES/README.md")); std::getline(readme, line);)
      if (line.rfind("| ", 0) == 0 && line.find("`" + entry.substr(0, entry.size() - 1)) != std::string::npos) break;
    for (const std::string& origin : s.names) {
      std::string bare = origin.substr(0, origin.find('/'));
      if (origin == "ODC-By-1.0") bare = "ODC-BY";
      EXPECT_NE(line.find(bare), std::string::npos) << "the licence table's row for " << entry << " lacks " << bare;
    }
  }
}

TEST_F(InstalledTree, TheCopyrightFileNamesNoFileThePackageLeavesOut) {
  const std::string copyright = readText(usr_ / "share/doc/lumeno/copyright");
  for (const char* unshipped : {"resources/LICENSES", "README.md", ".txt`", "LICENSES/"})
    EXPECT_EQ(copyright.find(unshipped), std::string::npos) << "the copyright file points to " << unshipped;
  static const std::regex common("/usr/share/common-licenses/[A-Za-z0-9+-]+(\\.[A-Za-z0-9+-]+)*");
  for (std::sregex_iterator it(copyright.begin(), copyright.end(), common), end; it != end; ++it)
    EXPECT_TRUE(fs::exists(it->str())) << it->str() << " is not on this system";
}

// The licence expression's identifiers, without the operators.
std::set<std::string> spdxIds(const std::string& expression) {
  std::set<std::string> ids;
  static const std::regex id("[A-Za-z0-9.+-]+");
  for (std::sregex_iterator it(expression.begin(), expression.end(), id), end; it != end; ++it)
    if (it->str() != "AND" && it->str() != "OR" && it->str() != "WITH") ids.insert(it->str());
  return ids;
}

TEST_F(InstalledTree, LicenceNamesAgreeAcrossMetainfoCopyrightAndWebPage) {
  const std::string metainfo = readText(usr_ / "share/metainfo/io.github.lumeno.Lumeno.metainfo.xml");
  std::smatch found;
  ASSERT_TRUE(std::regex_search(metainfo, found, std::regex("<project_license>([^<]+)</project_license>")));
  const std::set<std::string> project = spdxIds(found[1]);
  EXPECT_TRUE(project.count("MIT") && project.count("CC-BY-4.0") && project.count("LGPL-3.0-only")) << found[1];

  // The copyright file: every licence a Files stanza uses has its own
  // paragraph, and together they are the project's licence.
  const std::string copyright = readText(usr_ / "share/doc/lumeno/copyright");
  std::set<std::string> used;
  std::set<std::string> described;
  std::istringstream lines(copyright);
  bool inFiles = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("Files:", 0) == 0) inFiles = true;
    if (line.empty()) inFiles = false;
    if (line.rfind("License: ", 0) != 0) continue;
    if (inFiles) {
      for (const std::string& id : spdxIds(line.substr(9))) used.insert(id);
    } else {
      described.insert(line.substr(9));
    }
  }
  EXPECT_EQ(used, described) << "a licence used without its paragraph, or one described but unused";
  std::set<std::string> withoutMetadata = used;
  withoutMetadata.erase("CC0-1.0");  // the metainfo's own, not the project's
  EXPECT_EQ(withoutMetadata, project);

  const std::string page = readText(kSource / "web/licences-intro.html");
  for (const std::string& id : project) EXPECT_NE(page.find(id), std::string::npos) << "licences.html lacks " << id;
}

}  // namespace
