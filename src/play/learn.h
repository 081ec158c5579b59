// learn.h: what the level screen adds beside its rules to help a player learn
// (`Learn`, English twin `Learn2`): the found counter beside the words-to-form
// title, the words the level could also have taken on the next-level panel,
// and the word book, opened from the settings panel.
//
// It only watches what the word check shows (the found-word slots and the
// next-level panel) and never changes a verdict, a counter or a save record.
// One per level screen; the book is the running PlayerData's, read once for
// the run and saved in its own file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "play/level_round.h"
#include "platform/controller.h"
#include "platform/element.h"
#include "state/language.h"
#include "state/player_data.h"
#include "state/word_book_file.h"

namespace lumeno::play {

// The most words the next-level panel offers as missed.
inline constexpr std::size_t kMissedShown = 6;

// A level's answers from the ranked list ("/" between words, most common
// first, one line per level from level 1); empty outside the list.
std::vector<std::u16string> rankedAnswersOf(std::u16string_view list, std::int32_t level);

// The first `most` ranked answers that are not among found, in rank order.
std::vector<std::u16string> missedAnswers(const std::vector<std::u16string>& ranked,
                                          const std::vector<std::u16string>& found, std::size_t most);

template <class Lang>
class Learn : public platform::Controller {
 public:
  using Level = LevelRound<Lang>;

  platform::Element* FoundCounter = nullptr;  // "found/asked"
  std::vector<platform::Element*> Words;      // the word check's found-word slots
  platform::Element* ImgNextLevel = nullptr;
  platform::Element* ImageEmBreve = nullptr;
  platform::Element* MissedTitle = nullptr;
  platform::Element* MissedWords = nullptr;
  platform::Element* ButtonBook = nullptr;  // on the settings panel
  platform::Element* BookPanel = nullptr;
  platform::Element* BookCount = nullptr;
  std::vector<platform::Element*> BookLines;
  platform::Element* BookUp = nullptr;
  platform::Element* BookDown = nullptr;
  platform::Element* BookClose = nullptr;

  void bind(platform::Binder& b) override;
  void onStart() override;
  void update(float elapsed) override;

  const state::WordBook& book() const { return book_->book(); }
  // The first book entry on the open page.
  std::size_t firstLine() const { return firstLine_; }

  void EventBookOpen();
  void EventBookUp();
  void EventBookDown();
  void EventBookClose();

 private:
  std::size_t foundCount() const;
  std::size_t askedCount() const;
  std::vector<std::u16string> foundWords() const;
  void showCounter();
  void recordNewWords();
  void showMissed();
  void showBookPage();

  state::PlayerData* gameControlData = nullptr;
  Level* gameControlNiveis = nullptr;
  state::HeldBook* book_ = nullptr;
  std::size_t slotsRecorded_ = 0;
  bool panelHandled_ = false;
  std::size_t firstLine_ = 0;
};

extern template class Learn<state::Portuguese>;
extern template class Learn<state::English>;

using Learn1 = Learn<state::Portuguese>;
using Learn2 = Learn<state::English>;

}  // namespace lumeno::play
