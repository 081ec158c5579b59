// soak_test.cpp: random play over every screen, with the invariants checked after each action.
//
// LUMENO_SOAK_ACTIONS sets the length (default 3000 per seed); the proof run
// uses 100000 under the sanitizers:
//   LUMENO_SOAK_ACTIONS=100000 build/asan/tests/lumeno_tests --gtest_filter='Seeds/Soak*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "driver/headless.h"
#include "platform/atomic_file.h"
#include "platform/fakes.h"
#include "platform/key_value_file.h"
#include "platform/utf.h"
#include "play/letter_check.h"
#include "level/level_controller.h"
#include "state/player_data.h"
#include "support/fixture_pack.h"

namespace lumeno {
namespace {

using state::PlayerData;

long actionsPerSeed() {
  const char* env = std::getenv("LUMENO_SOAK_ACTIONS");
  long n = env ? std::strtol(env, nullptr, 10) : 0;
  return n > 0 ? n : 3000;
}

// Typed texts that have broken text handling elsewhere.
std::u16string randomText(platform::SplitMix& r) {
  static const std::u16string pieces[] = {u"casa",
                                          u"asa",
                                          u"CASA",
                                          u"ação",
                                          u"é",
                                          u"ç",
                                          u"ã",
                                          u"word",
                                          u"the",
                                          u" ",
                                          u"/",
                                          u"..",
                                          u"../x",
                                          u".",
                                          u"\\",
                                          std::u16string(1, u'\0'),
                                          u"\U0001F600",
                                          u"e\u0301",
                                          u"\u200F",
                                          u"\u202E",
                                          u"0",
                                          u"9",
                                          std::u16string(1, u'\xD800'),
                                          u"\n",
                                          u"\t",
                                          u"ÇÃO",
                                          u"levar",
                                          u"night"};
  std::u16string out;
  switch (r.range(0, 10)) {
    case 0: return std::u16string(10000, static_cast<char16_t>(u'a' + r.range(0, 26)));
    case 1: return u"";
    default: {
      int n = r.range(1, 4);
      for (int i = 0; i < n; ++i) out += pieces[r.range(0, static_cast<int>(std::size(pieces)))];
      return out;
    }
  }
}

// Real answers for a main word, so random play also finishes levels.
const std::vector<std::u16string>& answersFor(const std::u16string& mainWord, const char* prefix) {
  static std::map<std::u16string, std::vector<std::u16string>> cache;
  auto [it, fresh] = cache.try_emplace(mainWord);
  if (!fresh) return it->second;
  std::set<char16_t> firsts(mainWord.begin(), mainWord.end());
  for (char16_t first : firsts) {
    auto list = test_support::realPack().text(prefix + platform::u8(std::u16string(1, first)));
    if (!list) continue;
    std::size_t pos = 0;
    while (pos <= list->size()) {
      std::size_t end = list->find(u'/', pos);
      std::u16string word = list->substr(pos, end == std::u16string::npos ? std::u16string::npos : end - pos);
      if (!word.empty() && word != mainWord && play::canSpell(mainWord, word)) it->second.push_back(word);
      if (end == std::u16string::npos) break;
      pos = end + 1;
    }
  }
  return it->second;
}

std::vector<platform::Element*> shownButtons(platform::Engine& e) {
  std::vector<platform::Element*> out;
  for (platform::Element* root : e.drawRoots())
    root->forEach([&](platform::Element& el) {
      if (el.kind() == platform::ElementKind::Button && el.shown()) out.push_back(&el);
    });
  return out;
}

platform::Element* shownInput(platform::Engine& e) {
  platform::Element* found = nullptr;
  for (platform::Element* root : e.drawRoots())
    root->forEach([&](platform::Element& el) {
      if (!found && el.kind() == platform::ElementKind::TextInput && el.shown()) found = &el;
    });
  return found;
}

void expectFilesLoad(const std::string& folder, long action) {
  for (const char* name : {state::kFilePortugues, state::kFileEnglish, state::kFileAds}) {
    auto bytes = platform::readFile(folder + name);
    ASSERT_TRUE(bytes) << name << " missing after action " << action;
    auto d = state::decode(std::span<const std::uint8_t>(*bytes));
    ASSERT_TRUE(d) << name << " after action " << action << ": " << d.error().message();
  }
  std::map<std::string, platform::FileKeyValueStore::Value> values;
  std::string error;
  if (auto bytes = platform::readFile(folder + "/preferences.store")) {
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    ASSERT_TRUE(platform::FileKeyValueStore::parse(text, values, error)) << error;
  }
}

class Soak : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(Soak, RandomPlayKeepsTheInvariants) {
  platform::SplitMix r(GetParam());
  driver::Headless h(test_support::realPack());
  h.system().debug = true;  // the reset button is in play too
  h.start();
  PlayerData* p = PlayerData::gameControl.get();
  ASSERT_NE(p, nullptr);
  const long total = actionsPerSeed();
  std::set<std::string> screens;
  for (long action = 0; action < total; ++action) {
    screens.insert(h.screenName());
    const std::int32_t levelBr = p->Level_Br, levelEua = p->Level_Eua;
    std::string pressed;
    switch (r.range(0, 10)) {
      case 0:
      case 1:
      case 2: {
        if (platform::Element* input = shownInput(h.engine())) {
          input->text.clear();
          const auto& answers =
              h.screenName() == "English"
                  ? answersFor(level::Niveis2::PassaPalavra(h.engine()), "ArquivoTxt/English/Letters/")
                  : answersFor(level::Niveis::PassaPalavra(h.engine()), "ArquivoTxt/Portuguese/Letras/");
          if (!answers.empty() && r.range(0, 3) != 0)
            input->typeText(answers[static_cast<std::size_t>(r.range(0, static_cast<int>(answers.size())))]);
          else input->typeText(randomText(r));
        }
        break;
      }
      case 3:
      case 4:
      case 5:
      case 6: {
        auto buttons = shownButtons(h.engine());
        if (buttons.empty()) break;
        platform::Element* b = buttons[static_cast<std::size_t>(r.range(0, static_cast<int>(buttons.size())))];
        pressed = b->name();
        h.engine().queuePress(*b);
        h.engine().pumpInput();
        break;
      }
      case 7: {
        static const double waits[] = {0.016, 0.1, 0.5, 1.0, 1.8, 3.5, 10.0, 30.0, 61.0, 95.0};
        h.advance(waits[r.range(0, 10)], r.range(0, 2) ? 60 : 30);
        break;
      }
      case 8: {
        auto kind = static_cast<platform::AdKind>(r.range(0, 3));
        h.ads().answerLoads(kind,
                            r.range(0, 2) ? platform::FakeAds::Outcome::Loaded : platform::FakeAds::Outcome::Failed);
        if (r.range(0, 2)) h.ads().earnReward();
        if (r.range(0, 2)) h.ads().closeShowing();
        h.advance(0.02);
        break;
      }
      default:
        h.system().reach =
            r.range(0, 3) ? platform::Reachability::ViaLocalAreaNetwork : platform::Reachability::NotReachable;
        h.system().nextRandom.push_back(r.range(1, 45));
        break;
    }
    ASSERT_EQ(PlayerData::gameControl.get(), p) << "after action " << action;
    // The level moves only through the next-level button (+1) or the reset button (0).
    for (auto [before, after] : {std::pair{levelBr, p->Level_Br}, std::pair{levelEua, p->Level_Eua}}) {
      if (before == after) continue;
      bool next = pressed == "ButtonNextLevel" && after == before + 1;
      bool reset = pressed == "Test" && after == 0;
      ASSERT_TRUE(next || reset) << "level " << before << " -> " << after << " after pressing '" << pressed
                                 << "' (action " << action << ", screen " << h.screenName() << ")";
    }
    ASSERT_GE(p->Medal_Br, 0) << "after action " << action;
    ASSERT_GE(p->Medal_Eua, 0) << "after action " << action;
    if (action % 50 == 0) expectFilesLoad(h.dataFolder(), action);
  }
  expectFilesLoad(h.dataFolder(), total);
  std::string visited;
  for (const auto& s : screens) visited += s + " ";
  RecordProperty("screens", visited);
  // Random play that never leaves the first screens proves little.
  EXPECT_GE(screens.size(), 6u) << visited;
}

INSTANTIATE_TEST_SUITE_P(Seeds, Soak, ::testing::Values(1u, 2u, 3u));

}  // namespace
}  // namespace lumeno
