// level_layout_test.cpp: what the two level layouts must hold for the word play.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/layout.h"
#include "platform/utf.h"
#include "play_support.h"
#include "support/fixture_pack.h"

namespace lumeno {
namespace {

platform::Element* named(platform::Element& root, const std::string& name) {
  platform::Element* found = nullptr;
  root.forEach([&](platform::Element& e) {
    if (!found && e.name() == name) found = &e;
  });
  return found;
}

TEST(LevelLayout, BothScreensCarryTheWordPlayElements) {
  struct Case {
    const char* screen;
    const char* level;
    const char* check;
    const char* forme;
    std::vector<const char*> feedback;  // Certo, Errado, InadequadoText, JaFoi
  } cases[] = {
      {"Portugues", "Niveis", "GeralApi", "Forme 1 palavra com:",
       {"Certo!", "Errado!", "Palavra inadequada!", "Já foi!"}},
      {"English", "Niveis2", "GeralApi2", "Form 1 word with:",
       {"Correct!", "Wrong!", "Inappropriate word!", "Already found!"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    // The packed copy is the one the game reads.
    auto text = testing::realPack().find(std::string("screens/") + c.screen);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, play_test::readSource(std::string("resources/screens/") + c.screen + ".json"));
    platform::Layout layout = platform::parseLayout(c.screen, *text, [](const std::string& part) {
      return testing::realPack().find(part);
    });
    platform::Element& root = *layout.root;
    EXPECT_EQ(layout.canvasWidth, 540);
    EXPECT_EQ(layout.canvasHeight, 960);

    std::vector<std::string> types;
    const platform::ControllerEntry* check = nullptr;
    for (const auto& entry : layout.controllers) {
      types.push_back(entry.type);
      if (entry.type == c.check) check = &entry;
    }
    auto has = [&](const std::string& type) {
      return std::find(types.begin(), types.end(), type) != types.end();
    };
    EXPECT_TRUE(has(c.level) && has(c.check) && has("Quest"));
    EXPECT_FALSE(has("PlayerData"));  // it lives on the first screen
    ASSERT_TRUE(check);
    const auto& slots = check->refs.at("Words");
    ASSERT_EQ(slots.size(), 14u);
    for (const auto& slot : slots) {
      platform::Element* e = named(root, slot.get<std::string>());
      ASSERT_TRUE(e) << slot;
      EXPECT_EQ(e->kind(), platform::ElementKind::Label);
      EXPECT_FALSE(e->active()) << slot;
    }

    const char* labels[] = {"Certo", "Errado", "InadequadoText", "JaFoi"};
    for (int i = 0; i < 4; ++i) {
      platform::Element* e = named(root, labels[i]);
      ASSERT_TRUE(e) << labels[i];
      EXPECT_FALSE(e->active());
      EXPECT_TRUE(e->sound && !e->sound->clip.empty()) << labels[i];
      EXPECT_EQ(platform::u8(e->text), c.feedback[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(platform::u8(named(root, "TextForme")->text), c.forme);
    EXPECT_EQ(named(root, "Entrada")->kind(), platform::ElementKind::TextInput);
    EXPECT_EQ(named(root, "Entrada")->maxLength, 24);
    EXPECT_EQ(named(root, "Ok")->kind(), platform::ElementKind::Button);
    EXPECT_EQ(named(root, "Ok")->text, u"OK");
    const auto& music = named(root, "CameraAudio")->sound;
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->loop && music->playOnLoad);
    EXPECT_TRUE(named(root, "Musica")->sound);
    EXPECT_TRUE(named(root, "LevelControl")->sound);  // the press sound

    // Panels start closed; the grade sits on the next-level panel.
    for (const char* hidden : {"ImgNextLevel", "ImageEmBreve", "ImageFundo1", "ImageFundo2",
                               "ImageCompletedQuest", "Aguarde"})
      EXPECT_FALSE(named(root, hidden)->active()) << hidden;
    platform::Element* nota = nullptr;
    root.forEach([&](platform::Element& e) {
      if (!nota && e.tag == "Nota") nota = &e;
    });
    ASSERT_TRUE(nota);
    EXPECT_EQ(nota->kind(), platform::ElementKind::Label);
    EXPECT_EQ(nota->parent(), named(root, "ImgNextLevel"));
  }
}

// The shipped lists and layouts together: every level of both languages has
// its main word, and nothing is reported missing.
TEST(LevelLayout, ShippedContentFillsBothLevelScreens) {
  platform::ResourcePack pack;
  for (const auto& name : testing::realPack().names())
    pack.put(name, std::string(*testing::realPack().find(name)));
  pack.put("screens/Boot", R"({"elements": [{"name": "Data", "controllers": [{"type": "PlayerData"}]}]})");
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
  for (const auto& line : h.system().logLines)
    EXPECT_EQ(line.find("ArquivoTxt"), std::string::npos) << line;
}

}  // namespace
}  // namespace lumeno
