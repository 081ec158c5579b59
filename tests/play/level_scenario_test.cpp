// level_scenario_test.cpp: a new player plays levels 1 to 15 in Portuguese
// mode through the real screens and the shipped word lists, and the save
// files and stored keys are checked after every level.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "driver/headless.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/utf.h"
#include "play/letter_check.h"
#include "play/word_list.h"
#include "state/player_data.h"
#include "state/save_format.h"
#include "support/fixture_pack.h"

namespace lumeno {
namespace {

struct Answer {
  std::u16string word;
  std::int32_t medals;  // its letters, once for every time its list holds it
};

// Words a level accepts, picked from the shipped lists by the game's own rules:
// spelt from the main word's free letters, in lower case, not the main word,
// not inappropriate, found in the list of their first character.
std::vector<Answer> answersFor(driver::Headless& h, const std::u16string& mainWord, std::size_t count) {
  const platform::ResourcePack& pack = h.engine().resources();
  const auto inappropriate = play::splitWordList(*pack.text("ArquivoTxt/Portuguese/Inaq/Inadequado"));
  std::vector<Answer> out;
  std::set<char16_t> firsts(mainWord.begin(), mainWord.end());
  for (char16_t first : firsts) {
    auto text = pack.text("ArquivoTxt/Portuguese/Letras/" + platform::u8(std::u16string(1, first)));
    if (!text) continue;
    const auto entries = play::splitWordList(*text);
    for (const auto& entry : entries) {
      if (out.size() == count) return out;
      if (entry.empty() || entry.size() > 24 || entry.front() != first || entry == mainWord) continue;
      if (h.system().toLower(entry) != entry || !play::canSpell(mainWord, entry)) continue;
      if (std::find(inappropriate.begin(), inappropriate.end(), entry) != inappropriate.end()) continue;
      if (std::any_of(out.begin(), out.end(), [&](const Answer& a) { return a.word == entry; })) continue;
      auto times = std::count(entries.begin(), entries.end(), entry);
      out.push_back({entry, static_cast<std::int32_t>(entry.size() * static_cast<std::size_t>(times))});
    }
  }
  return out;
}

state::DataPortugues savedPortuguese(driver::Headless& h) {
  auto bytes = platform::readFile(h.dataFolder() + state::kFilePortugues);
  if (!bytes) throw std::runtime_error("no Portuguese save file");
  auto d = state::decodePortugues(std::span<const std::uint8_t>(*bytes));
  if (!d) throw std::runtime_error(d.error().message());
  return *d;
}

std::int32_t savedAds(driver::Headless& h) {
  auto bytes = platform::readFile(h.dataFolder() + state::kFileAds);
  if (!bytes) throw std::runtime_error("no ads save file");
  auto d = state::decodeAd(std::span<const std::uint8_t>(*bytes));
  if (!d) throw std::runtime_error(d.error().message());
  return d->ad;
}

std::string key(driver::Headless& h, const char* name) {
  auto& store = h.store();
  if (!store.hasKey(name)) return "(absent)";
  std::int32_t a = store.getInt(name, 0), b = store.getInt(name, 1);
  return a == b ? std::to_string(a) : platform::u8(store.getString(name, u""));
}

TEST(LevelScenario, NewPlayerPlaysFifteenPortugueseLevels) {
  driver::Headless h(test_support::realPack());
  h.start();
  h.advance(3.5);
  h.press("Portuguese");
  h.press("buttonDia");
  ASSERT_EQ(h.screenName(), "Portugues");
  const state::PlayerData& data = *state::PlayerData::gameControl.get();

  // What the game should hold, kept alongside it.
  std::int32_t medals = 0, freeLuck = 0, adsSaved = 0, quest = 0;
  std::string marker = "(absent)";

  for (std::int32_t level = 1; level <= 15; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_EQ(h.screenName(), "Portugues");
    EXPECT_EQ(h.text("TextGeral"), u"nivel:" + platform::u16(std::to_string(level)));
    EXPECT_EQ(h.text("Niveis.TextMedal"), u"x" + platform::u16(std::to_string(medals)));
    // A new player sees the rules until closing them; the prompt comes after 13 levels.
    EXPECT_EQ(h.visible("ImageRegras"), level == 1);
    EXPECT_EQ(h.visible("ImageRateUs"), level == 14);
    if (level == 1) h.press("ButtonRegrasOk");

    // The quest panel: opened on the first day, again when closed, and on the next day.
    if (level == 1 || level == 6 || level == 11) {
      if (level == 11) h.system().clock = platform::addHours(h.system().clock, 24);
      h.press("ButtonQuest");
      const bool closed = level == 6;
      EXPECT_EQ(h.visible("TextNotQuest"), closed);
      EXPECT_EQ(h.visible("Quest.obj"), !closed);
      if (!closed) {
        marker = "livre";
        if (quest > 4) quest = 0;
        EXPECT_EQ(h.text("Quest.TextState"), u"Passe 1 nível: 0/1");
        EXPECT_EQ(h.text("TextMedalWin"), u"25");
      }
      h.press("ButtonQuestDisable");
      EXPECT_EQ(key(h, "br"), marker);
    }

    const std::u16string mainWord = h.system().toLower(h.text("TextWordActive"));
    const std::size_t wanted = level <= 10 ? 1 : 2;
    const auto answers = answersFor(h, mainWord, wanted);
    ASSERT_EQ(answers.size(), wanted) << platform::u8(mainWord);
    std::int32_t letters = 0;
    for (const Answer& a : answers) {
      h.type("Entrada", a.word);
      h.press("Ok");
      EXPECT_TRUE(h.visible("Certo")) << platform::u8(a.word);
      letters += a.medals;
    }
    h.advance(1.9);
    ASSERT_TRUE(h.visible("ImgNextLevel"));
    EXPECT_EQ(h.text("TextNota"), u"S+");
    EXPECT_EQ(h.visible("ImageCompletedQuest"), quest == 0 || quest == 2 || quest == 4);

    h.press("ButtonNextLevel");
    ASSERT_EQ(h.screenName(), "freeLuck");
    ++quest;
    const std::int32_t paid = quest == 1 ? 25 : quest == 3 ? 75 : quest == 5 ? 250 : 0;
    if (quest == 5) marker = platform::weekdayName(h.system().clock);
    medals += letters + paid;
    adsSaved = std::min(adsSaved, 3) + 1;
    ++freeLuck;

    const state::DataPortugues file = savedPortuguese(h);
    EXPECT_EQ(file.level, level + 1);
    EXPECT_EQ(file.medal, medals);
    EXPECT_EQ(file.rateUs, level);
    EXPECT_EQ(file.freeLuck, freeLuck);
    EXPECT_EQ(file.temp, 0);
    EXPECT_EQ(file.music, u"On");
    EXPECT_EQ(file.rules, u"Closed");
    EXPECT_EQ(savedAds(h), adsSaved);
    EXPECT_EQ(data.Ad_Interstitial, std::min(adsSaved, 3));
    EXPECT_EQ(key(h, "valorBr"), std::to_string(quest));
    EXPECT_EQ(key(h, "br"), marker);
    EXPECT_EQ(key(h, "valorEua"), "(absent)");
    EXPECT_EQ(key(h, "eua"), "(absent)");

    // The free-spin screen: every fifth level offers the spin, taken and drawn empty.
    h.advance(4.5);
    if (freeLuck == 5) {
      h.press("ButtonGetFree");
      freeLuck = 0;
      EXPECT_EQ(savedPortuguese(h).freeLuck, 0);
      ASSERT_EQ(h.screenName(), "luck");
      h.system().nextRandom = {1};
      h.press("ButtonpSpin");
      h.advance(3.1);
    }
    h.press("ButtonOk");
  }
  ASSERT_EQ(h.screenName(), "Portugues");
  EXPECT_EQ(h.text("TextGeral"), u"nivel:16");
  EXPECT_FALSE(h.visible("ImageRateUs"));
  EXPECT_EQ(key(h, "br"), "Tuesday");  // the second cycle paid on the second day
  // The English progression was never touched.
  EXPECT_EQ(data.Level_Eua, 1);
  EXPECT_EQ(data.Medal_Eua, 0);
}

}  // namespace
}  // namespace lumeno
