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
