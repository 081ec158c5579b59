// builder.cpp: the selection rules for one language.
#include "builder.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "services/unicode_lower.h"
#include "play/letter_check.h"
#include "utf8.h"

namespace lumeno::content {

namespace {

// A word with what the letter rule needs: its code units and a set of its
// letters, so most impossible pairs are refused before the rule runs.
struct Spellable {
  std::string word;
  std::u16string units;
  uint64_t mask = 0;
};

class LetterIndex {
 public:
  explicit LetterIndex(const std::u16string& letters) {
    if (letters.size() > 64) throw std::runtime_error("more than 64 letters in an alphabet");
    for (size_t i = 0; i < letters.size(); ++i) bit_[letters[i]] = uint64_t{1} << i;
  }
  bool allIn(std::u16string_view units) const {
    return std::all_of(units.begin(), units.end(), [&](char16_t c) { return bit_.count(c) != 0; });
  }
  uint64_t mask(std::u16string_view units) const {
    uint64_t m = 0;
    for (char16_t c : units) m |= bit_.at(c);
    return m;
  }

 private:
  // Looked up only, never iterated, so its order cannot reach the output.
  std::unordered_map<char16_t, uint64_t> bit_;
};

Spellable makeSpellable(const LetterIndex& index, const std::string& word) {
  Spellable s;
  s.word = word;
  s.units = utf8ToUtf16(word);
  s.mask = index.mask(s.units);
  return s;
}

// The game's letter rule, behind a quick test on the letter sets.
bool spells(const Spellable& main, const Spellable& typed) {
  if (typed.units.size() > main.units.size()) return false;
  if ((typed.mask & ~main.mask) != 0) return false;
  return play::canSpell(main.units, typed.units);
}

std::string anagramKey(const std::u16string& units) {
  std::u16string sorted = units;
  std::sort(sorted.begin(), sorted.end(), std::less<char16_t>());
  return utf16ToUtf8(sorted);
}

std::string trimSpaces(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

int wordsAskedAt(int level) {
  if (level <= 10) return 1;
  if (level <= 30) return 2;
  if (level <= 50) return 3;
  if (level <= 100) return 4;
  return 5 + (level - 101) / 50;
}

int answersNeededAt(int level) {
  const int asked = wordsAskedAt(level);
  return std::max(2 * asked, asked + 3);
}

std::string lowerWord(const std::string& utf8) { return utf16ToUtf8(services::icuLower(utf8ToUtf16(utf8))); }

std::string upperWord(const std::string& utf8) {
  std::u32string cps = decodeUtf8(utf8);
  for (char32_t& c : cps) c = static_cast<char32_t>(u_toupper(static_cast<UChar32>(c)));
  return encodeUtf8(cps);
}

std::vector<std::string> plainPlurals(const std::string& word) {
  std::vector<std::string> out{word + "s", word + "es"};
  if (endsWith(word, "y")) out.push_back(word.substr(0, word.size() - 1) + "ies");
  if (endsWith(word, "ão")) {
    const std::string stem = word.substr(0, word.size() - std::string("ão").size());
    out.push_back(stem + "ões");
    out.push_back(stem + "ães");
  }
  if (endsWith(word, "l")) out.push_back(word.substr(0, word.size() - 1) + "is");
  if (endsWith(word, "m")) out.push_back(word.substr(0, word.size() - 1) + "ns");
  return out;
}

std::set<std::string> accentlessTwins(const std::vector<std::string>& frequency, const TwinRule& rule,
                                      const std::function<std::vector<std::string>(const std::string&)>& lemmasOf) {
  std::map<std::string, size_t> rank;
  for (size_t i = 0; i < frequency.size(); ++i) rank.emplace(lowerWord(frequency[i]), i);
  // The best-ranked accented word for each plain spelling.
  std::map<std::string, size_t> accented;
  for (const auto& [w, r] : rank) {
    const std::string plain = withoutAccents(w);
    if (plain == w) continue;
    auto [it, fresh] = accented.emplace(plain, r);
    if (!fresh) it->second = std::min(it->second, r);
  }
  std::set<std::string> out;
  for (const auto& [plain, twinRank] : accented) {
    auto own = rank.find(plain);
    if (own == rank.end() || own->second < rule.rankRatio * (twinRank + 1)) continue;
    bool inUse = own->second < rule.lemmaDepth;
    if (lemmasOf)
      for (const std::string& lemma : lemmasOf(plain)) {
        auto lr = rank.find(lemma);
        if (lr != rank.end() && lr->second < rule.lemmaDepth) inUse = true;
      }
    if (!inUse) out.insert(plain);
  }
  return out;
}

namespace {

// Every word of the commonest that a main word spells is accepted, or
// refused for a reason the policy names; the rest stop the generator.
void checkCommonRefusals(const LanguageInput& in, const Tuning& tuning, const LetterIndex& letters,
                         const std::set<std::string>& blocked, const std::set<std::string>& dictionary,
                         const std::set<std::string>& twins, LanguageResult& result) {
  std::set<std::string> accentless;
  for (const std::string& w : dictionary) accentless.insert(withoutAccents(w));
  std::vector<std::string> words;
  std::set<std::string> seen;
  for (size_t i = 0; i < in.frequency.size() && i < static_cast<size_t>(tuning.checkDepth); ++i) {
    const std::string w = lowerWord(trimSpaces(in.frequency[i]));
    const std::u16string units = utf8ToUtf16(w);
    if (units.size() < static_cast<size_t>(tuning.minWordLength) ||
        units.size() > static_cast<size_t>(tuning.maxWordLength) || !letters.allIn(units))
      continue;
    if (!dictionary.count(w) && seen.insert(w).second) words.push_back(w);
  }
  std::sort(words.begin(), words.end(), std::less<std::string>());
  const SubWordSearch search(in.profile.letters, words);
  std::set<std::string> spelt;
  for (const Level& lv : result.levels)
    for (const std::string& w : search.of(lv.word)) spelt.insert(w);
  for (const std::string& w : spelt) {
    Refusal why = Refusal::Unexplained;
    // Subtitle spellings: accents left off or wrong (voce, nâo), an
    // apostrophe left out (dont) or a g dropped (doin).
    const bool dropped = endsWith(w, "in") && dictionary.count(w + "g");
    // Scanned subtitles read a capital I for an l and back (iove: love,
    // lsso: isso).
    bool scanned = false;
    for (size_t k = 0; k < w.size() && !scanned; ++k) {
      if (w[k] != 'i' && w[k] != 'l') continue;
      std::string other = w;
      other[k] = w[k] == 'i' ? 'l' : 'i';
      scanned = dictionary.count(other) != 0;
    }

    if (blocked.count(w)) why = Refusal::Blocked;
    else if (in.refuse.count(w)) why = Refusal::ByHand;
    else if (in.names.count(w) || in.taughtNames.count(w) || in.properNames.count(w)) why = Refusal::Name;
    else if (twins.count(w) || in.fragments.count(w) || in.unmarked.count(w) || accentless.count(withoutAccents(w)) ||
             dropped || scanned)
      why = Refusal::Misspelling;
    else if (in.isForeign && in.isForeign(w)) why = Refusal::Foreign;
    else if (in.abbreviations.count(w)) why = Refusal::Abbreviation;
    result.refusedCommon[why].insert(w);
  }
  if (auto it = result.refusedCommon.find(Refusal::Unexplained); it != result.refusedCommon.end()) {
    std::string words;
    for (const std::string& w : it->second) words += " " + w;
    throw std::runtime_error(in.profile.code + ": common words a main word spells, refused for no reason:" + words);
  }
}

// The inappropriate words: as listed, with the forms let through by hand
// taken out, then with the blocked words' forms and lemmas.
struct Blocking {
  std::set<std::string> withForms;   // every blocked word and form
  std::set<std::string> letThrough;  // let through by hand, with their forms
  std::set<std::string> families;    // lemmas of blocked words, for the split families
};

Blocking blockInappropriate(const LanguageInput& in, const Tuning& tuning, const LetterIndex& letters,
                            LanguageCounts& counts) {
  auto isWord = [&](const std::string& w) { return !w.empty() && letters.allIn(utf8ToUtf16(w)); };
  Blocking out;
  // Single words only, since the game compares whole typed words; a phrase
  // or a spelling with digits can never match one.
  std::set<std::string> blocked;
  for (const InappropriateSource& source : in.inappropriateSources) {
    size_t kept = 0;
    for (const std::string& raw : source.entries) {
      std::string w = lowerWord(trimSpaces(raw));
      ++counts.inappropriateFromSources;
      if (!isWord(w)) {
        ++counts.inappropriateDroppedPhrases;
        continue;
      }
      ++kept;
      blocked.insert(w);
    }
    counts.perSource[source.name] = {source.entries.size(), kept};
  }
  for (const std::string& raw : in.extraInappropriate) {
    std::string w = lowerWord(raw);
    if (!isWord(w)) throw std::runtime_error(in.profile.code + ": extra inappropriate entry is not a word: " + raw);
    if (in.allowInappropriate.count(w) || in.identityWords.count(w))
      throw std::runtime_error(in.profile.code + ": " + w + " is both blocked and let through by hand");
    if (blocked.insert(w).second) ++counts.inappropriateExtra;
  }
  // What is let through goes with its forms: an allowed prick lets pricks
  // through, whichever list blocked it.
  std::set<std::string>& letThrough = out.letThrough;
  for (const std::set<std::string>* hand : {&in.allowInappropriate, &in.identityWords})
    for (const std::string& w : *hand) {
      letThrough.insert(w);
      for (const std::string& form : in.inflect(w)) letThrough.insert(lowerWord(form));
    }
  for (auto it = blocked.begin(); it != blocked.end();) {
    if (!letThrough.count(*it) || in.extraInappropriate.count(*it)) {
      ++it;
      continue;
    }
    if (in.allowInappropriate.count(*it)) ++counts.inappropriateAllowed;
    else if (in.identityWords.count(*it)) ++counts.inappropriateIdentity;
    else ++counts.inappropriateAllowedForms;
    it = blocked.erase(it);
  }
  std::set<std::string>& withForms = out.withForms;
  withForms = blocked;
  auto blockForms = [&](const std::string& lemma, size_t& counter) {
    for (const std::string& form : in.inflect(lemma)) {
      std::string f = lowerWord(form);
      if (!isWord(f) || letThrough.count(f)) continue;
      if (withForms.insert(f).second) ++counter;
    }
  };
  for (const std::string& w : blocked) {
    if (utf8ToUtf16(w).size() < static_cast<size_t>(tuning.minInflectedLength)) {
      ++counts.inappropriateNotInflected;
      continue;
    }
    out.families.insert(w);
    blockForms(w, counts.inappropriateInflections);
    // A blocked inflection takes its lemma with it, unless the lemma is let
    // through by hand (picar stays a word though pica is blocked).
    if (!in.lemmasOf) continue;
    for (const std::string& lemma : in.lemmasOf(w)) {
      if (lemma == w) continue;
      out.families.insert(lemma);
      if (letThrough.count(lemma)) continue;
      if (isWord(lemma) && withForms.insert(lemma).second) ++counts.inappropriateLemmas;
      blockForms(lemma, counts.inappropriateLemmas);
    }
  }
  return out;
}

// The dictionary before pruning: letters only, 3 to 12 code units; the
// hand-kept words in, the refused and blocked ones out.
std::set<std::string> unprunedDictionary(const LanguageInput& in, const Tuning& tuning, const LetterIndex& letters,
                                         const std::set<std::string>& blocked, LanguageCounts& counts) {
  std::set<std::string> dictionary;
  auto admit = [&](const std::string& raw) {
    const std::u16string units = utf8ToUtf16(raw);
    if (units.empty() || !letters.allIn(units)) return false;
    if (services::icuLower(units) != units) return false;
    ++counts.acceptanceForms;
    if (units.size() < static_cast<size_t>(tuning.minWordLength) ||
        units.size() > static_cast<size_t>(tuning.maxWordLength))
      return false;
    if (blocked.count(raw)) return false;
    return dictionary.insert(raw).second;
  };
  for (const std::string& raw : in.acceptance) {
    if (in.refuse.count(raw)) {
      ++counts.refusedByHand;
      continue;
    }
    admit(raw);
  }
  for (const std::string& raw : in.acceptExtra) {
    if (in.refuse.count(raw)) throw std::runtime_error(in.profile.code + ": " + raw + " is both accepted and refused");
    if (!letters.allIn(utf8ToUtf16(raw)))
      throw std::runtime_error(in.profile.code + ": accepted entry is not a word: " + raw);
    if (admit(raw)) ++counts.acceptedByHand;
  }
  counts.dictionaryUnpruned = dictionary.size();
  return dictionary;
}

// Families with some forms blocked and others accepted, for the report.
std::vector<SplitFamily> splitFamilies(const LanguageInput& in, const Blocking& blocking,
                                       const std::set<std::string>& dictionary) {
  std::vector<SplitFamily> out;
  for (const std::string& lemma : blocking.families) {
    SplitFamily split{lemma, {}, {}};
    std::set<std::string> members{lemma};
    for (const std::string& form : in.inflect(lemma)) members.insert(lowerWord(form));
    for (const std::string& m : members) {
      if (blocking.withForms.count(m)) split.blocked.push_back(m);
      else if (dictionary.count(m)) split.accepted.push_back(m);
    }
    if (!split.blocked.empty() && !split.accepted.empty()) out.push_back(std::move(split));
  }
  return out;
}

// Common words: the frequency list in its own order, kept to words the
// dictionary accepts, without names and subtitle artefacts.
std::vector<std::string> commonWords(const LanguageInput& in, const std::set<std::string>& dictionary,
                                     LanguageCounts& counts) {
  std::vector<std::string> common;
  std::set<std::string> seen;
  for (const std::string& raw : in.frequency) {
    ++counts.frequencyEntries;
    std::string w = lowerWord(trimSpaces(raw));
    if (!seen.insert(w).second) continue;
    if (!dictionary.count(w)) {
      ++counts.frequencyNotInDictionary;
      continue;
    }
    if (in.notCommon.count(w)) {
      ++counts.frequencyArtefacts;
      continue;
    }
    if (in.names.count(w) && !in.namesOrdinary.count(w)) {
      ++counts.frequencyNames;
      continue;
    }
    common.push_back(w);
  }
  counts.commonWords = common.size();
  return common;
}

struct Candidate {
  Spellable s;
  int rank;
  std::vector<int> answers;  // indices into the answer pool, most frequent first
};

// The main-word candidates among the commonest words, each with the answers
// of the pool it spells.
std::vector<Candidate> mainCandidates(const LanguageInput& in, const Tuning& tuning, const LetterIndex& letters,
                                      const std::vector<std::string>& common, const std::vector<Spellable>& answerPool,
                                      const std::set<std::string>& letThrough) {
  const LetterIndex mainLetters(in.profile.mainLetters);
  std::vector<Candidate> candidates;
  const size_t mainDepth = std::min(common.size(), static_cast<size_t>(tuning.mainDepth));
  for (size_t i = 0; i < mainDepth; ++i) {
    const std::string& w = common[i];
    // A word let through the block lists is no main word either.
    if (!in.mainEligible.count(w) || in.notMain.count(w) || letThrough.count(w)) continue;
    Candidate c{makeSpellable(letters, w), static_cast<int>(i + 1), {}};
    if (c.s.units.size() < 4 || !mainLetters.allIn(c.s.units)) continue;
    for (size_t a = 0; a < answerPool.size(); ++a)
      if (answerPool[a].units != c.s.units && spells(c.s, answerPool[a])) c.answers.push_back(static_cast<int>(a));
    candidates.push_back(std::move(c));
  }
  return candidates;
}

// Levels in order: each takes the most frequent unused candidate of the
// band's length that leaves room to spare, so within a band the words get
// rarer as the levels rise, and each band is longer than the one before.
std::vector<Level> chooseLevels(const LanguageInput& in, const Tuning& tuning, const std::vector<Candidate>& candidates,
                                const std::vector<Spellable>& answerPool) {
  std::vector<Level> levels;
  std::vector<bool> used(candidates.size(), false);
  std::set<std::string> usedKeys;
  std::set<std::string> chosen;
  std::set<std::string> chosenPlurals;
  for (int level = 1; level <= tuning.levels; ++level) {
    const LengthBand* band = nullptr;
    for (const LengthBand& b : tuning.schedule)
      if (level >= b.first && level <= b.last) band = &b;
    if (!band) throw std::runtime_error("no length band for level " + std::to_string(level));
    const int asked = wordsAskedAt(level);
    const size_t needed = static_cast<size_t>(answersNeededAt(level));
    const int floor = (level - 1) * tuning.rankFloorPerLevel;
    auto fits = [&](size_t i) {
      const Candidate& c = candidates[i];
      if (used[i] || c.s.units.size() != static_cast<size_t>(band->length)) return false;
      if (c.answers.size() < needed) return false;
      if (usedKeys.count(anagramKey(c.s.units)) || chosenPlurals.count(c.s.word)) return false;
      const auto plurals = plainPlurals(c.s.word);
      return std::none_of(plurals.begin(), plurals.end(), [&](const std::string& p) { return chosen.count(p) != 0; });
    };
    // The most frequent fitting word at or past the floor; failing that, the
    // rarest fitting word before it.
    size_t pick = candidates.size();
    for (size_t i = 0; i < candidates.size() && pick == candidates.size(); ++i)
      if (candidates[i].rank > floor && fits(i)) pick = i;
    for (size_t i = candidates.size(); i-- > 0 && pick == candidates.size();)
      if (candidates[i].rank <= floor && fits(i)) pick = i;
    if (pick == candidates.size())
      throw std::runtime_error(in.profile.code + ": no main word left for level " + std::to_string(level) + " (" +
                               std::to_string(band->length) + " letters, " + std::to_string(needed) + " answers)");
    const Candidate& c = candidates[pick];
    used[pick] = true;
    usedKeys.insert(anagramKey(c.s.units));
    chosen.insert(c.s.word);
    for (const std::string& p : plainPlurals(c.s.word)) chosenPlurals.insert(p);

    Level lv;
    lv.number = level;
    lv.word = c.s.word;
    lv.upper = upperWord(c.s.word);
    if (lowerWord(lv.upper) != lv.word)
      throw std::runtime_error(in.profile.code + ": upper case does not come back to " + lv.word);
    lv.rank = c.rank;
    lv.answers = static_cast<int>(c.answers.size());
    lv.asked = asked;
    for (size_t k = 0; k < c.answers.size() && k < 8; ++k) lv.sampleAnswers.push_back(answerPool[c.answers[k]].word);
    for (int a : c.answers) lv.ranked.push_back(answerPool[a].word);
    levels.push_back(std::move(lv));
  }
  return levels;
}

// Dictionary lists: a word no main word can spell is never accepted, so it
// is left out; every first character of the unpruned dictionary keeps a
// list, empty if need be, so pruning never changes which words get a verdict.
void pruneDictionary(const LetterIndex& letters, const std::set<std::string>& dictionary, LanguageResult& result) {
  std::vector<Spellable> mains;
  for (const Level& lv : result.levels) mains.push_back(makeSpellable(letters, lv.word));
  for (const std::string& w : dictionary) {
    const std::u16string units = utf8ToUtf16(w);
    const std::string first = utf16ToUtf8(units.substr(0, 1));
    std::vector<std::string>& list = result.dictionary[first];
    const Spellable s{w, units, letters.mask(units)};
    bool reachable =
        std::any_of(mains.begin(), mains.end(), [&](const Spellable& m) { return m.units != units && spells(m, s); });
    if (reachable) list.push_back(w);
  }
  for (auto& [first, list] : result.dictionary) {
    std::sort(list.begin(), list.end(), std::less<std::string>());
    result.counts.dictionaryPruned += list.size();
  }
}

// Each level's accepted answers, and its ranked ones cut to what the game
// itself would take, so a missed word is never one it refuses, and to words
// that teach: no name, fragment, twin or archaic form.
void rankAnswers(const LanguageInput& in, const std::set<std::string>& twins, LanguageResult& result) {
  const SubWordSearch answers(in.profile.letters, dictionaryWords(result.dictionary));
  auto notTaught = [&](const std::string& w) -> std::optional<NotTaught> {
    if (in.taughtNames.count(w)) return NotTaught::Name;
    if (in.fragments.count(w)) return NotTaught::Fragment;
    if (twins.count(w)) return NotTaught::Twin;
    if (in.archaic.count(w)) return NotTaught::Archaic;
    return std::nullopt;
  };
  for (Level& lv : result.levels) {
    lv.accepted = answers.of(lv.word);
    std::vector<std::string> ranked;
    for (const std::string& w : lv.ranked) {
      if (ranked.size() == kRankedAnswers) break;
      if (!std::binary_search(lv.accepted.begin(), lv.accepted.end(), w)) continue;
      if (auto why = notTaught(w)) {
        result.notTaught[*why].insert(w);
        continue;
      }
      ranked.push_back(w);
    }
    lv.ranked = std::move(ranked);
  }
}

}  // namespace

LanguageResult buildLanguage(const LanguageInput& in, const Tuning& tuning) {
  LanguageResult result;
  LanguageCounts& counts = result.counts;
  const LetterIndex letters(in.profile.letters);

  const Blocking blocking = blockInappropriate(in, tuning, letters, counts);
  result.inappropriate.assign(blocking.withForms.begin(), blocking.withForms.end());
  const std::set<std::string> dictionary = unprunedDictionary(in, tuning, letters, blocking.withForms, counts);
  result.splitFamilies = splitFamilies(in, blocking, dictionary);

  const std::vector<std::string> common = commonWords(in, dictionary, counts);
  const size_t answerDepth = std::min(common.size(), static_cast<size_t>(tuning.commonDepth));
  std::vector<Spellable> answerPool;
  answerPool.reserve(answerDepth);
  for (size_t i = 0; i < answerDepth; ++i) answerPool.push_back(makeSpellable(letters, common[i]));
  const std::vector<Candidate> candidates =
      mainCandidates(in, tuning, letters, common, answerPool, blocking.letThrough);
  counts.mainCandidates = candidates.size();
  result.levels = chooseLevels(in, tuning, candidates, answerPool);

  pruneDictionary(letters, dictionary, result);
  result.unpruned.assign(dictionary.begin(), dictionary.end());
  const std::set<std::string> twins = accentlessTwins(in.frequency, tuning.twin, in.lemmasOf);
  rankAnswers(in, twins, result);
  checkCommonRefusals(in, tuning, letters, blocking.withForms, dictionary, twins, result);
  return result;
}

std::vector<std::string> dictionaryWords(const std::map<std::string, std::vector<std::string>>& dictionary) {
  // Each list holds words of one first character, so the lists in key order
  // are sorted as a whole.
  std::vector<std::string> out;
  for (const auto& [first, list] : dictionary) out.insert(out.end(), list.begin(), list.end());
  return out;
}

struct SubWordSearch::Index {
  LetterIndex letters;
  std::vector<Spellable> words;
};

SubWordSearch::SubWordSearch(const std::u16string& letters, const std::vector<std::string>& words)
    : index_(new Index{LetterIndex(letters), {}}) {
  index_->words.reserve(words.size());
  for (const std::string& w : words) index_->words.push_back(makeSpellable(index_->letters, w));
}

SubWordSearch::~SubWordSearch() = default;

std::vector<std::string> SubWordSearch::of(const std::string& mainWord) const {
  const Spellable main = makeSpellable(index_->letters, mainWord);
  std::vector<std::string> out;
  for (const Spellable& w : index_->words)
    if (w.units != main.units && spells(main, w)) out.push_back(w.word);
  return out;
}

}  // namespace lumeno::content
