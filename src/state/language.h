// language.h: the language played, and everything in which the Portuguese and
// the English twins differ.
//
// The level, word-check and quest controllers are written once over one of
// these profiles; each instantiation is its own class, with its own statics.
// The controllers that serve both languages pick the profile of the language
// being played with inLanguagePlayed.
#pragma once

#include <cstdint>
#include <string>

#include "platform/format.h"
#include "state/player_data.h"
#include "state/word_book_file.h"

namespace lumeno::state {

// The language played, as typeLanguage saves it.
enum class Language : std::int32_t { NotChosen = 0, Portuguese = 1, English = 2 };

inline Language languageOf(const PlayerData& data) { return static_cast<Language>(data.typeLanguage); }
inline void setLanguage(PlayerData& data, Language language) {
  data.typeLanguage = static_cast<std::int32_t>(language);
}
// Only Portuguese plays in Portuguese; English, and no choice yet, play in English.
inline bool playsPortuguese(const PlayerData& data) { return languageOf(data) == Language::Portuguese; }

struct Portuguese {
  static constexpr std::int32_t PlayerData::*level = &PlayerData::Level_Br;
  static constexpr std::int32_t PlayerData::*medal = &PlayerData::Medal_Br;
  static constexpr std::int32_t PlayerData::*temp = &PlayerData::Temp_Br;
  static constexpr Text PlayerData::*music = &PlayerData::Music_Br;
  static constexpr Text PlayerData::*rules = &PlayerData::Rules_Br;
  static constexpr std::int32_t PlayerData::*rateUs = &PlayerData::RateUs_Br;
  static constexpr std::int32_t PlayerData::*freeLuck = &PlayerData::Free_LuckBr;
  static constexpr void (PlayerData::*save)() = &PlayerData::SaveDataPortugues;
  static constexpr const char* levelScreen = "Portugues";
  static constexpr const char* code = "pt";  // the language of its screens, for the text view

  static constexpr const char* levelList = "ArquivoTxt/Portuguese/Palavras/Pl";
  static constexpr const char* inappropriateList = "ArquivoTxt/Portuguese/Inaq/Inadequado";
  static constexpr const char* dictionaryPrefix = "ArquivoTxt/Portuguese/Letras/";

  static std::u16string formText(std::int32_t words) {
    return u"Forme " + platform::formatInt(words) + u" palavras com:";
  }
  static constexpr const char16_t* levelPrefix = u"nivel:";
  static std::u16string completeText(std::int32_t level) {
    return u"Nível " + platform::formatInt(level) + u" completo!";
  }

  // Level quests: the stored keys, the open marker and the goal labels.
  static constexpr const char* questCounterKey = "valorBr";
  static constexpr const char* questMarkerKey = "br";
  static constexpr const char16_t* questOpenMarker = u"livre";
  static constexpr const char16_t* questGoalOne = u"Passe 1 nível: ";
  static constexpr const char16_t* questGoalThree = u"Passe 3 níveis: ";
  static constexpr const char16_t* questGoalFive = u"Passe 5 níveis: ";
  static constexpr const char16_t* rareQuestGoal = u"Passe 10 níveis:";  // no blank before the count

  // The free-spin screen's note and the shop's notice.
  static constexpr const char16_t* didYouKnow = u"Você sabia?\no brigadeiro é um doce típico do brasil!";
  static constexpr const char16_t* noMedals = u"Sem medalhas!";

  // What a person reads as each screen's name, and the line said when a
  // quest pays between two levels.
  static std::u16string levelTitle(std::int32_t level) { return u"Nível " + platform::formatInt(level); }
  static constexpr const char16_t* shopTitle = u"Loja";
  static constexpr const char16_t* freeSpinTitle = u"Giro grátis";
  static constexpr const char16_t* prizeDrawTitle = u"Roleta";
  static std::u16string questPaid(std::int32_t medals) {
    return u"+" + platform::formatInt(medals) + u" medalhas: missão cumprida";
  }

