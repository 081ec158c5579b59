// layout_test.cpp: bad layouts are clear errors naming the file and the element.
#include <gtest/gtest.h>

#include <map>

#include "driver/headless.h"
#include "platform/layout.h"
#include "support/fixture_pack.h"

namespace lumeno {
namespace {

struct Refs : platform::Controller {
  void bind(platform::Binder& b) override {
    b.ref("Entrada", entrada);
    b.ref("TextMedal", medal);
    b.refs("Words", words);
    b.field("minutos", minutos);
  }
  platform::Element* entrada = nullptr;
  platform::Element* medal = nullptr;
  std::vector<platform::Element*> words;
  std::int32_t minutos = 0;
};

void registerRefs(platform::ControllerRegistry& r) { r.add<Refs>("GeralApi"); }

TEST(Layout, ReferencesResolveByLayoutEntryQualifiedNameOrPlainName) {
  auto pack = test_support::packWith({{"Main", R"({"elements": [
      {"name": "Entrada", "kind": "input", "maxLength": 24},
      {"name": "GeralApi.TextMedal", "kind": "label"},
      {"name": "TextMedal", "kind": "label"},
      {"name": "W0", "kind": "label"}, {"name": "W1", "kind": "label"},
      {"name": "Host", "controllers": [{"type": "GeralApi",
         "refs": {"Words": ["W0", "W1"]}, "fields": {"minutos": 3}}]}]})"}});
  driver::Headless h(pack, {}, registerRefs);
  h.open("Main");
  auto* c = static_cast<Refs*>(h.engine().findController("GeralApi"));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->entrada->name(), "Entrada");
  EXPECT_EQ(c->medal->name(), "GeralApi.TextMedal");
  ASSERT_EQ(c->words.size(), 2u);
  EXPECT_EQ(c->words[1]->name(), "W1");
  EXPECT_EQ(c->minutos, 3);
}

struct BadLayout {
  const char* json;
  const char* mustMention;
  friend void PrintTo(const BadLayout& b, std::ostream* os) { *os << b.json; }
};

class LayoutErrors : public ::testing::TestWithParam<BadLayout> {};

TEST_P(LayoutErrors, NameTheFileAndTheProblem) {
  auto pack = test_support::packWith({{"Broken", GetParam().json}});
  driver::Headless h(pack, {}, registerRefs);
  try {
    h.open("Broken");
    FAIL() << "loading must fail";
  } catch (const driver::DriverError& e) {
    std::string message = e.what();
    EXPECT_NE(message.find("screens/Broken.json"), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().mustMention), std::string::npos) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, LayoutErrors,
    ::testing::Values(BadLayout{"{not json", "not valid JSON"},
                      BadLayout{R"({"elements": [{"kind": "label"}]})", "without a \"name\""},
                      BadLayout{R"({"elements": [{"name": "A"}, {"name": "A"}]})", "element 'A': name used twice"},
                      BadLayout{R"({"elements": [{"name": "A", "kind": "slider"}]})", "unknown kind \"slider\""},
                      BadLayout{R"({"elements": [{"name": "A", "colour": "#fff"}]})", "unknown key \"colour\""},
                      BadLayout{R"({"elements": [{"name": "A", "color": "red"}]})", "element 'A'"},
                      BadLayout{R"({"title": 3, "elements": []})", "\"title\" must be a string"},
                      BadLayout{R"({"language": ["pt"], "elements": []})", "\"language\" must be a string"},
                      BadLayout{R"({"elements": [{"name": "A", "fontSize": 1e30}]})", "fontSize"},
                      BadLayout{R"({"elements": [{"name": "A", "rect": [0, 0, 10]}]})", "rect"},
                      BadLayout{R"({"elements": [{"name": "A", "controllers": [{"type": "Nope"}]}]})",
                                "element 'A': unknown controller type Nope"},
                      BadLayout{R"({"elements": [{"name": "A", "controllers": [{"type": "GeralApi"}]}]})",
                                "reference Entrada is not filled"},
                      BadLayout{R"({"elements": [{"name": "Entrada"}, {"name": "TextMedal"},
                   {"name": "A", "controllers": [{"type": "GeralApi", "refs": {"Words": ["Ghost"]}}]}]})",
                                "unknown element 'Ghost'"},
                      BadLayout{R"({"elements": [{"name": "Entrada"}, {"name": "TextMedal"},
                   {"name": "A", "controllers": [{"type": "GeralApi", "fields": {"minutes": 1}}]}]})",
                                "unknown field minutes"}));

TEST(Layout, AMissingScreenIsAClearError) {
  platform::ResourcePack pack;
  driver::Headless h(pack, {}, registerRefs);
  try {
    h.open("Nowhere");
    FAIL();
  } catch (const driver::DriverError& e) {
    EXPECT_NE(std::string(e.what()).find("screens/Nowhere"), std::string::npos);
  }
}

