// The fonts as the built pack holds them: cut down to the characters the game
// shows, they must still have every character of its texts, and a character
// they lack (typed by a player) draws the missing-glyph box, never a crash.
#include <gtest/gtest.h>

#if defined(LUMENO_WITH_SDL)
#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "assets/asset_files.h"
#include "sdl/scene_renderer.h"
#include "sdl/text_layout.h"
#include "platform/resource_pack.h"
#include "platform/utf.h"

namespace lumeno {
namespace {

namespace fs = std::filesystem;

class PackedFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    auto opened = platform::ResourcePack::open(LUMENO_PACK_FILE, error);
    ASSERT_TRUE(opened) << error;
    pack_ = std::move(*opened);
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  }
  void TearDown() override {
    for (TTF_Font* f : fonts_) TTF_CloseFont(f);
    TTF_Quit();
  }

  TTF_Font* open(const char* name, int pixels = 32) {
    auto bytes = pack_.find(name);
    if (!bytes) return nullptr;
    TTF_Font* f = TTF_OpenFontRW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1, pixels);
    if (f) fonts_.push_back(f);
    return f;
  }

  platform::ResourcePack pack_;
  std::vector<TTF_Font*> fonts_;
};

// Every character of the files below dir whose name ends in one of exts, and
// in C++ sources the characters written as \uXXXX escapes too.
void collectCharacters(const fs::path& dir, const std::set<std::string>& exts, std::set<char32_t>& out) {
  static const std::regex escape(R"(\\u([0-9A-Fa-f]{4}))");
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file() || !exts.count(entry.path().extension().string())) continue;
    std::string bytes = test_support::readBytes(entry.path());
    for (char16_t c : platform::utf8ToUtf16Lossy(bytes))
      if (c >= 0x20 && (c < 0xD800 || c > 0xDFFF)) out.insert(c);
    for (std::sregex_iterator it(bytes.begin(), bytes.end(), escape), end; it != end; ++it) {
      auto c = static_cast<char32_t>(std::stoul((*it)[1].str(), nullptr, 16));
      if (c >= 0x20 && (c < 0xD800 || c > 0xDFFF)) out.insert(c);
    }
  }
}

TEST_F(PackedFonts, HaveEveryCharacterOfTheGamesTextsAndWords) {
  std::set<char32_t> used;
  // The screens, the word lists and the texts the code draws itself.
  collectCharacters(test_support::resourcesDir() / "screens", {".json"}, used);
  collectCharacters(test_support::resourcesDir() / "ArquivoTxt", {".txt", ""}, used);
  collectCharacters(fs::path(LUMENO_SOURCE_DIR) / "src", {".cpp", ".h"}, used);
  // Upper and lower case of every letter the words can hold, as the game shows both.
  for (char32_t c : std::u32string_view(U"ÁÀÂÃÉÊÍÓÔÕÚÜÇáàâãéêíóôõúüç✕")) used.insert(c);
  ASSERT_GT(used.size(), 100u) << "the texts were not found";
  for (const char* name : {sdl::kFontRegular, sdl::kFontBold}) {
    SCOPED_TRACE(name);
    TTF_Font* font = open(name);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    for (char32_t c : used)
      EXPECT_TRUE(TTF_GlyphIsProvided32(font, c)) << "U+" << std::hex << std::uppercase << static_cast<unsigned>(c);
  }
}

TEST_F(PackedFonts, ACharacterOutsideThemDrawsTheMissingGlyphBox) {
  for (const char* name : {sdl::kFontRegular, sdl::kFontBold}) {
    SCOPED_TRACE(name);
    TTF_Font* font = open(name);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    // Cyrillic, a CJK ideograph and an emoji beyond the 16-bit range.
    for (const char* typed : {"Ж", "你", "\xF0\x9F\x98\x80"}) {
      SCOPED_TRACE(typed);
      std::u16string units = platform::utf8ToUtf16Lossy(typed);
      char32_t cp = units.size() == 2 ? 0x10000 + ((units[0] - 0xD800) << 10) + (units[1] - 0xDC00) : units[0];
      ASSERT_FALSE(TTF_GlyphIsProvided32(font, cp)) << "not outside the font: pick another";
      sdl::TextLines lines = sdl::breakLines(font, typed, 0);
      sdl::SdlPtr<SDL_Surface> drawn =
          sdl::renderLines(font, lines, SDL_Color{255, 255, 255, 255}, platform::Align::Left);
      ASSERT_NE(drawn, nullptr) << TTF_GetError();
      ASSERT_EQ(drawn->format->BytesPerPixel, 4);
      int inked = 0;
      for (int y = 0; y < drawn->h; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(drawn->pixels) + y * drawn->pitch);
        for (int x = 0; x < drawn->w; ++x) {
          Uint8 r, g, b, a;
          SDL_GetRGBA(row[x], drawn->format, &r, &g, &b, &a);
          if (a > 128) ++inked;
        }
      }
      EXPECT_GT(inked, 40) << "the box did not draw";
    }
  }
}

}  // namespace
}  // namespace lumeno
#endif
