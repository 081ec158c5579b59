// learn.cpp: the found counter, the missed words and the word book.
#include "play/learn.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/format.h"
#include "platform/resource_pack.h"
#include "play/word_list.h"

namespace lumeno::play {

std::vector<std::u16string> rankedAnswersOf(std::u16string_view list, std::int32_t level) {
  if (level < 1) return {};
  std::size_t start = 0;
  for (std::int32_t line = 1; line < level; ++line) {
    start = list.find(u'\n', start);
    if (start == std::u16string_view::npos) return {};
    ++start;
  }
  std::u16string_view row = list.substr(start);
  row = row.substr(0, row.find(u'\n'));
  if (row.empty()) return {};
  return splitWordList(row);
}

std::vector<std::u16string> missedAnswers(const std::vector<std::u16string>& ranked,
                                          const std::vector<std::u16string>& found, std::size_t most) {
  std::vector<std::u16string> missed;
  for (const std::u16string& word : ranked) {
    if (missed.size() == most) break;
    if (word.empty() || std::find(found.begin(), found.end(), word) != found.end()) continue;
    if (std::find(missed.begin(), missed.end(), word) != missed.end()) continue;
    missed.push_back(word);
  }
  return missed;
}

template <class Lang>
void Learn<Lang>::bind(platform::Binder& b) {
  b.ref("FoundCounter", FoundCounter);
  b.refs("Words", Words);
  b.ref("ImgNextLevel", ImgNextLevel);
  b.ref("ImageEmBreve", ImageEmBreve);
  b.ref("MissedTitle", MissedTitle);
  b.ref("MissedWords", MissedWords);
  b.ref("ButtonBook", ButtonBook);
  b.ref("BookPanel", BookPanel);
  b.ref("BookCount", BookCount);
  b.refs("BookLines", BookLines);
  b.ref("BookUp", BookUp);
  b.ref("BookDown", BookDown);
  b.ref("BookClose", BookClose);
}

template <class Lang>
void Learn<Lang>::onStart() {
  gameControlData = &state::runningPlayerData(*this);
  gameControlNiveis = &Level::requiredBy(*this);

  book_ = &gameControlData->wordBook(Lang::bookFile);
  MissedTitle->setActive(false);
  MissedWords->setActive(false);
  BookPanel->setActive(false);

  const std::pair<platform::Element*, void (Learn::*)()> wiring[] = {
      {ButtonBook, &Learn::EventBookOpen},
      {BookUp, &Learn::EventBookUp},
      {BookDown, &Learn::EventBookDown},
      {BookClose, &Learn::EventBookClose},
  };
  for (const auto& w : wiring) {
    auto handler = w.second;
    w.first->clearPressHandlers();
    w.first->addPressHandler([this, handler] { (this->*handler)(); });
  }
  showCounter();
}

template <class Lang>
void Learn<Lang>::update(float) {
  if (foundCount() != slotsRecorded_) {
    recordNewWords();
    showCounter();
  }
  if (!panelHandled_ && ImgNextLevel->shown()) {
    panelHandled_ = true;
    showMissed();
  }
}

template <class Lang>
std::size_t Learn<Lang>::foundCount() const {
  return static_cast<std::size_t>(
      std::count_if(Words.begin(), Words.end(), [](const platform::Element* s) { return s->active(); }));
}

template <class Lang>
std::size_t Learn<Lang>::askedCount() const {
  // numberWords counts the words asked for minus one.
  return static_cast<std::size_t>(std::max(gameControlNiveis->numberWords, 0)) + 1;
}

template <class Lang>
std::vector<std::u16string> Learn<Lang>::foundWords() const {
  // The slots show words as typed; the lists hold them in lower case.
  std::vector<std::u16string> found;
  for (const platform::Element* slot : Words)
    if (slot->active()) found.push_back(system().toLower(slot->text));
  return found;
}

template <class Lang>
void Learn<Lang>::showCounter() {
  // The coming-soon panel has no words to find.
  FoundCounter->setActive(!ImageEmBreve->active());
  const std::size_t asked = askedCount();
  const std::size_t found = std::min(foundCount(), asked);
  FoundCounter->text = platform::formatInt(static_cast<std::int64_t>(found)) + u"/" +
                       platform::formatInt(static_cast<std::int64_t>(asked));
}

template <class Lang>
void Learn<Lang>::recordNewWords() {
  const std::vector<std::u16string> found = foundWords();
  slotsRecorded_ = found.size();
  bool added = false;
  for (const std::u16string& word : found) added |= book_->add(word, gameControlData->*Lang::level);
  if (added) book_->save([this](const std::string& line) { system().warn(line); });
}

template <class Lang>
void Learn<Lang>::showMissed() {
  // A skipped level was not played out: nothing to learn from it.
  if (foundCount() < askedCount()) return;
  std::vector<std::u16string> ranked;
  if (auto list = resources().text(Lang::rankedAnswers)) ranked = rankedAnswersOf(*list, gameControlData->*Lang::level);
  const std::vector<std::u16string> missed = missedAnswers(ranked, foundWords(), kMissedShown);
  if (missed.empty()) return;
  std::u16string text;
  for (std::size_t i = 0; i < missed.size(); ++i) {
    if (i > 0) text += i % 3 == 0 ? u"\n" : u"   ";
    text += missed[i];
  }
  MissedWords->text = text;
  MissedTitle->setActive(true);
  MissedWords->setActive(true);
}

template <class Lang>
void Learn<Lang>::EventBookOpen() {
  gameControlNiveis->PlaySound();
  firstLine_ = 0;
  BookPanel->setActive(true);
  showBookPage();
}

template <class Lang>
void Learn<Lang>::EventBookUp() {
  gameControlNiveis->PlaySound();
  firstLine_ = firstLine_ >= BookLines.size() ? firstLine_ - BookLines.size() : 0;
  showBookPage();
}

template <class Lang>
void Learn<Lang>::EventBookDown() {
  gameControlNiveis->PlaySound();
  if (firstLine_ + BookLines.size() < book_->book().size()) firstLine_ += BookLines.size();
  showBookPage();
}

template <class Lang>
void Learn<Lang>::EventBookClose() {
  gameControlNiveis->PlaySound();
  BookPanel->setActive(false);
}

template <class Lang>
void Learn<Lang>::showBookPage() {
  const auto& entries = book_->book().entries();
  BookCount->text = Lang::bookCount(entries.size());
  for (std::size_t i = 0; i < BookLines.size(); ++i) {
    platform::Element& line = *BookLines[i];
    const std::size_t at = firstLine_ + i;
    if (at < entries.size()) {
      line.text = entries[at].word + Lang::bookLevel + platform::formatInt(entries[at].level);
    } else {
      line.text = entries.empty() && i == 0 ? std::u16string(Lang::bookEmpty) : std::u16string();
    }
  }
  BookUp->setActive(firstLine_ > 0);
  BookDown->setActive(firstLine_ + BookLines.size() < entries.size());
}

template class Learn<state::Portuguese>;
template class Learn<state::English>;

}  // namespace lumeno::play