TEST(Layout, TextInputsDropControlCharactersAndStopAtTheirLimit) {
  platform::Element input("Entrada", platform::ElementKind::TextInput);
  input.maxLength = 5;
  EXPECT_EQ(input.typeText(u"a\tb\nc\x01"), u"abc");
  input.typeText(u"d\U0001F600");  // the pair would need two more units
  EXPECT_EQ(input.text, u"abcd");
  input.typeText(u"e");
  EXPECT_EQ(input.text, u"abcde");
  input.backspace();
  EXPECT_EQ(input.text, u"abcd");
  input.text = u"x\U0001F600";
  input.backspace();
  EXPECT_EQ(input.text, u"x");
}

}  // namespace
}  // namespace lumeno

namespace lumeno {
namespace {

TEST(Layout, IncludedPartsStandForTheirElements) {
  auto pack = test_support::packWith({{"Main", R"({"elements": [
      {"name": "Top"},
      {"include": "screens/parts/Pair"},
      {"name": "Box", "children": [{"include": "screens/parts/Inner"}]}]})"}});
  pack.put("screens/parts/Pair", R"({"elements": [{"name": "P1"}, {"name": "P2", "kind": "label"}]})");
  pack.put("screens/parts/Inner", R"({"elements": [{"name": "I1", "kind": "button"}]})");
  driver::Headless h(pack, {}, registerRefs);
  h.open("Main");
  const auto& top = h.engine().screen()->layout.root->children();
  ASSERT_EQ(top.size(), 4u);
  EXPECT_EQ(top[1]->name(), "P1");
  EXPECT_EQ(top[2]->name(), "P2");
  EXPECT_EQ(h.engine().find("I1")->parent()->name(), "Box");
}

TEST(Layout, BadIncludesAreClearErrors) {
  struct Case {
    const char* main;
    const char* part;
    const char* mustMention;
  } cases[] = {
      {R"({"elements": [{"include": "screens/parts/Gone"}]})", "", "included part screens/parts/Gone not found"},
      {R"({"elements": [{"include": "screens/parts/P"}]})", R"({"elements": [{"include": "screens/parts/P"}]})",
       "nested deeper than 8"},
      {R"({"elements": [{"name": "A"}, {"include": "screens/parts/P"}]})", R"({"elements": [{"name": "A"}]})",
       "(part screens/parts/P): element 'A': name used twice"},
      {R"({"elements": [{"include": "screens/parts/P", "name": "x"}]})", "{}", "holds only"},
      {R"({"elements": [{"include": "screens/parts/P"}]})", R"({"canvas": [1, 1]})", "unknown key \"canvas\""},
  };
  for (const auto& c : cases) {
    auto pack = test_support::packWith({{"Main", c.main}});
    if (*c.part) pack.put("screens/parts/P", c.part);
    driver::Headless h(pack, {}, registerRefs);
    try {
      h.open("Main");
      ADD_FAILURE() << c.main;
    } catch (const driver::DriverError& e) {
      EXPECT_NE(std::string(e.what()).find(c.mustMention), std::string::npos) << e.what();
    }
  }
}

// Parts that each list the next part ten times (names are unique, so the
// last one holds no element) would expand 10^7 times: the expansions stop at
// the cap with a clear error, each part read once.
TEST(Layout, IncludesThatMultiplyStopAtTheCapEachPartReadOnce) {
  std::map<std::string, std::string> parts;
  for (int i = 0; i < 8; ++i) {
    std::string list;
    for (int k = 0; k < 10; ++k)
      list += std::string(k ? ", " : "") + R"({"include": "p)" + std::to_string(i + 1) + "\"}";
    parts["p" + std::to_string(i)] = i == 7 ? R"({"elements": []})" : R"({"elements": [)" + list + "]}";
  }
  std::map<std::string, int> reads;
  const platform::IncludeResolver resolve = [&](const std::string& name) -> std::optional<std::string_view> {
    ++reads[name];
    auto it = parts.find(name);
    if (it == parts.end()) return std::nullopt;
    return std::string_view(it->second);
  };
  try {
    platform::parseLayout("Main.json", R"({"elements": [{"include": "p0"}]})", resolve);
    ADD_FAILURE() << "ten to the seventh elements built";
  } catch (const platform::LayoutError& e) {
    EXPECT_NE(std::string(e.what()).find("more than 256 includes"), std::string::npos) << e.what();
  }
  for (const auto& [name, count] : reads) EXPECT_EQ(count, 1) << name;

  // Within the cap (110 expansions) the same parts open.
  const auto layout = platform::parseLayout("Main.json", R"({"elements": [{"include": "p5"}]})", resolve);
  EXPECT_TRUE(layout.root->children().empty());
}

}  // namespace
}  // namespace lumeno
