// builder.h: from word sources to one language's level list, dictionary lists
// and inappropriate list. Everything here is deterministic: containers that
// reach the output are ordered, and ties break on the word itself.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace lumeno::content {

struct LanguageProfile {
  std::string code;               // "pt", "en"
  std::string name;               // shown in the report
  std::string folder;             // under ArquivoTxt/
  std::string levelFile;          // relative to folder
  std::string dictionaryFolder;   // relative to folder
  std::string inappropriateFile;  // relative to folder
  std::string rankedFile;         // relative to folder: each level's commonest answers
  std::u16string letters;         // letters a dictionary word may hold
  std::u16string mainLetters;     // letters a main word may hold
};

struct InappropriateSource {
  std::string name;
  std::vector<std::string> entries;
};

struct LanguageInput {
  LanguageProfile profile;
  std::vector<std::string> acceptance;  // word forms the dictionary accepts, lower case
  std::set<std::string> mainEligible;   // forms the source marks as base words (no plural, no conjugation)
  std::vector<std::string> frequency;   // most frequent first
  std::set<std::string> names;          // first and last names
  std::set<std::string> namesOrdinary;  // names that are ordinary words as well
  std::set<std::string> notCommon;      // subtitle artefacts, interjections
  std::set<std::string> notMain;        // never a main word
  // Never offered as a missed word, though accepted: names (every word of
  // the name lists not kept as ordinary by hand), fragments of contractions
  // (don of don't), archaic and dialect forms (thee, dai).
  std::set<std::string> taughtNames;  // name-list words never offered
  std::set<std::string> fragments;
  std::set<std::string> archaic;
  std::set<std::string> abbreviations;  // lower case: words the source keeps as abbreviations or symbols
  std::set<std::string> properNames;    // lower case: names of people and places beyond the name lists
  std::set<std::string> unmarked;       // spellings that drop a mark the word needs: dont, thats
  // A word of another language that this one's dictionary lacks (the
  // subtitles carry lines in other languages).
  std::function<bool(const std::string&)> isForeign;
  std::set<std::string> acceptExtra;  // accepted though the dictionary lacks them (loanwords, clipped words)
  std::set<std::string> refuse;       // refused though the dictionary has them (names, foreign, junk)
  std::set<std::string> allowInappropriate;
  std::set<std::string> extraInappropriate;
  std::set<std::string> identityWords;  // name who people are: never blocked, whatever a block list says
  std::vector<InappropriateSource> inappropriateSources;
  // Inflected forms of a blocked word that the language's dictionary knows.
  std::function<std::vector<std::string>(const std::string&)> inflect;
  // The lemmas a word is an inflection of (shag of shagged, peido of
  // peidos): a blocked word takes its lemma, and the lemma's forms, with it.
  std::function<std::vector<std::string>(const std::string&)> lemmasOf;
};

// Levels [first, last] draw main words of this many letters.
struct LengthBand {
  int first;
  int last;
  int length;
};

// An unaccented word whose accented twin is this many times more frequent
// (by rank) reads as the twin typed without its accent (ate for até), unless
// the word or one of its lemmas ranks within twinLemmaDepth on its own.
struct TwinRule {
  size_t rankRatio = 4;
  size_t lemmaDepth = 5000;
};

struct Tuning {
  TwinRule twin;
  // The frequency list's commonest words that must be accepted wherever a
  // main word spells them, unless a name, an abbreviation or blocked.
  int checkDepth = 20000;
  int commonDepth = 20000;  // this many most frequent words count as answers
  int mainDepth = 12000;    // main words come from this many most frequent
  int minWordLength = 3;
  // Blocked entries shorter than this are not inflected: the forms of a
  // short one are mostly other words (hos: hose, hoses).
  int minInflectedLength = 4;
  int maxWordLength = 12;
  int levels = 600;
  // Level L prefers words ranked below (L - 1) * rankFloorPerLevel, so the
  // words get rarer as levels rise even across a change of length.
  int rankFloorPerLevel = 4;
  std::vector<LengthBand> schedule;
};

struct Level {
  int number = 0;
  std::string word;                        // lower case, as the game compares it
  std::string upper;                       // as stored in the level list
  int rank = 0;                            // position among the filtered common words, from 1
  int answers = 0;                         // common words it spells, itself excluded
  int asked = 0;                           // words the level asks for
  std::vector<std::string> sampleAnswers;  // the most frequent few, for the report
  // Every word the game accepts at this level, sorted: the dictionary words
  // the main word spells, itself excluded (see acceptedAnswers).
  std::vector<std::string> accepted;
  // The commonest accepted answers, most frequent first (at most kRankedAnswers):
  // what the next-level panel offers as the words the player could also have made.
  std::vector<std::string> ranked;
};