  // The word book and the words a level could also have taken.
  static constexpr const char* bookFile = state::kBookPortugues;
  static constexpr const char* rankedAnswers = "ArquivoTxt/Portuguese/Comuns/Cm";
  static std::u16string bookCount(std::size_t words) {
    return platform::formatInt(static_cast<std::int64_t>(words)) + (words == 1 ? u" palavra" : u" palavras");
  }
  static constexpr const char16_t* bookLevel = u" · nível ";
  static constexpr const char16_t* bookEmpty = u"As palavras que você formar aparecem aqui.";
};

struct English {
  static constexpr std::int32_t PlayerData::*level = &PlayerData::Level_Eua;
  static constexpr std::int32_t PlayerData::*medal = &PlayerData::Medal_Eua;
  static constexpr std::int32_t PlayerData::*temp = &PlayerData::Temp_Eua;
  static constexpr Text PlayerData::*music = &PlayerData::Music_Eua;
  static constexpr Text PlayerData::*rules = &PlayerData::Rules_Eua;
  static constexpr std::int32_t PlayerData::*rateUs = &PlayerData::RateUs_Eua;
  static constexpr std::int32_t PlayerData::*freeLuck = &PlayerData::Free_LuckEua;
  static constexpr void (PlayerData::*save)() = &PlayerData::SaveDataEnglish;
  static constexpr const char* levelScreen = "English";
  static constexpr const char* code = "en";

  static constexpr const char* levelList = "ArquivoTxt/English/Words/WD";
  static constexpr const char* inappropriateList = "ArquivoTxt/English/Inade/Inadequate";
  static constexpr const char* dictionaryPrefix = "ArquivoTxt/English/Letters/";

  static std::u16string formText(std::int32_t words) { return u"Form " + platform::formatInt(words) + u" words with:"; }
  static constexpr const char16_t* levelPrefix = u"level:";
  static std::u16string completeText(std::int32_t level) {
    return u"Level " + platform::formatInt(level) + u" complete!";
  }

  static constexpr const char* questCounterKey = "valorEua";
  static constexpr const char* questMarkerKey = "eua";
  static constexpr const char16_t* questOpenMarker = u"free";
  static constexpr const char16_t* questGoalOne = u"Pass 1 level: ";
  static constexpr const char16_t* questGoalThree = u"Pass 3 levels: ";
  static constexpr const char16_t* questGoalFive = u"Pass 5 levels: ";
  static constexpr const char16_t* rareQuestGoal = u"Pass 10 levels:";

  static constexpr const char16_t* didYouKnow = u"Did you know?\nbrigadeiro is a typical Brazilian sweet!";
  static constexpr const char16_t* noMedals = u"No medals!";

  static std::u16string levelTitle(std::int32_t level) { return u"Level " + platform::formatInt(level); }
  static constexpr const char16_t* shopTitle = u"Shop";
  static constexpr const char16_t* freeSpinTitle = u"Free spin";
  static constexpr const char16_t* prizeDrawTitle = u"Lucky spin";
  static std::u16string questPaid(std::int32_t medals) {
    return u"+" + platform::formatInt(medals) + u" medals: quest complete";
  }

  static constexpr const char* bookFile = state::kBookEnglish;
  static constexpr const char* rankedAnswers = "ArquivoTxt/English/Common/CM";
  static std::u16string bookCount(std::size_t words) {
    return platform::formatInt(static_cast<std::int64_t>(words)) + (words == 1 ? u" word" : u" words");
  }
  static constexpr const char16_t* bookLevel = u" · level ";
  static constexpr const char16_t* bookEmpty = u"The words you make show up here.";
};

// Runs body with the profile of the language being played: Portuguese, or
// English for any other typeLanguage (none chosen yet included).
template <class Body>
decltype(auto) inLanguagePlayed(const PlayerData& data, Body&& body) {
  if (playsPortuguese(data)) return body(Portuguese{});
  return body(English{});
}

// The music and sound switch of a language: only "On" is on; "Off", empty and unset are off.
template <class Lang>
bool musicOn(const PlayerData& data) {
  const Text& flag = data.*Lang::music;
  return flag && *flag == u"On";
}

// The rules panel's flag: only "Open" shows it on entry.
template <class Lang>
bool rulesOpen(const PlayerData& data) {
  const Text& flag = data.*Lang::rules;
  return flag && *flag == u"Open";
}

}  // namespace lumeno::state
