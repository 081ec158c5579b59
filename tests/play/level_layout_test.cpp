// level_layout_test.cpp: the shipped level screens and lists, played.
#include <gtest/gtest.h>

#include <string>

#include "driver/headless.h"
#include "level/level_controller.h"
#include "platform/utf.h"
#include "play/letter_check.h"
#include "play/word_list.h"
#include "state/language.h"
#include "state/player_data.h"
#include "support/fixture_pack.h"

namespace lumeno {
namespace {

platform::ResourcePack shippedPackWithBoot() {
  platform::ResourcePack pack;
  for (const auto& name : test_support::realPack().names())
    pack.put(name, std::string(*test_support::realPack().find(name)));
  pack.put("screens/Boot", R"({"elements": [{"name": "Data", "controllers": [{"type": "PlayerData"}]}]})");
  return pack;
}

// A word of the shipped dictionary that the main word spells, other than itself.
template <class Lang>
std::u16string answerFor(const std::u16string& main) {
  for (char16_t first : main) {
    auto list = test_support::realPack().find(Lang::dictionaryPrefix + platform::u8(std::u16string(1, first)));
    if (!list) continue;
    for (const std::u16string& entry : play::splitWordList(platform::u16(*list)))
      if (!entry.empty() && entry != main && play::canSpell(main, entry)) return entry;
  }
  return {};
}

template <class Lang>
std::u16string firstInappropriate() {
  auto list = test_support::realPack().find(Lang::inappropriateList);
  if (!list) return {};
  for (const std::u16string& entry : play::splitWordList(platform::u16(*list)))
    if (!entry.empty()) return entry;
  return {};
}

struct ScreenCase {
  const char* screen;
  const char* forme;
  const char* right;
  const char* wrong;
  const char* inappropriate;
  const char* again;
};

// The shipped level screen of a language, played from its first level: every
// feedback a press can give, with its text and its sound.
template <class Lang>
void playsEveryFeedback(const ScreenCase& c) {
  SCOPED_TRACE(c.screen);
  const platform::ResourcePack pack = shippedPackWithBoot();  // the driver reads from it
  driver::Headless h(pack);
  h.open("Boot");
  state::PlayerData& data = *state::PlayerData::gameControl.get();
  data.*Lang::level = 1;
  h.open(c.screen);
  for (const char* closed : {"Certo", "Errado", "InadequadoText", "JaFoi", "ImgNextLevel", "ImageEmBreve", "Aguarde",
                             "ImageCompletedQuest", "Slot0"})
    EXPECT_FALSE(h.visible(closed)) << closed;
  EXPECT_EQ(platform::u8(h.text("TextForme")), c.forme);
  EXPECT_EQ(h.element("CameraAudio").sound->state, platform::SoundState::Playing);

  // The input takes at most 24 characters, however many are typed.
  h.type("Entrada", std::u16string(30, u'a'));
  EXPECT_EQ(h.text("Entrada").size(), 24u);

  const std::u16string main = level::LevelController<Lang>::PassaPalavra(h.engine());
  const std::u16string answer = answerFor<Lang>(main);
  const std::u16string rude = firstInappropriate<Lang>();
  ASSERT_FALSE(answer.empty()) << "no word spelt from " << platform::u8(main);
  ASSERT_FALSE(rude.empty());
  struct Press {
    std::u16string word;
    const char* label;
    const char* text;
  } presses[] = {
      {main, "Errado", c.wrong},  // the main word itself is refused
      {rude, "InadequadoText", c.inappropriate},
      {answer, "Certo", c.right},
      {answer, "JaFoi", c.again},
  };
  for (const Press& p : presses) {
    SCOPED_TRACE(p.label);
    platform::SoundSource& sound = *h.element(p.label).sound;
    const int played = sound.playCount;
    h.type("Entrada", p.word);
    h.press("Ok");
    EXPECT_TRUE(h.visible(p.label));
    EXPECT_EQ(platform::u8(h.text(p.label)), p.text);
    EXPECT_EQ(sound.playCount, played + 1);
    h.advance(1.1);
    EXPECT_FALSE(h.visible(p.label));
  }
  EXPECT_EQ(h.text("Slot0"), answer);
}

TEST(LevelLayout, EachLevelScreenGivesEveryFeedbackWithItsTextAndSound) {
  playsEveryFeedback<state::Portuguese>(
      {"Portugues", "Forme 1 palavra com:", "Certo!", "Errado!", "Palavra inadequada!", "Já foi!"});
  playsEveryFeedback<state::English>(
      {"English", "Form 1 word with:", "Correct!", "Wrong!", "Inappropriate word!", "Already found!"});
}

// The shipped lists and layouts together: every level of both languages has
// its main word, and nothing is reported missing.
TEST(LevelLayout, ShippedContentFillsBothLevelScreens) {
  const platform::ResourcePack pack = shippedPackWithBoot();  // the driver reads from it
  driver::Headless h(pack);
  h.open("Boot");
  state::PlayerData& data = *state::PlayerData::gameControl.get();
  for (std::int32_t level : {1, 600}) {
    SCOPED_TRACE(level);
    data.Level_Br = level;
    data.Level_Eua = level;
    h.open("Portugues");
    EXPECT_FALSE(h.visible("ImageEmBreve"));
    EXPECT_FALSE(h.text("TextWordActive").empty());
    EXPECT_EQ(level::Niveis::PassaPalavra(h.engine()), h.system().toLower(h.text("TextWordActive")));
    h.type("Entrada", h.text("TextWordActive"));
    h.press("Ok");
    EXPECT_TRUE(h.visible("Errado"));  // the main word itself

    h.open("English");
    EXPECT_FALSE(h.visible("ImageEmBreve"));
    EXPECT_FALSE(h.text("TextWordActive").empty());
    EXPECT_EQ(level::Niveis2::PassaPalavra(h.engine()), h.system().toLower(h.text("TextWordActive")));
  }
  for (const auto& line : h.system().logLines) EXPECT_EQ(line.find("ArquivoTxt"), std::string::npos) << line;
}

}  // namespace
}  // namespace lumeno