// Why a word among the commonest that a main word spells is refused.
enum class Refusal { Blocked, Name, Abbreviation, Foreign, ByHand, Misspelling, Unexplained };

// Why a common answer is never offered as a missed word.
enum class NotTaught { Name, Fragment, Twin, Archaic };

// Ranked answers kept per level: enough for six the player did not type at
// the levels that ask for fourteen.
inline constexpr size_t kRankedAnswers = 20;

struct LanguageCounts {
  size_t acceptanceForms = 0;     // letters-only forms from the source
  size_t dictionaryUnpruned = 0;  // of those, 3 to 12 letters and not inappropriate
  size_t dictionaryPruned = 0;    // of those, spelt by some main word
  size_t frequencyEntries = 0;
  size_t frequencyNotInDictionary = 0;
  size_t frequencyNames = 0;
  size_t frequencyArtefacts = 0;
  size_t commonWords = 0;  // ranked words after the filters
  size_t mainCandidates = 0;
  size_t inappropriateFromSources = 0;
  size_t inappropriateDroppedPhrases = 0;
  size_t inappropriateAllowed = 0;
  size_t inappropriateExtra = 0;
  size_t inappropriateInflections = 0;
  size_t inappropriateLemmas = 0;        // forms blocked as the family of a blocked inflection's lemma
  size_t inappropriateAllowedForms = 0;  // source entries let through as forms of an allowed or identity word
  size_t inappropriateIdentity = 0;      // source entries let through as identity words
  size_t inappropriateNotInflected = 0;  // blocked entries too short to inflect
  size_t acceptedByHand = 0;             // hand-kept words the source lacked
  size_t refusedByHand = 0;              // source words refused
  std::map<std::string, std::pair<size_t, size_t>> perSource;  // name -> (entries, single words kept)
};

// A family (a lemma and its forms) whose members got different verdicts:
// some blocked, some accepted. Each is a policy call (pica blocked, picar
// accepted) the report lists.
struct SplitFamily {
  std::string lemma;
  std::vector<std::string> blocked;
  std::vector<std::string> accepted;
};

struct LanguageResult {
  std::vector<Level> levels;
  std::map<std::string, std::vector<std::string>> dictionary;  // first character -> sorted words
  std::vector<std::string> inappropriate;                      // sorted
  std::vector<std::string> unpruned;       // the dictionary before pruning, sorted: what is accepted where spelt
  std::vector<SplitFamily> splitFamilies;  // by lemma
  // Common answers of some level left out of its ranked answers, by reason.
  std::map<NotTaught, std::set<std::string>> notTaught;
  // The refused words among the frequency list's commonest (Tuning::checkDepth)
  // that some main word spells, by reason; Unexplained must stay empty.
  std::map<Refusal, std::set<std::string>> refusedCommon;
  LanguageCounts counts;
};

// Words to form at a level, as the level screen asks for them.
int wordsAskedAt(int level);

// Common answers a level's main word must have: twice the words asked, and
// three more than asked, so the smallest levels have room as well.
int answersNeededAt(int level);

// Lower case through the game's own lower-casing; upper case per code point.
std::string lowerWord(const std::string& utf8);
std::string upperWord(const std::string& utf8);

// The plain plurals of a word that its main word must not collide with.
std::vector<std::string> plainPlurals(const std::string& word);

// The unaccented words of a frequency list (most frequent first) that read
// as an accented word typed without its accent; lemmasOf may be empty.
std::set<std::string> accentlessTwins(const std::vector<std::string>& frequency, const TwinRule& rule,
                                      const std::function<std::vector<std::string>(const std::string&)>& lemmasOf);

// Throws std::runtime_error when a level cannot get a main word.
LanguageResult buildLanguage(const LanguageInput& input, const Tuning& tuning);

// Every entry of the dictionary lists, sorted. The words the game accepts
// for a main word are those of them it spells, itself excluded (the lists
// hold no inappropriate word): SubWordSearch(letters, dictionaryWords(d)).of(main).
std::vector<std::string> dictionaryWords(const std::map<std::string, std::vector<std::string>>& dictionary);

// The sub-word search of buildLanguage on its own, so it can be timed against
// other anagram tools: the words of a list that a main word spells, the main
// word itself left out, in list order. Every word holds only the letters given.
class SubWordSearch {
 public:
  SubWordSearch(const std::u16string& letters, const std::vector<std::string>& words);
  ~SubWordSearch();
  std::vector<std::string> of(const std::string& mainWord) const;

 private:
  struct Index;
  std::unique_ptr<Index> index_;
};

}  // namespace lumeno::content
