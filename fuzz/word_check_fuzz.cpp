// Types arbitrary text into the real level screen, over the real pack, and
// presses Ok after each word. Every press must leave its per-press flags as
// it found them, and no counter may go negative.
//
// Input: byte 0 says how the rest is read (bit 1: UTF-8, malformed bytes and
// all, or raw UTF-16 code units, lone surrogates included) and, in its top six
// bits, how long the player waits after each press (0 to 3.15 s, in steps of
// 0.05 s: the countdown runs, the feedback ends, a round may run out); byte 1
// picks the level. The rest is the typed words, split on a line break.
//
// Opening a level screen costs far more than a press, so one screen takes
// input after input, as a player types word after word, found words and all;
// the screens of the two languages take turns, one every 64 inputs. A fault
// names the screen, the level and the word; an input replayed alone runs on
// a fresh Portuguese screen.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver/headless.h"
#include "shipped_pack.h"
#include "platform/utf.h"
#include "level/level_controller.h"
#include "play/word_check.h"
#include "state/player_data.h"

namespace {

using namespace lumeno;

const platform::ResourcePack& pack() { return fuzz::shippedPack(); }

driver::Headless& game() {
  static driver::Headless* h = [] {
    auto* g = new driver::Headless(pack());
    g->start();  // the player state lives on the first screen
    // The driver lives to the end, so its data folder goes by hand.
    std::atexit([] { driver::removeFolder(game().dataFolder()); });
    return g;
  }();
  return *h;
}

void require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "word check broke: %s\n", what);
    std::abort();
  }
}

bool holds(bool ok, const char* what) {
  if (!ok) std::fprintf(stderr, "word check broke: %s\n", what);
  return ok;
}

bool allZero(const std::u16string& s) { return s.find_first_not_of(u'\0') == std::u16string::npos; }

template <class Lang>
bool checkAfterPress(const char* checkType) {
  const auto* g = dynamic_cast<play::WordCheck<Lang>*>(game().engine().findController(checkType));
  const auto* level = level::LevelController<Lang>::gameControl.get();
  return holds(g && level, "the level screen's controllers are gone") && holds(g->Ph == play::kNot, "Ph is left set") &&
         holds(g->SoTravaJaFoi == play::kYes, "SoTravaJaFoi is left cleared") &&
         holds(g->Tr == play::kNot, "Tr is left set") &&
         holds(allZero(g->Letras) && allZero(g->LetrasPrincipais), "the letter buffers are not wiped") &&
         holds(g->WordSpellChecker.empty(), "the spell-check result outlives its press") &&
         holds(g->NumberActiveText >= 0, "the slot index is negative") &&
         holds(level->score >= 0, "score is negative") && holds(level->numberLetters >= 0, "numberLetters is negative");
}

std::vector<std::u16string> wordsOf(const std::uint8_t* data, std::size_t size, bool utf16) {
  std::u16string text;
  if (utf16) {
    for (std::size_t i = 0; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  } else {
    text = platform::utf8ToUtf16Lossy(std::string_view(reinterpret_cast<const char*>(data), size));
  }
  std::vector<std::u16string> words;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(u'\n', start);
    words.push_back(text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start));
    if (end == std::u16string::npos) return words;
    start = end + 1;
  }
}

int inputsSinceOpen = 0;
bool english = true;  // the first input opens the Portuguese screen
constexpr int kInputsPerOpen = 64;

template <class Lang>
void typeAndPress(const std::vector<std::u16string>& words, std::int32_t level, const char* checkType, double wait) {
  driver::Headless& h = game();
  auto& niveis = *level::LevelController<Lang>::gameControl.get();
  require(static_cast<std::size_t>(level) <= niveis.Palavras.size(), "the level list is short");
  // Another level: what the level screen's start sets up for it.
  state::PlayerData::gameControl.get()->*Lang::level = level;
  level::LevelController<Lang>::PassaPalavra(h.engine()) =
      h.system().toLower(niveis.Palavras[static_cast<std::size_t>(level - 1)]);
  niveis.EventLvWord();
  const std::string screen = h.screenName();
  for (const std::u16string& w : words) {
    try {
      h.type("Entrada", w);
      h.press("Ok");
    } catch (const driver::DriverError&) {
      inputsSinceOpen = kInputsPerOpen;  // the round is over (no input box, no Ok): a new screen next
      return;
    }
    if (!checkAfterPress<Lang>(checkType)) {
      std::fprintf(stderr, "on %s at level %d, after typing \"%s\"\n", h.screenName().c_str(), level,
                   platform::u8(w).c_str());
      std::abort();
    }
    if (wait > 0) h.advance(wait);
    if (h.screenName() != screen) {
      inputsSinceOpen = kInputsPerOpen;
      return;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const bool utf16 = data[0] & 2;
  const std::int32_t level = 1 + data[1] * 599 / 255;  // 1 to 600
  // Each press costs the screen a feedback run; a long input only repeats itself.
  auto words = wordsOf(data + 2, size - 2, utf16);
  if (words.size() > 40) words.resize(40);
  driver::Headless& h = game();
  const double wait = ((data[0] >> 2) & 63) * 0.05;
  const bool onLevel = h.screenName() == (english ? "English" : "Portugues");
  if (inputsSinceOpen == 0 || inputsSinceOpen >= kInputsPerOpen || !onLevel) {
    english = !english;
    h.open(english ? "English" : "Portugues");
    h.advance(1.0 / 60);
    inputsSinceOpen = 0;
  }
  ++inputsSinceOpen;
  if (english) typeAndPress<state::English>(words, level, "GeralApi2", wait);
  else typeAndPress<state::Portuguese>(words, level, "GeralApi", wait);
  return 0;
}
