// scripts_test.cpp: every scenario under tests/scripts plays green on the real game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "driver/script.h"
#include "support/fixture_pack.h"

namespace lumeno {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> scriptFiles() {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(std::string(LUMENO_SOURCE_DIR) + "/tests/scripts"))
    if (e.path().extension() == ".lms") out.push_back(e.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

class Scenario : public ::testing::TestWithParam<std::string> {};

TEST_P(Scenario, Passes) {
  std::ifstream in(GetParam());
  std::ostringstream text;
  text << in.rdbuf();
  driver::Headless game(test_support::realPack());
  auto result = driver::runScript(game, text.str());
  EXPECT_TRUE(result.ok) << result.report(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scripts, Scenario, ::testing::ValuesIn(scriptFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = fs::path(info.param).stem().string();
                           for (char& c : name)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
}  // namespace lumeno
